#pragma once
#include <cstdint>

#include "archive/FNode.h"
#include "containers/CmLinkedList.h"
#include "core/CmUID.h"
#include "devices/IDevice.h"
#include "gui/values/IController.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValue.h"

class FArchive;
class FAttributes;
class FViewNode;
class PDevice;
class PDeviceNode;
class PPresetBank;
class PPresetChoiceValue;
class UBitmap;
class UIDescription;
class UTranslatableString;
class UView;
class UMenu;
class UWindow;
class CmContainer;
class PDeviceTree;

// One parameter a snapshot takes: its tag and, when hasValue is set, the
// normalized value (0 to 1) to store instead of the parameter's current one.
class ParameterTagState : public CmObject
{
    CM_REGISTERED_CLASS(ParameterTagState, CmObject)

public:
    ParameterTagState() = default;
    ParameterTagState(int32 tag, float value, bool hasValue) : tag(tag), value(value), hasValue(hasValue ? 1 : 0) {}
    ParameterTagState(const ParameterTagState& other) = default;

    int32 tag = -1;
    float value = 0.0f;
    uint8 hasValue = 0;
};

// Chooses what PDeviceNode::storeParameterState takes: which nodes, and for a
// node, which parameters (ParameterTagState objects; none means all of the
// node's parameters). Implemented by the caller of a snapshot.
class PParameterStateFilter
{
public:
    virtual ~PParameterStateFilter() = default;
    virtual bool includesNode(PDeviceNode* node) = 0;
    virtual int32 countTagStates(PDeviceNode* node) = 0;
    // Adds the node's ParameterTagState objects to the list (which decides
    // about references: a list of ownership mode 2 takes its own).
    virtual void collectTagStates(PDeviceNode* node, CmContainer& list) = 0;
};

// A node of the device tree: every device and every addressable part of a
// device (a channel, a port node, a parameter group). It carries a title the
// user sees next to its node name, a type name (stored as "ClassName"), class
// identifiers (the first one addresses it in parameter paths), parameters
// reached by tag, name or path, write and read automation switches, an
// optional automation handler (IAutomationHandler) and preset choice, and a
// flag word. Derived nodes answer parameterRequest, usually from a static
// table through lookupParameterTable. The node is the controller of its own
// values (title tag 1024, write switch 4013, read switch 4014).
// Main thread, except restoreParameterState, which guards the values it
// sets when it runs elsewhere.
class PDeviceNode : public FNode, public IController, public IDevice2
{
    CM_REGISTERED_CLASS(PDeviceNode, FNode)

public:
    // Node flags.
    static constexpr int32 kSilent = 0x001;
    static constexpr int32 kAutomationScope = 0x008;
    static constexpr int32 kFreezeLock = 0x040;

    // Tags of the node's own values.
    static constexpr int32 kTitleTag = 1024;
    static constexpr int32 kWriteEnableTag = 4013;
    static constexpr int32 kReadEnableTag = 4014;

    // parameterRequest codes.
    enum ParameterRequest
    {
        kRequestCount = 0,
        kRequestTag = 1,
        kRequestName = 2,
        kRequestTitle = 3,
        kRequestShortTitle = 4,
        kRequestValue = 5,
        kRequestValueByName = 6,
        kRequestAutomatable = 7,
        kRequestFlag = 8
    };

    // One row of a derived node's static parameter table; valueOffset is the
    // byte offset of the parameter's UValue member from the node's address
    // (offsetof in the derived class, whose first base is PDeviceNode).
    struct ParameterEntry
    {
        int32 tag;
        int32 valueOffset;
        const char* name;
        UTranslatableString* title;
        UTranslatableString* shortTitle;
        uint8 automatable;
        uint8 flag4000;
    };

    PDeviceNode();
    // The title is the given one; without one, the translation of name.
    PDeviceNode(const char* name, const char* title, PDeviceNode* parent);
    PDeviceNode(const PDeviceNode& other);
    ~PDeviceNode() override;

