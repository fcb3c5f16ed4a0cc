/*
 * Shows a device node's preset in a box and lets the user choose another, from a menu for a small
 * flat bank or from a pop-up tree browser otherwise. A click runs through onMouseDown and
 * doPresetChoice, which picks between the two. The menu path turns the chosen tag back into a
 * global preset index and edits the bound value. The browser path needs the informer first,
 * because the template calls back into createView and onViewCreated while it is being built.
 */
#include "devices/PPresetChoice.h"

#include <algorithm>
#include <cstring>

#include "devices/PDeviceNode.h"
#include "devices/PPresetBank.h"
#include "devices/PPresetChoiceInformer.h"
#include "devices/PPresetChoiceValue.h"
#include "editing/GTree.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "frame/UMenu.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "gui/controls/UPopupWindow.h"
#include "gui/controls/UTextEdit.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UDesktop.h"
#include "skin/FViewNode.h"
#include "skin/UIWizard.h"

namespace {

// The browser's height is a share of the desktop's; below this share of
// room under the control it opens upward, its bottom this far above.
constexpr double kBrowserHeightShare = 0.5;
constexpr double kMinRoomBelowShare = 0.3;
constexpr int32 kUpwardGap = 18;

const char* const kTreeViewName = "tree";
const char* const kFilterViewName = "filter";

// The menu walk: sub-banks first (each a sub-menu), then the bank's own
// presets, tagged from 1 in that order. Without a menu it only counts, and
// stops at the preset whose count is wanted.
struct PresetMenuWalk
{
    // Tag of the next preset. It runs on through all sub-banks, so a tag is unique in the whole
    // menu.
    int32 counter = 1;
    int32 current = -1;
    int32 checkedTag = UMenu::kNoPreselect;
    // The tag to look for when there is no menu. While a menu is built it plays no part and found
    // stays -1, so the loops run to the end.
    int32 wanted = 0;
    int32 found = -1;

    // Menu order differs from global order, where a bank's own presets come first. With 3 presets
    // in the root and 2 in a sub-bank, tags 1 and 2 are global 3 and 4, and tags 3 to 5 are global
    // 0 to 2. Building and counting share this code so that the two orders cannot drift apart.
    void walk(PPresetBank* bank, UMenu* menu)
    {
        for (int32 i = 0; i < bank->countSubBanks() && found < 0; ++i) {
            FNode* child = bank->getSubBank(i);
            if (!child || !child->isKindOf("PPresetBank"))
                continue;
            auto* sub = static_cast<PPresetBank*>(child);
            UMenu* subMenu = menu ? new UMenu(sub->getBankName()) : nullptr;
            walk(sub, subMenu);
            // A sub-bank without presets gets no sub-menu. Its menu was handed to nobody, so it is
            // released here.
            if (subMenu && subMenu->getItemCount() > 0)
                menu->addItem(subMenu);
            else if (subMenu)
                subMenu->release();
        }
        for (int32 i = 0; i < bank->countPresets() && found < 0; ++i, ++counter) {
            const int32 global = PPresetBank::toGlobalIndex(bank, i);
            if (!menu) {
                if (counter == wanted)
                    found = global;
                continue;
            }
            // Preset names come from files: one named like the separator
            // text still shows as a preset.
            UMenuItem* item = menu->addItem(new UEntryMenuItem(bank->getPresetName(i), counter));
            // With current at -1 nothing matches, since the global index of an existing preset is
            // never negative.
            if (global == current) {
                item->setChecked(true);
                checkedTag = counter;
            }
        }
    }
};

// The browser's pop-up: it closes when another window becomes active.
class PresetBrowserWindow : public UPopupWindow
{
public:
    PresetBrowserWindow(const URect& frame, uint32 style, const char* name) : UPopupWindow(frame, style, name)
    {
        setStateBits(kPopupCloseOnDeactivate, true);
    }
};

}  // namespace

CmObject* PPresetChoice::clone() const
{
    return nullptr;
}

// Binding at once gives the box a value from the start. The box takes focus only for renaming, so
// it begins as not focusable.
PPresetChoice::PPresetChoice(const URect& frame, int32 style, PDeviceNode* deviceNode)
    : UValueBox(frame, style, nullptr, nullptr, -1), node(deviceNode)
{
    bindValue();
    setFocusable(false);
}

PPresetChoice::~PPresetChoice()
{
    dropInformer();
}

// Clears browserTree too, because it points into a view that shows this informer and is not owned
// here.
void PPresetChoice::dropInformer()
{
    if (informer)
        informer->release();
    informer = nullptr;
    browserTree = nullptr;
}

