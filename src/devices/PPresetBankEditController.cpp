/*
 * Builds a two-pane bank editor and keeps its parts in step with the tree selection and the
 * "Enable Edit" switch. createView makes the views, the two values and the informer, which feeds
 * the tree and reports selection changes. Menu messages arrive in notify and go on to runCommand,
 * while value and selection changes arrive in update and are told apart by their sender. A new
 * selection replaces both the command menu and the preset editor, whose reference this controller
 * holds until dropPresetEditor.
 */
#include "devices/PPresetBankEditController.h"

#include <cstring>
#include <optional>
#include <vector>

#include "core/FMessage.h"
#include "devices/PBrowsePreset.h"
#include "devices/PDeviceBankInformer.h"
#include "devices/PDeviceNode.h"
#include "devices/PPresetBank.h"
#include "devices/PPresetEditController.h"
#include "editing/GEditFrame.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeView.h"
#include "frame/UMenu.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/UContextMenu.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/USeparatorView.h"
#include "gui/controls/UTransparentButton.h"
#include "gui/dialogs/UCommonDialog.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UFrame.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"

namespace {

UTranslatableString kTextTitle("Patch Bank Editor");
UTranslatableString kTextNewPreset("New Preset");
UTranslatableString kTextNewFolder("New Folder");
UTranslatableString kTextAddMultiple("Add Multiple Presets");
UTranslatableString kTextEnterFolderName("Enter Folder Name");
UTranslatableString kTextName("Name");
UTranslatableString kTextEnableEdit("Enable Edit");
UTranslatableString kTextCommands("Commands");
UTranslatableString kTextCreateBank("Create Bank");
UTranslatableString kTextUndo("Undo");

constexpr int32 kHeaderFrameStyle = 3;
constexpr int32 kHeaderPaletteColor = 7;
constexpr int32 kCommandsMenuStyle = 0x30023;
constexpr int32 kCommandsMenuLeft = 5;
constexpr int32 kCommandsMenuWidth = 100;
constexpr int32 kCommandsMenuHeight = 16;
constexpr int32 kEnableLeft = 110;
constexpr int32 kUndoWidth = 80;
constexpr int32 kTreeOptions = 22;
constexpr int32 kTreeScrollStyle = 19;
constexpr int32 kTreeScrollBarWidth = 16;
constexpr uint32 kFollowEveryEdge = 0xf00;
constexpr uint32 kFollowWidth = 0x700;
constexpr const char* kRomBankClass = "Midi::Device::RomBank";

PPresetBank* bankOf(CmObject* object)
{
    return object && object->isKindOf("PPresetBank") ? static_cast<PPresetBank*>(object) : nullptr;
}

// The skin's own colour wins and the palette colour is the fallback. Without a scheme the brush
// keeps a default-constructed colour.
UBrush headerBrush()
{
    UScheme* scheme = UScheme::getScheme();
    UColor color;
    if (scheme && !scheme->findSkinColor("presetBankHeader", color))
        color = scheme->getColor(kHeaderPaletteColor);
    return UBrush(color);
}

}  // namespace

// Stores the root and nothing more. The informer, values and views stay null until createView,
// which is why the other methods test these pointers.
PPresetBankEditController::PPresetBankEditController(CmObject* root) : root(root) {}

// Unhooks this controller from whatever could still call it before giving up its references. The
// informer and the values may live on in the views, and a change there would otherwise reach a
// destroyed controller.
PPresetBankEditController::~PPresetBankEditController()
{
    dropPresetEditor();
    if (informer) {
        informer->removeDependent(this);
        informer->release();
    }
    for (UValue* value : {enableValue, undoValue})
        if (value) {
            value->setController(nullptr, 0);
            value->release();
        }
}

CmObject* PPresetBankEditController::clone() const
{
    return nullptr;
}

const char* PPresetBankEditController::getTitle()
{
    return kTextTitle.getText();
}

bool PPresetBankEditController::getTitle(FString& text)
{
    text = getTitle();
    return true;
}

// Compares with the fixed English names, not with the translated labels, so lookups work in every
// language. The values are null before createView.
UValue* PPresetBankEditController::findValue(const char* name)
{
    if (name && std::strcmp(name, "Enable Edit") == 0)
        return enableValue;
    if (name && std::strcmp(name, "Undo") == 0)
        return undoValue;
    return nullptr;
}

UView* PPresetBankEditController::makeHeader(const URect& rect)
{
    auto* header = new UFrame(rect, kHeaderFrameStyle, nullptr);
    header->setBrush(headerBrush());
    header->setSizeMode(kFollowWidth);
    return header;
}

