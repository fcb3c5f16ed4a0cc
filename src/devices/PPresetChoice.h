#pragma once
#include "gui/controls/UValueBox.h"
#include "gui/values/IController.h"

class PDeviceNode;
class PPresetBank;
class PPresetChoiceInformer;
class UMenu;
class UPopupWindow;

// The control of a device panel that shows a node's current preset and,
// when clicked, offers the presets of the node's first bank: a pop-up menu
// for a flat bank of up to 30 presets, else a pop-up browser (the skin
// template "PopupPresetBrowser": a filter field "filter" and a tree "tree"
// of banks and presets) below the control. With style bit 0x800 a double
// click on a renamable bank lets the user type a new name for the preset.
// It is the browser's controller while the template builds. Copies are
// refused, as for every view. Main thread.
class PPresetChoice : public UValueBox, public IController
{
    CM_CLASS(PPresetChoice, UValueBox)

public:
    static constexpr const char* kBrowserTemplate = "PopupPresetBrowser";
    // Style bit: a double click renames the preset.
    static constexpr int32 kRenameOnDoubleClick = 0x800;
    // A bank with this many presets and no sub-banks still gets the menu.
    static constexpr int32 kMaxMenuPresets = 30;
    // The browser's width when it opens downward.
    static constexpr int32 kBrowserWidth = 230;
    // The tree view's options, scroll style and scroll-bar width.
    static constexpr int32 kTreeOptions = 2;
    static constexpr int32 kTreeScrollStyle = 2050;
    static constexpr int32 kTreeScrollBarWidth = 16;
    // The pop-up window's style.
    static constexpr uint32 kBrowserWindowStyle = 0x1800;

    PPresetChoice(const URect& frame, int32 style, PDeviceNode* node);
    PPresetChoice(const PPresetChoice&) = delete;
    PPresetChoice& operator=(const PPresetChoice&) = delete;
    ~PPresetChoice() override;

    void onFocusLost() override;
    bool onMouseDown(const UPoint& where) override;
    int32 notify(FMessage* message) override { return UValueBox::notify(message); }

    // Offers the presets; false without node or bank.
    bool doPresetChoice();
    // True for a bank with a sub-bank or more than 30 presets.
    static bool needsBrowser(PPresetBank* bank);
    // Takes the node's preset choice value (or shows an empty text).
    void bindValue();

    // The pop-up menu of the bank's presets: first each sub-bank as a
    // sub-menu (left out when empty), then the bank's own presets, item tags
    // counted from 1 in that order. The preset whose global index is
    // current is checked and its tag stored in checkedTag
    // (UMenu::kNoPreselect when none). The caller's reference.
    static UMenu* buildPresetMenu(PPresetBank* bank, int32 current, int32& checkedTag);
    // The same with the node's current preset checked.
    UMenu* buildPresetMenu(PPresetBank* bank, int32& checkedTag);
    // The global index of the preset that the menu tags with tag; -1 when
    // none.
    static int32 presetOfMenuTag(PPresetBank* bank, int32 tag);
    // Runs the menu at the global point; true when a preset was chosen.
    bool popupMenu(PPresetBank* bank, const UPoint& where);
    // Opens the browser with its top left corner near the global point;
    // the pop-up window, or null when the template built nothing.
    UPopupWindow* popupBrowser(const UPoint& where);
    // The browser's frame for a control whose bottom left corner lies at
    // where, on a desktop whose usable area is desktop.
    static URect browserFrame(const UPoint& where, const URect& desktop);

    PDeviceNode* getNode() const { return node; }
    PPresetChoiceInformer* getInformer() const { return informer; }
    UView* getBrowserTreeView() const { return browserTree; }

    // ---- IController: the browser's template ----
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
    CmObject* getObject() override { return this; }
    UValue* findValue(const char* name) override;
    UView* createView(FViewNode* node, UIDescription* description) override;
    UView* onViewCreated(UView* view, FViewNode* node) override;

private:
    // The node whose presets are chosen: its preset node, else itself.
    PDeviceNode* presetNode() const;
    PPresetBank* presetBank() const;
    void dropInformer();
    UPoint bottomLeftOnScreen();

    PDeviceNode* node;
    PPresetChoiceInformer* informer = nullptr;
    UView* browserTree = nullptr;
};
