/*
 * Shows categories, the commands of the selected category and the keys of the selected command,
 * and edits the manager's bindings as the user works. Lists and buttons report to update with a
 * tag, while the manager and the key input report as subjects they are registered with. A category
 * selection refills the commands, a command selection refills the keys, and the key operations act
 * on selectedCommand and keyRow. The key list is also working data: its texts are parsed back into
 * key codes, and its last row stands for the menu shortcut. Changes to keys must therefore update
 * the manager, the list and the shortcut together.
 */
#include "commands/editor/GCommandEditorView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "commands/editor/GCommandEditController.h"
#include "commands/editor/KeyCommandEditing.h"
#include "commands/editor/UKeyCodeEdit.h"
#include "commands/editor/UListKeyDialog.h"
#include "containers/CmLinkedList.h"
#include "core/FMessage.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/UControl.h"
#include "gui/controls/USeparatorView.h"
#include "gui/controls/UStringList.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UAlert.h"

namespace {
UTranslatableString textCategories("Categories");
UTranslatableString textCommandsTitle("Commands");
UTranslatableString textKeysTitle("Keys");
UTranslatableString textKeyboard("Keyboard");
UTranslatableString textTypeNewKey("Type new Key Command");
UTranslatableString textAssignButton("Assign");
UTranslatableString textRemoveButton("Remove");
UTranslatableString textResetButton("Reset");
UTranslatableString textImportButton("Import");
UTranslatableString textExportButton("Export");
UTranslatableString textShowList("Show List");
UTranslatableString textCancelButton("Cancel");
UTranslatableString textResetAllButton("Reset All");
UTranslatableString textReassign(
    "\"%s\" is already used as key command by \"%s->%s\".\nDo you want to reassign this existing key command?");
UTranslatableString textRemoveKey("Do you want to remove this key command\n\"%s\" ?");
UTranslatableString textResetKey("Do you want to reset this key command\n\"%s->%s\" ?");
UTranslatableString textResetAllKeys("Do you want to reset all key commands?");
UTranslatableString textKeyListDialogTitle("List of key commands");

constexpr int32 kListStyle = 0x8380012;
constexpr int32 kKeyListStyle = 0x180012;
constexpr int32 kKeyListHeight = 120;
constexpr int32 kPromptTop = 126;
constexpr int32 kKeyInputTop = 146;
// Bounds the alert texts: snprintf cuts a longer message after 255 characters and still terminates
// it.
constexpr int32 kMessageSize = 256;
constexpr int32 kKeyListDialogWidth = 490;
constexpr int32 kKeyListDialogHeight = 430;

int32 schemeMetric(UScheme* scheme, int32 id)
{
    return scheme ? scheme->getMetric(id) : 0;
}
}  // namespace

// The lists must exist before the view registers with the manager, since a notification refills
// them at once.
GCommandEditorView::GCommandEditorView(const URect& frame, GCommandManager* commands)
    : UView(frame, nullptr), manager(commands)
{
    build();
    if (manager)
        manager->addDependent(this);
    fillCategories();
    fillCommands();
}

// Undoes both registrations, so that neither the manager nor the key input notifies a view that is
// going away.
GCommandEditorView::~GCommandEditorView()
{
    if (manager)
        manager->removeDependent(this);
    if (keyInput)
        keyInput->removeDependent(this);
}

CmObject* GCommandEditorView::clone() const
{
    return nullptr;
}