    // One count for all faces.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    // ---- FNode / CmObject overrides ----
    void update(CmObject* changedObject, int32 message) override;
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    int32 notify(FMessage* message) override;
    // By node name, else the first device-node child whose title equals.
    FNode* findChild(const char* name) const override;
    bool addChild(FNode* child) override;
    bool removeChild(FNode* child) override;

    // ---- IController face ----
    CmObject* getObject() override { return this; }
    UValue* findValue(const char* name) override { return findParameter(name); }
    bool checkCondition(const char* name) override { return hasPresetValue(name); }
    UView* createView(FViewNode* node, UIDescription* description) override
    {
        return createPresetChoiceControl(node, description);
    }

    // ---- node operations ----
    virtual CmObject* getContext();
    virtual PDevice* getDevice();
    // The title (hides the node name's setter: FNode::setName sets that).
    virtual void setName(const char* title);
    virtual FString& getName();
    using FNode::getName;  // the node name, on a const node
    virtual int32 countClassIDs() const;
    virtual CmUID* getClassID(int32 index) const;
    int32 countParameters() override;
    int32 getParameterTag(int32 index) override;
    virtual bool getParameterTitle(int32 tag, FString& out);
    virtual bool getParameterTitleAt(int32 index, FString& out);
    virtual bool getParameterShortTitle(int32 tag, FString& out);
    virtual bool isParameterAutomatable(int32 tag);
    virtual bool getAutomatableTag(int32 index, int32& tag);
    virtual UValue* getParameter(int32 tag);
    virtual bool setParameterValue(int32 tag, int32 value);
    virtual int32 getParameterValue(int32 tag);
    virtual const char* getParameterName(int32 tag);
    virtual bool hasParameterName(const char* name, int32 tag);
    // Run after the node's device was opened.
    virtual void afterOpen() {}
    virtual UValue* findParameter(const char* path);
    virtual PDeviceNode* getNode() { return this; }
    virtual bool onAutomation(UValue* value, double time);
    virtual bool onParameterEdit(UValue* value, double time);
    virtual void setParameterQuietly(int32 tag, float normalized);
    virtual double convertValueIn(int32 tag, double value);
    virtual double convertValueOut(int32 tag, double value);
    virtual bool setWriteEnable(bool on, bool stopAtScopes);
    virtual bool isWriteEnabled() const;
    virtual UValue* getWriteEnableValue();
    virtual bool setReadEnable(bool on, bool stopAtScopes);
    virtual bool isReadEnabled() const;
    virtual UValue* getReadEnableValue();
    // The automation handler (an IAutomationHandler); null turns the
    // switches off.
    virtual void setController(FUnknown* handler);
    virtual int32 countPresetBanks();
    virtual PPresetBank* getPresetBank(int32 index);
    virtual bool storeParameterState(FAttributes& attributes, PParameterStateFilter* filter);
    virtual bool restoreParameterState(FAttributes& attributes);
    virtual bool willRecallPreset(int32 index, CmObject* preset, PPresetBank* bank);
    virtual bool didRecallPreset(int32 index, CmObject* preset, PPresetBank* bank);
    virtual PPresetChoiceValue* createPresetChoiceValue();
    virtual int32 getPresetChoiceStyle();
    virtual PDeviceNode* getPresetNode(int32 index);
    virtual UView* createView(int32 kind);
    virtual UView* createPresetChoiceControl(FViewNode* description, UIDescription* context);
    virtual bool hasPresetValue(const char* condition);
    virtual bool applyAttributes(FAttributes* member, int32 arg);
    virtual void refreshState() {}
    virtual void setFreezeLock(bool on);

    // ---- IDevice2 face ----
    const char* getDeviceName() override;
    const char* getNameText() override;
    const char* getParameterTitleText(int32 tag) override;
    IValue2* getValueByName(const char* path) override;
    IValue2* getValueByTag(int32 tag) override;
    int32 countSubNodes() override;
    IDevice2* getSubNode(int32 index) override;
    const char* getIdText() override;
    const char* getParameterShortTitleText(int32 tag, int32 flags) override;

    // The parameter protocol of derived nodes (requests above); 0 here.
    virtual std::intptr_t parameterRequest(int32 request, int32 indexOrTag, const char* name);