// Fills the frame from left to right, with a third of the width for the tree: 900 wide gives 300
// for the tree and 600 for the editor pane. treeView doubles as the mark that the view exists, so
// a second call returns null.
UView* PPresetBankEditController::createView(const URect& rect)
{
    if (treeView)
        return nullptr;  // one editor view per controller
    auto* frame = new GEditFrame(rect, this);
    const int32 width = rect.right - rect.left;
    const int32 height = rect.bottom - rect.top;

    // Left: the command header over the bank tree.
    const int32 leftWidth = width / 3;
    auto* left = new UView(URect(0, 0, leftWidth, height), nullptr);
    left->setSizeMode(kFollowEveryEdge);
    UView* header = makeHeader(URect(0, 0, leftWidth, kHeaderHeight));
    // Centres the menu in the header and moves it down by one: (24 - 16) / 2 + 1 = 5, so it spans
    // 5 to 21. The check box shares this top.
    const int32 menuTop = (kHeaderHeight - kCommandsMenuHeight) / 2 + 1;
    // The informer does not exist yet, so no entry counts as selected and the three bank commands
    // start out disabled.
    UMenu* menu = buildCommandsMenu();
    commandsMenu = new UOptionMenu(URect(kCommandsMenuLeft, menuTop, kCommandsMenuLeft + kCommandsMenuWidth,
                                         menuTop + kCommandsMenuHeight),
                                   kCommandsMenuStyle, menu, kTextCommands.getText(), 0, true);
    // Gives back the caller's reference that buildCommandsMenu returned, now that the option menu
    // has the menu.
    menu->release();
    header->addSubView(commandsMenu);
    enableValue = new UValue;
    // Set before the controller is attached, so the initial 0 does not arrive in update as a
    // change by the user.
    enableValue->setValue(0);
    enableValue->setController(this, kEnableTag);
    auto* enableBox = new UCheckBox(URect(kEnableLeft, menuTop, kEnableLeft + 20, menuTop + kCommandsMenuHeight),
                                    enableValue, kTextEnableEdit.getText());
    enableBox->sizeToContent(0, 0);
    header->addSubView(enableBox);
    left->addSubView(header);

    informer = new PDeviceBankInformer(root);
    // From here on a selection change in the tree arrives in update with the informer as the
    // sender. The destructor undoes this.
    informer->addDependent(this);
    treeView = new GTreeView(URect(0, kHeaderHeight, leftWidth, height), informer, kTreeOptions, kTreeScrollStyle,
                             kTreeScrollBarWidth);
    treeView->setSizeMode(kFollowEveryEdge);
    left->addSubView(treeView);
    // Editing starts disabled; the tree keeps the editable state its banks
    // gave it until the user changes "Enable Edit".
    commandsMenu->setEnabled(false);

    // Right: the Undo header over the pane of the preset editor.
    auto* right = new UView(URect(leftWidth, 0, width, height), nullptr);
    right->setSizeMode(kFollowEveryEdge);
    UView* undoHeader = makeHeader(URect(0, 0, width - leftWidth, kHeaderHeight));
    undoValue = new UValue;
    // A click on the button changes this value, and update answers by reverting the preset editor.
    undoValue->setController(this, kUndoTag);
    undoButton = new UTransparentButton(URect(1, 1, 1 + kUndoWidth, kHeaderHeight - 1), undoValue, nullptr, 0,
                                        kTextUndo.getText());
    undoButton->setEnabled(false);
    undoHeader->addSubView(undoButton);
    right->addSubView(undoHeader);
    editorPane = new UFrame(URect(0, kHeaderHeight, width - leftWidth, height), UFrame::kInvisible, nullptr);
    editorPane->setSizeMode(kFollowEveryEdge);
    right->addSubView(editorPane);

    frame->addSubView(left);
    frame->addSubView(right);
    auto* separator = new USeparatorView(left, right, USeparatorView::kKeepTopLeft, nullptr);
    frame->addSubView(separator);
    return frame;
}

// The enabled state is worked out once, from the selection at the time of the call. A finished
// menu does not follow later selections, so selectionChanged builds a new one.
UMenu* PPresetBankEditController::buildCommandsMenu()
{
    auto* menu = new UMenu(kTextCommands.getText());
    menu->appendItem(kTextCreateBank.getText(), kCreateBank, this, nullptr, 0);
    menu->appendItem(UCommandMenuItem::kSeparator, 0, nullptr, nullptr, 0);
    GTreeEntry* entry = getSingleSelection();
    const bool inBank = informer && entry && informer->getBank(entry);
    for (auto [title, tag] : {std::pair{&kTextNewFolder, kNewFolder}, std::pair{&kTextNewPreset, kNewPreset},
                              std::pair{&kTextAddMultiple, kAddMultiplePresets}})
        if (UMenuItem* item = menu->appendItem(title->getText(), tag, this, nullptr, 0))
            item->setEnabled(inBank);
    return menu;
}