void GCommandEditorView::build()
{
    UScheme* scheme = getScheme();
    const int32 m = schemeMetric(scheme, UScheme::kMargin);
    const int32 b = schemeMetric(scheme, UScheme::kButtonHeight);
    const int32 w = schemeMetric(scheme, UScheme::kButtonWidth);
    const int32 d = schemeMetric(scheme, UScheme::kDataFieldHeight);
    const int32 W = getWidth();
    const int32 H = getHeight();
    // The lists and the key group share the width in thirds, with 30 moved from the categories to
    // the key group. For a width of 520 and a margin of 10, c is 166: categories take 0 to 136,
    // commands 146 to 312 and the key group 322 to 520.
    const int32 c = (W - 2 * m) / 3;

    categoryList = new UStringListWithTranslation(URect(0, 0, c - 30, H), kListStyle, textCategories.getText());
    categoryList->setController(this, kCategoryList);
    categoryList->setSizeMode(0xB00);
    addSubView(categoryList);
    const URect commandFrame(m + c - 30, 0, m + 2 * c - 30, H);
    commandList = new UStringListWithTranslation(commandFrame, kListStyle, textCommandsTitle.getText());
    commandList->setController(this, kCommandList);
    commandList->setSizeMode(0xF00);
    addSubView(commandList);
    auto* separator = new USeparatorView(categoryList, commandList, 0, nullptr);
    separator->setFirstMinimum(c / 2);
    separator->setSecondMinimum((c - 30) / 2);
    addSubView(separator);

    keyboard = new UView(URect(2 * m + 2 * c - 30, 0, W, H), textKeyboard.getText());
    keyboard->setSizeMode(0xE00);
    addSubView(keyboard);
    const int32 G = keyboard->getWidth();
    const int32 GH = keyboard->getHeight();
    keyList = new UStringList(URect(0, 0, G, kKeyListHeight), kKeyListStyle, 0, 0, textKeysTitle.getText());
    keyList->setController(this, kKeyList);
    keyList->setSizeMode(0xF00);
    keyboard->addSubView(keyList);
    auto* prompt = new ULabel(URect(0, kPromptTop, G, kKeyInputTop), textTypeNewKey.getText(), 1, 0);
    prompt->setSizeMode(0x800);
    keyboard->addSubView(prompt);
    keyInput = new UKeyCodeEdit(URect(0, kKeyInputTop, G, kKeyInputTop + d), 1);
    keyInput->setSizeMode(0xC00);
    // The input has no tag here. It reports as a dependent's subject, and update recognizes it by
    // its pointer.
    keyInput->addDependent(this);
    keyboard->addSubView(keyInput);
    assignedLabel = new ULabel(URect(0, kKeyInputTop + d, G, kKeyInputTop + 2 * d), "", 1, 0);
    assignedLabel->setSizeMode(0xC00);
    keyboard->addSubView(assignedLabel);

    // Two columns of buttons at the group's bottom, built upwards.
    struct ButtonSpec
    {
        const char* text;
        int32 tag;
        bool right;
    };
    const ButtonSpec specs[] = {
        {textResetButton.getText(), kReset, true},       {textRemoveButton.getText(), kRemove, true},
        {textAssignButton.getText(), kAssign, true},     {textExportButton.getText(), kExport, false},
        {textImportButton.getText(), kImport, false},    {textShowList.getText(), kShowList, false},
    };
    // The buttons are created and measured first and placed in a second pass, because they all get
    // the width of the widest one. An entry stays null when no control could be created, and its
    // place is then closed up.
    UControl* buttons[6] = {};
    int32 widest = w;
    for (int32 i = 0; i < 6; ++i) {
        const URect place(0, 0, w, b);
        UControl* button =
            scheme ? scheme->createControl(UScheme::kTextButton, place, 0, nullptr, specs[i].text) : nullptr;
        if (!button)
            continue;
        button->setController(this, specs[i].tag);
        button->sizeToContent(0, 0);
        widest = std::max(widest, button->getWidth());
        buttons[i] = button;
    }
    // Each column keeps its own lower edge, index 0 for the left and 1 for the right. Since
    // placing runs upwards, Reset ends up lowest in the right column, with Remove and Assign above
    // it.
    int32 bottom[2] = {GH, GH};
    for (int32 i = 0; i < 6; ++i) {
        UControl* button = buttons[i];
        if (!button)
            continue;
        const bool right = specs[i].right;
        // At normal width the right column lines up with the group's right edge. With wider
        // buttons it starts one margin after the left column and may pass that edge: for a widest
        // button of 100 and a margin of 10 it covers 110 to 210.
        const int32 left = right ? (widest > w ? widest + m : G - widest) : 0;
        const int32 top = bottom[right] - b;
        button->setFrame(URect(left, top, left + widest, top + b), false);
        button->setSizeMode(right ? 0xC00 : 0x900);
        keyboard->addSubView(button);
        bottom[right] = top - m;
    }
    if (widest > w) {
        // Wide buttons: the group takes their width, and so do its fields.
        keyboard->sizeToContent(0, 0);
        const int32 wide = keyboard->getWidth();
        // These fields were laid out for the old group width, so each keeps its left edge and is
        // stretched to the new one.
        for (UView* field : {static_cast<UView*>(keyList), static_cast<UView*>(keyInput),
                             static_cast<UView*>(assignedLabel)}) {
            URect r = field->getFrame();
            r.right = r.left + wide;
            field->setFrame(r, false);
        }
    }
}