// The node may name another node for its presets; if it names none, its own presets are used.
PDeviceNode* PPresetChoice::presetNode() const
{
    if (!node)
        return nullptr;
    PDeviceNode* own = node->getPresetNode(0);
    return own ? own : node;
}

PPresetBank* PPresetChoice::presetBank() const
{
    PDeviceNode* chosen = presetNode();
    return chosen ? chosen->getPresetBank(0) : nullptr;
}

void PPresetChoice::bindValue()
{
    PDeviceNode* chosen = presetNode();
    PPresetChoiceValue* choice = chosen ? chosen->createPresetChoiceValue() : nullptr;
    if (choice) {
        // An unchanged value keeps the informer, and with it the browser's tree.
        if (getValue() == choice)
            return;
        setValue(choice);
        // The tree is made again for the new value on the next browse.
        dropInformer();
        return;
    }
    // Without a preset choice the box shows an empty string value. One that is already there is
    // kept, so repeated calls do not replace it.
    if (getValue() && getValue()->isKindOf("UStringValue"))
        return;
    auto* empty = new UStringValue;
    setValue(empty);
    empty->release();
}

void PPresetChoice::onFocusLost()
{
    UValueBox::onFocusLost();
    // Takes back what the double-click in onMouseDown allowed, so that later clicks open the
    // chooser again.
    setFocusable(false);
}

// One child is enough to ask for the browser, so doPresetChoice opens the menu only for a bank
// without sub-banks.
bool PPresetChoice::needsBrowser(PPresetBank* bank)
{
    return bank && (bank->countSubBanks() > 0 || bank->countPresets() > kMaxMenuPresets);
}

UPoint PPresetChoice::bottomLeftOnScreen()
{
    UPoint point(getBounds().left, getBounds().bottom);
    localToGlobal(point);
    return point;
}

bool PPresetChoice::onMouseDown(const UPoint& where)
{
    if (!getBounds().pointInside(where))
        return UValueBox::onMouseDown(where);
    UController* controller = UController::getController();
    // The box has the focus only while a name is being edited, and a click then must not open the
    // chooser.
    if (UController::getFocusView() == this)
        return false;
    UValue* value = getValue();
    // A value that is not a preset choice counts as enabled; doPresetChoice then decides whether
    // there is a bank to show.
    const bool enabled = !value || !value->isKindOf("PPresetChoiceValue") || value->isEnabled();
    auto* choice = value && value->isKindOf("PPresetChoiceValue") ? static_cast<PPresetChoiceValue*>(value) : nullptr;
    PPresetBank* bank = choice ? choice->getBank() : nullptr;
    if ((getStyle() & kRenameOnDoubleClick) && bank) {
        // If the bank does not allow renaming, a double-click acts like a plain click. A disabled
        // value gets neither, yet the click still counts as handled.
        if (enabled && bank->canRenamePresets() && controller && controller->isDoubleClick()) {
            setFocusable(true);
            controller->setFocusView(this);
        } else if (enabled) {
            doPresetChoice();
        }
    } else if (enabled) {
        doPresetChoice();
    }
    return true;
}

bool PPresetChoice::doPresetChoice()
{
    PPresetBank* bank = presetBank();
    if (!node || !bank)
        return false;
    if (UApplication* application = UApplication::getApplication())
        application->countUsage("DevicePresetChoice", "doPresetChoice", 1);
    const UPoint where = bottomLeftOnScreen();
    if (presetNode()->getPresetChoiceStyle() > 1 || needsBrowser(bank)) {
        popupBrowser(where);
        return true;
    }
    return popupMenu(bank, where);
}

UMenu* PPresetChoice::buildPresetMenu(PPresetBank* bank, int32 current, int32& checkedTag)
{
    auto* menu = new UMenu;
    PresetMenuWalk walk;
    walk.current = current;
    if (bank)
        walk.walk(bank, menu);
    checkedTag = walk.checkedTag;
    return menu;
}

UMenu* PPresetChoice::buildPresetMenu(PPresetBank* bank, int32& checkedTag)
{
    PDeviceNode* chosen = presetNode();
    PPresetChoiceValue* choice = chosen ? chosen->createPresetChoiceValue() : nullptr;
    // The choice value is asked first, and the bank's own idea of the current preset serves when
    // the node has no choice value.
    const int32 current = choice ? choice->getValue() : bank ? bank->getCurrentPreset(chosen) : -1;
    return buildPresetMenu(bank, current, checkedTag);
}

// Repeats the menu walk without a menu until the count reaches tag. A tag beyond the last preset
// gives -1.
int32 PPresetChoice::presetOfMenuTag(PPresetBank* bank, int32 tag)
{
    if (!bank || tag < 1)
        return -1;
    PresetMenuWalk walk;
    walk.wanted = tag;
    walk.walk(bank, nullptr);
    return walk.found;
}