// Counts as on while no value exists, that is, before createView.
bool PPresetBankEditController::isEnableOn() const
{
    return !enableValue || enableValue->getValue() != 0;
}

GTreeEntry* PPresetBankEditController::getSingleSelection() const
{
    if (!informer)
        return nullptr;
    std::vector<CmObject*> entries;
    // The informer hands out its tree entries as plain objects, which is what the cast below
    // relies on. Two selected entries give null just as none does.
    informer->getSelectedObjects(entries, false, nullptr);
    return entries.size() == 1 ? static_cast<GTreeEntry*>(entries[0]) : nullptr;
}

// Returns 1 for a message dealt with here and 0 for one refused. Other messages go to the base
// class.
int32 PPresetBankEditController::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("ContextMenu")) {
        GTreeEntry* entry = getSingleSelection();
        // While editing is off, or without a single entry that has a data object, the context menu
        // gets no items from here.
        if (!informer || !isEnableOn() || !entry || !entry->getDataObject())
            return 0;
        CmObject* menuObject = message->getObjectAttr("ContextMenu");
        auto* menu = menuObject && menuObject->isKindOf("UContextMenu") ? static_cast<UContextMenu*>(menuObject)
                                                                          : nullptr;
        CmObject* selected = entry->getDataObject();
        // The entry may be a bank or lie inside one. The tests below look at the selected object
        // itself, so a selected preset passes here but gets no "New Preset", unlike in the command
        // menu.
        if (menu && informer->getBank(entry)) {
            const auto addAfterSeparator = [&](const char* title, int32 tag) {
                // The separator goes in only when something stands above it, so the menu never
                // begins with one.
                if (menu->countItems() > 0)
                    menu->appendItem(UCommandMenuItem::kSeparator, 0, nullptr, nullptr, 0);
                menu->appendItem(title, tag, this, nullptr, 0);
            };
            if (bankOf(selected))
                addAfterSeparator(kTextNewPreset.getText(), kNewPreset);
            if (selected->isKindOf(kRomBankClass))
                addAfterSeparator(kTextAddMultiple.getText(), kAddMultiplePresets);
            if (bankOf(selected) && bankOf(selected)->canAddFolders())
                menu->appendItem(kTextNewFolder.getText(), kNewFolder, this, nullptr, 0);
        }
        return 1;
    }
    if (message->is("MenuSelect")) {
        // Tested again at the moment of choice, because a menu opened earlier may still deliver
        // its command after editing was switched off.
        if (!isEnableOn())
            return 0;
        runCommand(static_cast<int32>(message->getIntAttr("Tag")));
        return 1;
    }
    return GEditUnitController::notify(message);
}

void PPresetBankEditController::runCommand(int32 tag)
{
    if (tag == kCreateBank) {
        if (commandsMenu) {
            UMenu* menu = buildCommandsMenu();
            commandsMenu->setMenu(menu);
            menu->release();
        }
        return;
    }
    GTreeEntry* entry = getSingleSelection();
    // An entry implies an informer, since getSingleSelection returns null without one. The
    // informer therefore needs no test here or in newFolder.
    PPresetBank* bank = entry ? informer->getBank(entry) : nullptr;
    if (!bank)
        return;
    if (tag == kNewFolder) {
        newFolder(bank);
    } else if (tag == kNewPreset) {
        PDeviceNode* node = informer->getDeviceNode(entry);
        // The tree is refreshed only when the bank reports success. The base bank's storePreset
        // returns false, so a bank that does not override it leaves the tree as it was.
        if (node && bank->storePreset(node, nullptr))
            informer->entryChanged(bank, true, true);
    }
}

void PPresetBankEditController::newFolder(PPresetBank* bank)
{
    FString name;
    // A cancelled dialog and an empty name both leave the bank unchanged.
    if (!UCommonDialog::askString(kTextEnterFolderName.getText(), kTextName.getText(), "", name) || name.isEmpty())
        return;
    // A null result means that the bank made no folder, so the tree is not refreshed.
    if (bank->newSubBank(name.text()))
        informer->entryChanged(bank, true, true);
}