// ---- filling ------------------------------------------------------------------------

void GCommandEditorView::fillCategories()
{
    // Row i of the list is category i of the manager, so a category without a name still gets an
    // empty entry to keep the numbering.
    categoryList->removeAll();
    if (!manager)
        return;
    for (int32 i = 0; i < manager->countCategories(); ++i) {
        GCommandCategory* category = manager->getCategory(i);
        categoryList->addEntry(category->getName() ? category->getName() : "", true, nullptr);
    }
}

void GCommandEditorView::fillCommands()
{
    // With no category row chosen the list keeps its present content. An unknown category, in
    // contrast, leaves it empty.
    if (categoryRow < 0)
        return;
    commandList->removeAll();
    FString* key = categoryList->getEntryText(categoryRow, false);
    GCommandCategory* category = key && manager ? manager->findCategory(key->text()) : nullptr;
    if (!category)
        return;
    for (int32 i = 0; i < category->countCommands(); ++i) {
        GCommand* command = category->getCommand(i);
        // The row shows the title but carries the name as its key. Disabled commands are left out,
        // so a row is not an index into the category: with A, C and a disabled B between them, row
        // 1 is C while getCommand(1) is B.
        if (command->isEnabled())
            commandList->addEntry(command->getTitle(), false, command->getName());
    }
}

// Resolves a row through the stored category and command names, not through its position or
// displayed text. The result is null when either name or the manager is missing.
GCommand* GCommandEditorView::commandOfRow(int32 row) const
{
    FString* category = categoryList->getEntryText(categoryRow, false);
    FString* name = commandList->getEntryText(row, false);
    return category && name && manager ? manager->findCommand(category->text(), name->text()) : nullptr;
}

void GCommandEditorView::setLabel(const char* text)
{
    assignedLabel->setName(text ? text : "");
}

void GCommandEditorView::showKeysOfSelection()
{
    // With either row unset, selectedCommand keeps its value, so the keys of the last command are
    // shown again.
    if (categoryRow >= 0 && commandRow >= 0)
        selectedCommand = commandOfRow(commandRow);
    keyList->removeAll();
    keyRow = -1;
    keyInput->setText("");
    setLabel("");
    CmLinkedList keys;
    // The collected key commands belong to the manager, and this list must not delete them.
    keys.setOwnership(CmContainer::kNotOwned);
    if (selectedCommand && manager)
        manager->collectKeyCommands(selectedCommand->getCategory(), selectedCommand->getName(), keys);
    for (int32 i = 0; i < keys.getCount(); ++i) {
        // The key is a copy, so raising its character to upper case changes the displayed text and
        // not the binding.
        UKeyCode key = static_cast<GKeyCommand*>(keys.at(i))->getKey();
        key.character = FTypes::charToUpper(key.character);
        FString text;
        shortKeyText(key, text);
        keyList->addString(text.text());
    }
}

