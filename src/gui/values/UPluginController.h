#pragma once
#include <utility>
#include <vector>

#include "core/FString.h"
#include "devices/IPresetStorage.h"
#include "gui/values/FController.h"

class FUnknown;
class IPlugController;
class UPluginValue;
class UPresetController;
class UView;

// The controller behind views that a skin description builds for a
// component. The component's controller object (one reference held; its
// IPlugController face) owns the parameters: each parameter name a skin asks for
// becomes one UPluginValue (a host value the component hands out is used as
// it is); conditions, sub-controllers, custom views, commands, Apply and
// selection notices are asked of the component's optional interfaces, and
// what it does not answer goes to an optional delegate controller of the
// host. "Preset" is a preset controller over the pool's list named by the
// component's class identifier, storing presets through the component's
// persistence (IPresetStorage). createPlugView builds a component's whole
// view from its description or its own editor. Main thread.
class UPluginController : public FController, public IPresetStorage
{
public:
    // Longest description text and template name a component may hand
    // over (bytes, terminating zero included).
    static constexpr int32 kMaxDescriptionSize = 4 * 1024 * 1024;
    static constexpr int32 kTemplateNameSize = 128;

    explicit UPluginController(FUnknown* plugController);
    UPluginController(const UPluginController& other);
    UPluginController& operator=(const UPluginController&) = delete;
    ~UPluginController() override;

    const char* getClassName() const override { return "UPluginController"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    // IPresetStorage gives that face with a reference; the rest as
    // FController.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    // The component's controller object as it was given.
    FUnknown* getPlugController() const { return plugController; }

    // Releases the old delegate and takes a reference on the new one.
    void setDelegate(IController* controller);
    IController* getDelegate() const { return delegate; }

    // IController
    UValue* findValue(const char* name) override;
    bool checkCondition(const char* name) override;
    IController* getController(const char* name) override;
    UView* createView(FViewNode* node, UIDescription* description) override;
    // "Interpret", "CanInterpret", "modal apply", "Apply" and "Selection
    // Changed" to the component, everything else to the delegate.
    int32 notify(FMessage* message) override;

    // IPresetStorage: the component's state as attributes, and back.
    CmObject* createPresetObject(CmObject* owner) override;
    bool applyPresetObject(CmObject* owner, CmObject* object) override;

    int32 countValues() const { return int32(values.size()); }

    // The view of view number index of a component, with the caller's
    // reference: built from the component's description (IPlugGuiProvider)
    // with a new controller over its controller object, delegate as that
    // controller's delegate, or its own editor view (IPlugEditorProvider) in
    // a base view. Null when it offers neither or they fail.
    static UView* createPlugView(FUnknown* component, int32 index, IController* delegate);

private:
    template <typename Interface>
    Interface* plugAs() const;
    int32 delegateNotify(FMessage* message);

    // Asked for IPlugController and the optional interfaces at each use.
    FUnknown* plugController = nullptr;
    // Each value's first reference belongs to the list.
    std::vector<UPluginValue*> values;
    IController* delegate = nullptr;
    UPresetController* presetController = nullptr;
    std::vector<std::pair<FString, UPluginController*>> subControllers;
};