// Picks the reaction by the identity of the sender. The branches for the controller's own senders
// return, so the base class sees just a null object or a sender unknown here.
void PPresetBankEditController::update(CmObject* changedObject, int32 message)
{
    if (!changedObject) {
        GEditUnitController::update(changedObject, message);
        return;
    }
    if (changedObject == informer) {
        if (message == 1)
            selectionChanged();
        return;
    }
    // The modified value belongs to the editor and is compared by address, so the editor must be
    // tested first.
    if (presetEditor && changedObject == &presetEditor->getModifiedValue()) {
        updateUndoButton();
        return;
    }
    if (changedObject == undoValue) {
        if (presetEditor)
            presetEditor->revert();
        return;
    }
    if (changedObject == enableValue) {
        enableChanged();
        return;
    }
    GEditUnitController::update(changedObject, message);
}

// Passes the switch on to the parts that exist now. A preset editor made later gets the state from
// selectionChanged instead.
void PPresetBankEditController::enableChanged()
{
    const bool on = isEnableOn();
    if (commandsMenu)
        commandsMenu->setEnabled(on);
    if (presetEditor)
        presetEditor->setEnabled(on);
    if (informer)
        informer->setEditable(on);
}

// The button is enabled only while there is an editor whose modified value is not 0.
void PPresetBankEditController::updateUndoButton()
{
    if (undoButton)
        undoButton->setEnabled(presetEditor && presetEditor->getModifiedValue().getValue() != 0);
}

// Detaches the modified value first, so that nothing close() changes comes back to update while
// the editor is going away. The pane's views stay where they are; selectionChanged removes them
// right after this call.
void PPresetBankEditController::dropPresetEditor()
{
    if (!presetEditor)
        return;
    presetEditor->getModifiedValue().setController(nullptr, 0);
    presetEditor->close();
    presetEditor->release();
    presetEditor = nullptr;
}

// Rebuilds the menu, then takes down the old preset editor before it asks a bank for a new one.
void PPresetBankEditController::selectionChanged()
{
    if (commandsMenu) {
        UMenu* menu = buildCommandsMenu();
        commandsMenu->setMenu(menu);
        menu->release();
    }
    // The pane changes in one go: the window draws once, afterwards.
    std::optional<UWindow::DrawingDeferrer> deferred;
    CmObject* viewer = informer ? informer->getViewer(0) : nullptr;
    if (viewer && viewer->isKindOf("UView"))
        deferred.emplace(static_cast<UView*>(viewer));

    // Read before dropPresetEditor clears the pointer. It records that the pane changes even if no
    // new editor follows.
    const bool hadEditor = presetEditor != nullptr;
    dropPresetEditor();
    if (editorPane)
        editorPane->removeAllSubViews();
    bool paneChanged = hadEditor;

    std::vector<CmObject*> entries;
    if (informer)
        informer->getSelectedObjects(entries, false, nullptr);
    // With several entries selected the pane shows the first, while the commands, which use
    // getSingleSelection, want exactly one.
    auto* first = entries.empty() ? nullptr : static_cast<GTreeEntry*>(entries[0]);
    CmObject* object = first ? first->getDataObject() : nullptr;
    if (object && object->isKindOf("PBrowsePreset") && editorPane) {
        auto* preset = static_cast<PBrowsePreset*>(object);
        // The controller comes with a reference that now belongs here. It is kept in presetEditor
        // or, when the type does not fit, released at once.
        IController* handed = preset->getBank() ? preset->getBank()->createPresetEditor(preset->getIndex()) : nullptr;
        CmObject* handedObject = handed ? handed->getObject() : nullptr;
        if (handedObject && handedObject->isKindOf("PPresetEditController")) {
            presetEditor = static_cast<PPresetEditController*>(handedObject);
            // Routes the editor's modified state to update, which keeps the Undo button current.
            presetEditor->getModifiedValue().setController(this, kModifiedTag);
            // A new editor does not know the switch, so it is told here. Otherwise it would ignore
            // "Enable Edit" until the next change.
            presetEditor->setEnabled(isEnableOn());
            const URect& bounds = editorPane->getBounds();
            // The view gets the pane's size but starts at 0, 0, because it is placed in the pane's
            // own coordinates. An editor that makes no view is still kept and leaves the pane
            // empty.
            if (UView* view = presetEditor->createView(URect(0, 0, bounds.right - bounds.left,
                                                             bounds.bottom - bounds.top))) {
                view->setSizeMode(kFollowEveryEdge);
                editorPane->addSubView(view);
            }
            paneChanged = true;
        } else if (handed) {
            // A controller the pane cannot show.
            handed->release();
        }
    }
    // The old editor's value was detached and reports nothing more, so the button has to be
    // refreshed by hand. If there was no editor before and none now, it is already disabled.
    if (paneChanged)
        updateUndoButton();
}