// Selects by the texts the lists display, not by internal names. Only the first category with a
// matching text is searched. If it lacks the title, the category stays selected with its first row
// and the result is false.
bool GCommandEditorView::selectByText(const char* category, const char* title)
{
    if (!category || !title)
        return false;
    for (int32 row = 0; row < categoryList->getStringCount(); ++row) {
        if (categoryList->getString(row).compare(category) != 0)
            continue;
        categoryList->setSelection(row);
        // Calling update directly refills the command list for the new category before the loop
        // below searches it.
        update(&categoryList->getSelectionValue(), 1);
        for (int32 commandIndex = 0; commandIndex < commandList->getStringCount(); ++commandIndex)
            if (commandList->getString(commandIndex).compare(title) == 0) {
                commandList->setSelection(commandIndex);
                update(&commandList->getSelectionValue(), 1);
                return true;
            }
        return false;
    }
    return false;
}

int32 GCommandEditorView::notify(FMessage* message)
{
    if (message && message->is("SelectCommand")) {
        selectByText(message->getStringAttr("Category"), message->getStringAttr("Title"));
        // 1 means the message was understood, even if no command matched.
        return 1;
    }
    return 0;
}

// ---- changes ------------------------------------------------------------------------

void GCommandEditorView::managerChanged()
{
    // After a change in the manager the old rows and the command pointer may no longer fit, so
    // they are dropped before the lists are filled again from the first category.
    categoryRow = 0;
    selectedCommand = nullptr;
    keyRow = -1;
    commandRow = -1;
    fillCategories();
    fillCommands();
}

namespace {
// Set while a newly selected category refills the command list.
bool categoryChanging = false;
}  // namespace

// Tells the senders apart in a fixed order: the manager and the key input by pointer, a changed
// category by its class, and the lists and buttons by the tag of their value. The cast to UValue
// is valid only after the class check.
void GCommandEditorView::update(CmObject* subject, int32 message)
{
    if (!subject)
        return;
    if (subject == manager) {
        managerChanged();
        return;
    }
    if (subject == keyInput) {
        FString text;
        // While a key is being entered, the label tells which command holds it.
        keyHolderText(manager, keyInput->getKeyCode(), true, text);
        setLabel(text.text());
        return;
    }
    if (subject->isKindOf("GCommandCategory")) {
        FString* key = categoryList->getEntryText(categoryRow, false);
        // A changed category matters only if it is the one on display. The comparison uses the
        // stored name, not the translated text.
        if (key && key->compare(static_cast<GCommandCategory*>(subject)->getName()) == 0)
            fillCommands();
        return;
    }
    if (!subject->isKindOf("UValue")) {
        UView::update(subject, message);
        return;
    }
    auto* value = static_cast<UValue*>(subject);
    switch (value->getTag()) {
    case kCommandList:
        // Selecting row 0 during a category change may report back here. The flag drops that
        // report, and the category case shows the keys itself once its state is complete.
        if (!categoryChanging) {
            commandRow = value->getValue();
            showKeysOfSelection();
        }
        break;
    case kCategoryList:
        categoryChanging = true;
        // A cleared selection reports a negative row. The last valid category then stays in use,
        // so the command list is not left without one.
        if (value->getValue() >= 0)
            categoryRow = value->getValue();
        fillCommands();
        commandRow = 0;
        commandList->setSelection(0);
        showKeysOfSelection();
        categoryChanging = false;
        break;
    case kKeyList:
        keyRow = value->getValue();
        // Picking a key copies its text into the input, so Assign can act on it at once. The range
        // check covers a cleared selection and a row that no longer exists.
        if (keyRow >= 0 && keyRow < keyList->getStringCount())
            keyInput->setText(keyList->getString(keyRow).text());
        break;
    case kAssign:
        if (commandRow >= 0)
            assignKey();
        break;
    case kRemove:
        if (keyRow >= 0 && commandRow >= 0 && keyRow < keyList->getStringCount()) {
            char text[kMessageSize];
            std::snprintf(text, sizeof(text), textRemoveKey.getText(), keyList->getString(keyRow).text());
            // The alert returns 1 for its first button, so any other answer leaves the key in
            // place.
            if (UAlert::show(text, textRemoveButton.getText(), textCancelButton.getText()) == 1)
                removeKey();
        }
        break;
    case kReset:
        if (commandRow >= 0 && selectedCommand) {
            char text[kMessageSize];
            std::snprintf(text, sizeof(text), textResetKey.getText(), translatedText(selectedCommand->getCategory()),
                          translatedText(selectedCommand->getName()));
            if (UAlert::show(text, textResetButton.getText(), textCancelButton.getText()) == 1)
                resetKeys();
        }
        break;
    case kImport:
        // The lists are rebuilt only if the import succeeded. A failed one leaves the selection as
        // it was.
        if (GCommandEditController::importKeyCommands(manager))
            managerChanged();
        break;
    case kExport:
        exportKeyCommands();
        break;
    case kShowList:
        showKeyList();
        break;
    default:
        break;
    }
}