    // ---- non-virtual ----
    // Puts the identifier first (a reference is taken).
    bool addClassID(CmUID* id);
    // Gives every parameter value its controller.
    void prepareParameters();
    void setSilent(bool state);
    void markChanged() { changedMark = 1; }
    void clearChanged();
    bool isChanged() const;
    int32 countAllParameters();
    bool findParameterAt(int32 index, PDeviceNode*& node, int32& tag);
    FString& getTypeNameString() { return typeName; }
    int32 getNodeFlags() const { return nodeFlags; }
    void setNodeFlags(int32 flags) { nodeFlags = flags; }
    FUnknown* getAutomationHandler() const { return handler; }
    PPresetChoiceValue* getPresetChoice() const { return presetChoice; }

    // The steps from the front of path; out (when given) receives the class
    // identifier of the last step. Null for a bad step.
    static PDeviceNode* resolvePath(PDeviceNode* start, FString& path, CmUID* out);
    // The steps from top down to node; false when node is not below top.
    static bool buildPath(PDeviceNode* top, FString& out, PDeviceNode* node);
    // The titles from the topmost device-node ancestor down, joined by " - ".
    bool getFullName(FString& out);
    // Reads one binary record without applying it; always true.
    static bool skipArchive(FArchive& archive);
    // False when the set has no member under key, else node->applyAttributes.
    static bool applyMember(FAttributes& attributes, const char* key, PDeviceNode* node, int32 arg);

    static void registerTitleAlias(const char* text, const char* title);
    static std::intptr_t lookupParameterTable(PDeviceNode* node, int32 request, int32 indexOrTag, const char* name,
                                         const ParameterEntry* table, int32 count);

    // The integer a normalized value (0 to 1) stands for in the value's
    // range, truncated toward zero, except that a product missing a whole
    // number only by float rounding counts as that number.
    static int32 valueFromNormalized(const UValue* value, double x);

    // The two built-in class identifiers every node starts with.
    static CmUID* getDeviceNodeClassID();
    static CmUID* getSecondClassID();

    // ---- windows and menus of nodes ----
    // The node's editor view (createView(0)) in a window: the view itself
    // when it is a window, its parent window, or a new document window at
    // (100, 100) of the view's size. Null without a view, or when the view
    // sits inside a view that is no window. show shows it and gives a
    // window without a parent to the desktop.
    static UWindow* openEditorWindow(PDeviceNode* node, bool show);
    // A plain view in a new document window at (100, 100) of its own size,
    // titled with its name.
    static UWindow* makeViewWindow(UView* view, uint32 style);
    // The editor window of the selection's first object when it is a node;
    // always 0.
    static int32 openSelectedNode(CmContainer* selection);
    // Depth first from node: with a menu, one item (tag = counter, target)
    // for each node with preset banks, the children of a node other than
    // the tree's root in a submenu "<name> children" (empty ones dropped).
    // Without a menu, the node whose counter equals wanted, or null.
    static PDeviceNode* buildNodeMenu(PDeviceTree* tree, CmObject* target, UMenu* menu, PDeviceNode* node,
                                      int32& counter, int32 wanted);
    // The title; an untitled mixer channel is "Mixerchannel <number>".
    static void getDisplayName(PDeviceNode* node, FString& out);
    // The device-tree controller edited in the desktop's window for the
    // model, or null.
    static CmObject* findDeviceTreeController(CmObject* model);

protected:
    // The node whose handler serves this node: itself or the nearest
    // device-node ancestor with one (stops at an automation scope when
    // stopAtScope is set). Null when none.
    PDeviceNode* findHandlerNode(bool stopAtScope);

private:
    void initNode(const char* name, const char* title);
    PDeviceNode* findScopeNode();

    UStringValue title;
    FString typeName;
    FUnknown* handler = nullptr;
    UValue writeEnable;
    UValue readEnable;
    int32 nodeFlags = 0;
    PPresetChoiceValue* presetChoice = nullptr;
    CmLinkedList classIDs;
    uint8 changedMark = 0;
};