bool PPresetChoice::popupMenu(PPresetBank* bank, const UPoint& where)
{
    int32 checkedTag = UMenu::kNoPreselect;
    UMenu* menu = buildPresetMenu(bank, checkedTag);
    // Starts at 0, below the first tag, so a pop-up that sets no tag ends as -1 in presetOfMenuTag
    // and changes nothing.
    int32 chosenTag = 0;
    const int32 chosen = menu->popup(where, -1, &chosenTag, checkedTag);
    menu->release();
    if (chosen < 0)
        return false;
    // The tag fits only as long as the bank holds the same presets in the same order as when the
    // menu was built.
    const int32 global = presetOfMenuTag(bank, chosenTag);
    if (global < 0)
        return false;
    getValue()->edit(global);
    return true;
}

// Takes half the desktop height, or less if the room below is short. On a desktop from 0 to 1000,
// a point at 600 gives 600 to 1000. At 800 the 200 left are under the 300 needed, so the browser
// opens upward from 282 to 782.
URect PPresetChoice::browserFrame(const UPoint& where, const URect& desktop)
{
    const int32 height = desktop.getHeight();
    const double half = height * kBrowserHeightShare;
    const double below = std::min(half, double(desktop.bottom - where.v));
    if (below >= height * kMinRoomBelowShare)
        return URect(where.h, where.v, where.h + kBrowserWidth, where.v + int32(below));
    const int32 bottom = where.v - kUpwardGap;
    return URect(where.h, bottom - int32(half), where.h + kBrowserWidth, bottom);
}

UPopupWindow* PPresetChoice::popupBrowser(const UPoint& where)
{
    PDeviceNode* chosen = presetNode();
    PPresetBank* bank = presetBank();
    if (!chosen || !bank)
        return nullptr;
    // The informer must exist before the template is built: createView makes no tree without one,
    // and onViewCreated leaves the filter field unconnected.
    if (!informer) {
        informer = new PPresetChoiceInformer(bank, chosen);
    } else if (GTree* tree = informer->getTree()) {
        // Shows the banks as they are now.
        tree->unloadEntry(tree->getRoot());
    }
    // createView sets this again while the template is built. If the template has no tree it stays
    // null and the focus steps are skipped.
    browserTree = nullptr;
    UView* content = UIWizard::instance()->createTemplateView(kBrowserTemplate, this, nullptr);
    if (!content)
        return nullptr;
    const URect frame = browserFrame(where, UDesktop::getDesktopRect());
    UPopupWindow* window = new PresetBrowserWindow(frame, kBrowserWindowStyle, kBrowserTemplate);
    if (browserTree)
        window->setFocusView(browserTree);
    // The template's view fills the window; its parts follow by their
    // attachments.
    content->setFrame(URect(0, 0, frame.getWidth(), frame.getHeight()), false);
    window->addSubView(content);
    // Done once the tree is in its window but before the window shows.
    informer->revealActivePreset();
    window->show();
    if (browserTree)
        if (UController* controller = UController::getController())
            controller->setFocusView(browserTree);
    if (UView* own = getWindow())
        if (own->isKindOf("UWindow"))
            static_cast<UWindow*>(own)->addChildWindow(window);
    return window;
}

UValue* PPresetChoice::findValue(const char*)
{
    return nullptr;
}

// Supplies the template's "tree" part and returns null for other names.
UView* PPresetChoice::createView(FViewNode* description, UIDescription*)
{
    if (!description || !informer || std::strcmp(description->getName(), kTreeViewName) != 0)
        return nullptr;
    auto* view = new GTreeView(description->getRect(), informer, kTreeOptions, kTreeScrollStyle, kTreeScrollBarWidth);
    // Keyboard focus goes to the viewer inside the tree view, so that is what is remembered.
    browserTree = view->getViewer();
    return view;
}

UView* PPresetChoice::onViewCreated(UView* view, FViewNode* description)
{
    if (view && informer && description && std::strcmp(description->getName(), kFilterViewName) == 0 &&
        view->isKindOf("UTextEdit")) {
        auto* field = static_cast<UTextEdit*>(view);
        // The filter text is kept for the whole class, so a new browser starts with the last one.
        // It is filled in before the informer follows the field, so this step is not heard as
        // typing.
        field->setText(PPresetChoiceInformer::getFilterText().text());
        // The informer hears the field's value change and filters.
        informer->followFilterValue(field->getValue());
    }
    return IController::onViewCreated(view, description);
}