// ---- key operations -----------------------------------------------------------------

bool GCommandEditorView::takeKeyFromOtherCommand(const UKeyCode& key)
{
    // Frees a key for a new owner. The result is true if nobody holds the key or the user agrees
    // to reassign it, and false only if the user declines, in which case nothing has changed.
    GKeyCommand* holder = manager ? manager->findKeyCommand(key) : nullptr;
    if (!holder)
        return true;
    FString keyText;
    shortKeyText(key, keyText);
    char text[kMessageSize];
    std::snprintf(text, sizeof(text), textReassign.getText(), keyText.text(), translatedText(holder->getCategory()),
                  translatedText(holder->getName()));
    if (UAlert::show(text, textAssignButton.getText(), textCancelButton.getText()) != 1)
        return false;
    // The names are copied because removing the key may destroy the holder they come from.
    const FString category(holder->getCategory());
    const FString name(holder->getName());
    manager->removeKeyCommand(key);
    GCommand* other = manager->findCommand(category.text(), name.text());
    // The former owner may have lost the key its menu item showed, so its shortcut is set again
    // from what the manager now reports for it.
    if (other)
        manager->setMenuShortcut(other, manager->menuShortcutOf(category.text(), name.text()));
    return true;
}

void GCommandEditorView::assignKey()
{
    if (!selectedCommand || !manager)
        return;
    const UKeyCode key = keyInput->getKeyCode();
    FString text;
    shortKeyText(key, text);
    // A key without a text cannot be listed or parsed back later, so it is not assigned.
    if (text.isEmpty())
        return;
    int32 existing = -1;
    for (int32 row = 0; row < keyList->getStringCount(); ++row)
        if (keyList->getString(row).compare(text.text()) == 0)
            existing = row;
    // The newest key has to be the last row, since that row supplies the menu shortcut. With the
    // keys A and B listed, assigning A again gives B, A and makes A the shortcut.
    if (existing >= 0) {
        // The command has the key already: it moves to the end of the list.
        if (manager->removeKeyCommand(key))
            keyList->removeString(existing);
    } else if (!takeKeyFromOtherCommand(key)) {
        return;
    }
    keyList->addString(text.text());
    manager->bindKey(selectedCommand->getCategory(), selectedCommand->getName(), key);
    manager->setMenuShortcut(selectedCommand, key);
}

// Sets the menu shortcut from the last key in the list, or clears it with an empty key code when
// the list is empty. The caller must make sure that manager and selectedCommand are set.
void GCommandEditorView::setMenuKeyFromList()
{
    const int32 count = keyList->getStringCount();
    const UKeyCode key = count > 0 ? keyFromShortText(keyList->getString(count - 1).text()) : UKeyCode();
    manager->setMenuShortcut(selectedCommand, key);
}

void GCommandEditorView::removeKey()
{
    if (!manager || keyRow < 0 || keyRow >= keyList->getStringCount())
        return;
    // The manager goes first, so a key it does not remove stays visible in the list.
    if (!manager->removeKeyCommand(keyFromShortText(keyList->getString(keyRow).text())))
        return;
    // This has to be worked out before the row is removed, because the count changes. Removing an
    // earlier row leaves the last key, and so the menu shortcut, as it was.
    const bool wasLast = keyRow == keyList->getStringCount() - 1;
    keyList->removeString(keyRow);
    if (wasLast && selectedCommand)
        setMenuKeyFromList();
    keyInput->setText("");
    setLabel("");
    // Row 0 may not exist any more if that was the only key, which is why users of keyRow compare
    // it with the row count.
    keyRow = 0;
}

void GCommandEditorView::resetKeys()
{
    if (!selectedCommand || !manager)
        return;
    // The loop removes keys from the manager only. The rows stay until it is done, so the row
    // numbers remain valid.
    for (int32 row = 0; row < keyList->getStringCount(); ++row)
        manager->removeKeyCommand(keyFromShortText(keyList->getString(row).text()));
    keyList->removeAll();
    keyInput->setText("");
    keyRow = -1;
    UKeyCode menuKey;
    for (int32 i = 0; i < selectedCommand->countDefaultKeys(); ++i) {
        const UKeyCode key = selectedCommand->getDefaultKey(i);
        FString text;
        shortKeyText(key, text);
        // A default key held by another command is taken only with the user's consent, and a
        // refusal skips just that key.
        if (text.isEmpty() || !takeKeyFromOtherCommand(key))
            continue;
        keyList->addString(text.text());
        manager->bindKey(selectedCommand->getCategory(), selectedCommand->getName(), key);
        menuKey = key;
    }
    // The last default key that was bound becomes the shortcut. With defaults A and B and a
    // refusal for B it is A, and with none bound the empty code clears the menu item.
    manager->setMenuShortcut(selectedCommand, menuKey);
}

void GCommandEditorView::resetAll(bool ask)
{
    if (!manager)
        return;
    if (ask && UAlert::show(textResetAllKeys.getText(), textResetAllButton.getText(), textCancelButton.getText()) != 1)
        return;
    // Clearing every binding first means the defaults do not meet the user's own assignments, so
    // unlike resetKeys this loop asks about no single key.
    manager->clearKeyCommands();
    for (int32 i = 0; i < manager->countCategories(); ++i) {
        GCommandCategory* category = manager->getCategory(i);
        for (int32 j = 0; j < category->countCommands(); ++j) {
            GCommand* command = category->getCommand(j);
            UKeyCode menuKey;
            for (int32 k = 0; k < command->countDefaultKeys(); ++k) {
                const UKeyCode key = command->getDefaultKey(k);
                manager->bindKey(command->getCategory(), command->getName(), key);
                FString text;
                shortKeyText(key, text);
                // Every default is bound, but only one with a text can become the menu shortcut.
                // The last such key wins, as in resetKeys.
                if (!text.isEmpty())
                    menuKey = key;
            }
            manager->setMenuShortcut(command, menuKey);
        }
    }
    keyList->removeAll();
    keyInput->setText("");
    setLabel("");
    showKeysOfSelection();
}

void GCommandEditorView::showKeyList()
{
    if (!manager)
        return;
    CmLinkedList records;
    // The records are created here for the dialog alone, and the list deletes them when it goes
    // out of scope. The inner list of keys only borrows from the manager.
    records.setOwnership(CmContainer::kOwned);
    for (int32 c = 0; c < manager->countCategories(); ++c) {
        GCommandCategory* category = manager->getCategory(c);
        for (int32 i = 0; i < category->countCommands(); ++i) {
            GCommand* command = category->getCommand(i);
            CmLinkedList keys;
            keys.setOwnership(CmContainer::kNotOwned);
            manager->collectKeyCommands(command->getCategory(), command->getName(), keys);
            for (int32 k = 0; k < keys.getCount(); ++k) {
                const UKeyCode& key = static_cast<GKeyCommand*>(keys.at(k))->getKey();
                // Each key gets its own record, so a command with two keys appears twice. The
                // records carry the translated category and the title for display, and therefore
                // cannot be used to look up a command. Empty key codes are skipped.
                if (key.character || key.virtualKey)
                    records.append(new GKeyCommand(translatedText(command->getCategory()), command->getTitle(), key));
            }
        }
    }
    auto* dialog = new UListKeyDialog(URect(0, 0, kKeyListDialogWidth, kKeyListDialogHeight), 1,
                                      textKeyListDialogTitle.getText(), &records);
    dialog->runModal();
    // The dialog was given a pointer to records, so it is released while that list still exists.
    dialog->release();
}
