// The preset bank editor: its tree of banks and presets, the command menu
// and context menu following the selection and "Enable Edit", the commands
// (a folder named through a prompt, a preset stored from the node),
// renaming and removing in the tree, and the pane of a bank's preset editor
// with its Undo button.
#include "devices/PPresetBankEditController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiveBytes.h"
#include "containers/CmArray.h"
#include "containers/CmLinkedList.h"
#include "core/FMessage.h"
#include "archive/FPresetPool.h"
#include "archive/SettingsFolder.h"
#include "devices/PBrowsePreset.h"
#include "devices/PHostPresets.h"
#include "devices/PDeviceBankInformer.h"
#include "devices/PPresetEditController.h"
#include "devices/PresetTestKit.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeView.h"
#include "frame/UMenu.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UContextMenu.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/UMenuValue.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/layout/UFrame.h"
#include "gui/values/UValue.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/ImageCodecs.h"
#include "platform/window/WindowPort.h"

namespace {

namespace tp = tw::platform;
using archivetest::Ref;
using presettest::LevelNode;
using presettest::NameBank;

// The editor a bank hands out for one preset: it counts what the bank
// editor asks of it.
class CountingEditor : public PPresetEditController
{
public:
    explicit CountingEditor(int32 index) : PPresetEditController(0, index) {}
    UView* createView(const URect& rect) override { return new UView(rect, "Preset Editor"); }
    void close() override { ++closes; }
    void revert() override
    {
        ++reverts;
        getModifiedValue().setValue(0);
    }
    int closes = 0;
    int reverts = 0;
};

// A bank of names that takes new folders and presets, removes presets by
// their stored index and hands out counting editors.
class EditBank : public NameBank
{
public:
    EditBank(const char* name, std::vector<std::string> presetNames, EditBank* parent = nullptr)
        : NameBank(name, std::move(presetNames), parent)
    {
        renamable = true;
    }
    ~EditBank() override
    {
        for (CountingEditor* editor : editors)
            editor->release();
    }
    CmObject* clone() const override { return nullptr; }

    bool canRenameBank() override { return bankRenamable; }
    bool canAddFolders() override { return true; }
    PPresetBank* newSubBank(const char* name) override { return new EditBank(name, {}, this); }
    bool storePreset(CmObject* object, const char*) override
    {
        if (!object || !object->isKindOf("PDeviceNode"))
            return false;
        names.push_back("Stored " + std::to_string(static_cast<LevelNode*>(object)->level));
        return true;
    }
    bool canRemovePreset(int32 index) override { return index != lockedIndex; }
    FAttributes* getPresetObject(int32 index) override
    {
        auto* set = new FAttributes;
        set->setInt("Index", index);
        return set;
    }
    bool removePresets(CmContainer& objects) override
    {
        std::vector<int32> indexes;
        CmIterator* walk = objects.newIterator();
        while (walk && !walk->isDone())
            if (CmObject* object = walk->next()) {
                int32 index = -1;
                static_cast<FAttributes*>(object)->getInt("Index", index);
                indexes.push_back(index);
            }
        delete walk;
        std::sort(indexes.rbegin(), indexes.rend());
        for (int32 index : indexes)
            names.erase(names.begin() + index);
        return !indexes.empty();
    }
    IController* createPresetEditor(int32 index) override
    {
        if (!handsOutEditors)
            return nullptr;
        auto* editor = new CountingEditor(index);
        editor->addRef();  // the test's own, to look at it after the editor let go
        editors.push_back(editor);
        return editor;
    }

    bool bankRenamable = true;
    bool handsOutEditors = false;
    int32 lockedIndex = -1;
    std::vector<CountingEditor*> editors;
};

// Each prompt that opens from now on gets the text typed and confirmed, or
// is cancelled.
void answerPrompts(const char* typed, bool confirm = true)
{
    UModalDialog::setBeginHook([typed, confirm](UModalDialog* dialog) {
        CmArray fields(4);
        dialog->findSubViewsOfClass("UTextEdit", fields, true);
        if (fields.getCount() > 0)
            static_cast<UTextEdit*>(fields.at(0))->setText(typed);
        dialog->key(UKeyCode(0, confirm ? UModalDialog::kReturnKey : UModalDialog::kEscapeKey, 0));
    });
}

// The editor over a device node, shown in a window; derived fixtures make
// the node and its bank.
class BankEditorFixture : public controltest::ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        UModalDialog::setBeginHook(nullptr);
    }
    void TearDown() override
    {
        UModalDialog::setBeginHook(nullptr);
        if (window)
            window->removeAllSubViews();
        delete controller;
        deliver();
        if (node)
            node->release();
        ControlFixture::TearDown();
    }

    // The editor shown in a window, its tree open.
    void openEditor(const URect& rect = URect(0, 0, 600, 300))
    {
        controller = new PPresetBankEditController(node);
        window = makeWindow(URect(100, 100, 100 + rect.right, 100 + rect.bottom));
        window->addSubView(controller->createView(rect));
        controller->getInformer()->getTree()->setAllExpanded(true);
        tree()->updateSize(true, true);
    }
    GTreeView* tree() const { return controller->getTreeView(); }
    PDeviceBankInformer* informer() const { return controller->getInformer(); }

    // Selects exactly the objects and lets the controller hear of it.
    void selectOnly(std::vector<CmObject*> objects)
    {
        tree()->clearSelection();
        for (CmObject* object : objects)
            tree()->select(object, true);
        deliver();
        deliver();
    }
    void enableEditing(bool on) { controller->getEnableValue()->edit(on ? 1 : 0); }
    int32 command(int32 tag)
    {
        FMessage message("MenuSelect");
        message.setIntAttr("Tag", tag);
        return controller->notify(&message);
    }

    LevelNode* node = nullptr;
    PPresetBankEditController* controller = nullptr;
    UWindow* window = nullptr;
};

class PPresetBankEditControllerTest : public BankEditorFixture
{
protected:
    void SetUp() override
    {
        BankEditorFixture::SetUp();
        bank = new EditBank("Factory", {"Pad", "Lead"});
        folder = new EditBank("Basses", {"Sub", "Fretless"}, bank);
        node = new LevelNode(bank);
        bank->release();  // the node holds the bank
    }

    GTreeEntry* entryOf(CmObject* object) const { return informer()->getTree()->findEntry(object); }
    GTreeEntry* presetEntry(PPresetBank* inBank, int32 index) const
    {
        GTreeEntry* bankEntry = entryOf(inBank);
        for (GTreeEntry* entry = bankEntry ? bankEntry->getFirstSubEntry() : nullptr; entry;
             entry = entry->getNextSibling()) {
            CmObject* object = entry->getDataObject();
            if (object->isKindOf("PBrowsePreset") && static_cast<PBrowsePreset*>(object)->getIndex() == index)
                return entry;
        }
        return nullptr;
    }
    CmObject* preset(PPresetBank* inBank, int32 index) const
    {
        GTreeEntry* entry = presetEntry(inBank, index);
        return entry ? entry->getDataObject() : nullptr;
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const FString& line : tree()->getLines())
            out.emplace_back(line.text());
        return out;
    }
    // The enabled state of the option menu's items by tag.
    bool commandEnabled(int32 tag) const
    {
        UMenu* menu = controller->getCommandsMenu()->getMenuEntries();
        UMenuItem* item = menu ? menu->findItemByTag(tag) : nullptr;
        return item && item->isEnabled();
    }

    EditBank* bank = nullptr;
    EditBank* folder = nullptr;
};

}  // namespace

TEST_F(PPresetBankEditControllerTest, TreeShowsTheNodesBanksFoldersFirstThenPresetsInBankOrder)
{
    openEditor();
    EXPECT_STREQ(controller->getTitle(), "Patch Bank Editor");
    EXPECT_EQ(lines(), (std::vector<std::string>{"Factory", "  Basses", "    Sub", "    Fretless", "  Pad",
                                                  "  Lead"}));
    EXPECT_EQ(informer()->getDeviceNode(presetEntry(folder, 1)), node);
    EXPECT_EQ(informer()->getBank(presetEntry(folder, 1)), folder);
    EXPECT_EQ(informer()->hasChildren(folder, true), 0);
    EXPECT_EQ(informer()->hasChildren(folder, false), 1);
    // Recalling an entry sets the node's choice to the preset's number
    // across the whole bank tree: Pad 0, Lead 1, then the folder's.
    EXPECT_TRUE(informer()->recallEntry(presetEntry(folder, 1)));
    EXPECT_TRUE(informer()->isActivePreset(presetEntry(folder, 1)));
    EXPECT_FALSE(informer()->isActivePreset(presetEntry(bank, 0)));
    EXPECT_FALSE(informer()->recallEntry(entryOf(folder)));
}

TEST_F(PPresetBankEditControllerTest, CommandsNeedOneEntryInABankAndEditingOn)
{
    openEditor();
    // Editing starts off: the menu is disabled and commands are ignored.
    EXPECT_EQ(controller->getEnableValue()->getValue(), 0);
    EXPECT_FALSE(controller->getCommandsMenu()->isEnabled());
    selectOnly({folder});
    EXPECT_EQ(command(PPresetBankEditController::kNewPreset), 0);
    EXPECT_EQ(folder->countPresets(), 2);

    struct Case {
        const char* what;
        std::vector<CmObject*> selection;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, false},
        {"the node", {node}, false},
        {"a bank", {folder}, true},
        {"a preset", {preset(bank, 1)}, true},
        {"two presets", {preset(bank, 0), preset(bank, 1)}, false},
    };
    for (const Case& each : cases) {
        selectOnly(each.selection);
        for (int32 tag : {PPresetBankEditController::kNewFolder, PPresetBankEditController::kNewPreset,
                          PPresetBankEditController::kAddMultiplePresets})
            EXPECT_EQ(commandEnabled(tag), each.enabled) << each.what << " " << tag;
        EXPECT_TRUE(commandEnabled(PPresetBankEditController::kCreateBank)) << each.what;
    }

    // The context menu: nothing while editing is off or with two entries.
    enableEditing(true);
    EXPECT_TRUE(controller->getCommandsMenu()->isEnabled());
    auto contextItems = [&](std::vector<CmObject*> selection, int32* answer) {
        selectOnly(selection);
        UContextMenu menu("Bank", nullptr);
        FMessage message("ContextMenu");
        message.setObjectAttr("ContextMenu", &menu, 0);
        *answer = controller->notify(&message);
        return menu.countItems();
    };
    int32 answer = -1;
    // A bank: "New Preset", then "New Folder" since it takes folders.
    EXPECT_EQ(contextItems({folder}, &answer), 2);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(contextItems({preset(bank, 0)}, &answer), 0);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(contextItems({preset(bank, 0), preset(bank, 1)}, &answer), 0);
    EXPECT_EQ(answer, 0);
    enableEditing(false);
    EXPECT_EQ(contextItems({folder}, &answer), 0);
    EXPECT_EQ(answer, 0);
}

TEST_F(PPresetBankEditControllerTest, NewFolderIsNamedThroughThePromptAndShownInItsBank)
{
    openEditor();
    enableEditing(true);
    selectOnly({preset(folder, 0)});

    // Cancelled, or confirmed empty: no folder.
    answerPrompts("Ignored", false);
    EXPECT_EQ(command(PPresetBankEditController::kNewFolder), 1);
    answerPrompts("");
    command(PPresetBankEditController::kNewFolder);
    EXPECT_EQ(folder->countSubBanks(), 0);

    // The folder goes to the bank at or above the selection.
    answerPrompts("Synth Bass");
    command(PPresetBankEditController::kNewFolder);
    ASSERT_EQ(folder->countSubBanks(), 1);
    EXPECT_STREQ(static_cast<PPresetBank*>(folder->getSubBank(0))->getBankName(), "Synth Bass");
    controller->getInformer()->getTree()->setAllExpanded(true);
    tree()->updateSize(true, true);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Factory", "  Basses", "    Synth Bass", "    Sub", "    Fretless",
                                                  "  Pad", "  Lead"}));

    // "New Preset" stores the node's state in the selected bank.
    node->level = 9;
    selectOnly({bank});
    EXPECT_EQ(command(PPresetBankEditController::kNewPreset), 1);
    ASSERT_EQ(bank->countPresets(), 3);
    EXPECT_STREQ(bank->getPresetName(2), "Stored 9");
    EXPECT_NE(presetEntry(bank, 2), nullptr);
}

TEST_F(PPresetBankEditControllerTest, RenamingGoesThroughTheBankAndTellsTheRootBank)
{
    openEditor();
    controltest::ChangeCounter counter;
    bank->addDependent(&counter);

    GTreeEntry* lead = presetEntry(folder, 1);
    EXPECT_TRUE(informer()->renameObject(lead, "Fretted"));
    EXPECT_STREQ(folder->getPresetName(1), "Fretted");
    EXPECT_STREQ(informer()->getName(lead->getDataObject()), "Fretted");
    EXPECT_TRUE(informer()->renameObject(entryOf(folder), "Low End"));
    EXPECT_STREQ(folder->getBankName(), "Low End");
    deliver();
    EXPECT_GE(counter.changes, 1);

    // A bank that keeps its preset names: the entry keeps its name too.
    folder->renamable = false;
    EXPECT_FALSE(informer()->renameObject(lead, "Other"));
    EXPECT_STREQ(informer()->getName(lead->getDataObject()), "Fretted");
    EXPECT_FALSE(informer()->renameObject(entryOf(node), "Node"));
    EXPECT_FALSE(informer()->renameObject(lead, nullptr));
    bank->removeDependent(&counter);
}

TEST_F(PPresetBankEditControllerTest, DeletingRemovesPresetsOfOneParentOnly)
{
    openEditor();
    auto removing = [&](std::vector<GTreeEntry*> entries) {
        CmLinkedList list;
        for (GTreeEntry* entry : entries)
            list.append(entry);
        return informer()->removeEntries(&list);
    };
    // Presets of two parents at once: nothing.
    EXPECT_EQ(removing({presetEntry(bank, 0), presetEntry(folder, 0)}), -1);
    // A locked preset stays; the other goes and the bank's entry reloads.
    bank->lockedIndex = 1;
    EXPECT_EQ(removing({presetEntry(bank, 1)}), -1);
    EXPECT_EQ(removing({presetEntry(bank, 0), presetEntry(bank, 1)}), 1);
    EXPECT_EQ(bank->names, (std::vector<std::string>{"Lead"}));
    ASSERT_NE(presetEntry(bank, 0), nullptr);
    EXPECT_EQ(presetEntry(bank, 1), nullptr);
    // Read-only: nothing.
    informer()->setEditable(false);
    EXPECT_EQ(removing({presetEntry(folder, 0)}), -1);
    EXPECT_EQ(folder->countPresets(), 2);
}

TEST_F(PPresetBankEditControllerTest, EnableEditDrivesTheMenuTheTreeAndTheEditor)
{
    // A node with a bank that may not be renamed starts read-only.
    bank->bankRenamable = false;
    openEditor();
    EXPECT_FALSE(informer()->isEditable());
    EXPECT_EQ(informer()->getFlags() & PDeviceBankInformer::kReadOnlyOptions, PDeviceBankInformer::kReadOnlyOptions);
    enableEditing(true);
    EXPECT_TRUE(informer()->isEditable());
    EXPECT_EQ(informer()->getFlags() & PDeviceBankInformer::kReadOnlyOptions, 0u);
    enableEditing(false);
    EXPECT_FALSE(informer()->isEditable());

    Ref<PDeviceBankInformer> all(new PDeviceBankInformer(node));
    bank->bankRenamable = true;
    Ref<PDeviceBankInformer> renamable(new PDeviceBankInformer(node));
    EXPECT_FALSE(all->isEditable());
    EXPECT_TRUE(renamable->isEditable());
}

TEST_F(PPresetBankEditControllerTest, UndoFollowsTheSelectedPresetsEditor)
{
    folder->handsOutEditors = true;
    openEditor();
    UView* undo = nullptr;
    {
        CmArray buttons(4);
        window->findSubViewsOfClass("UTransparentButton", buttons, true);
        ASSERT_EQ(buttons.getCount(), 1);
        undo = static_cast<UView*>(buttons.at(0));
    }
    EXPECT_FALSE(undo->isEnabled());

    // A preset of a bank that hands out editors: its view fills the pane.
    selectOnly({preset(folder, 1)});
    ASSERT_EQ(folder->editors.size(), 1u);
    CountingEditor* first = folder->editors[0];
    EXPECT_EQ(controller->getPresetEditor(), first);
    EXPECT_EQ(first->getIndex(), 1);
    EXPECT_FALSE(first->isEnabled());  // editing is off
    ASSERT_EQ(controller->getEditorPane()->countSubViews(), 1);
    EXPECT_EQ(controller->getEditorPane()->getFirstSubView()->getWidth(), controller->getEditorPane()->getWidth());

    // Edits enable Undo; Undo reverts them.
    enableEditing(true);
    EXPECT_TRUE(first->isEnabled());
    first->getModifiedValue().edit(1);
    EXPECT_TRUE(undo->isEnabled());
    controller->getUndoValue()->edit(1);
    EXPECT_EQ(first->reverts, 1);
    first->getModifiedValue().edit(0);
    EXPECT_FALSE(undo->isEnabled());

    // Turning editing off drops unsaved edits.
    first->getModifiedValue().edit(1);
    enableEditing(false);
    EXPECT_EQ(first->reverts, 2);
    EXPECT_EQ(first->getModifiedValue().getValue(), 0);

    // Another selection closes the editor; a bank without editors leaves
    // the pane empty and Undo disabled.
    selectOnly({preset(bank, 0)});
    EXPECT_EQ(first->closes, 1);
    EXPECT_EQ(controller->getPresetEditor(), nullptr);
    EXPECT_EQ(controller->getEditorPane()->countSubViews(), 0);
    EXPECT_FALSE(undo->isEnabled());

    // The controller closes the editor it holds when it goes.
    selectOnly({preset(folder, 0)});
    ASSERT_EQ(folder->editors.size(), 2u);
    window->removeAllSubViews();
    delete controller;
    controller = nullptr;
    EXPECT_EQ(folder->editors[1]->closes, 1);
}

TEST_F(PPresetBankEditControllerTest, SnapshotOfTheEditor)
{
    openEditor(URect(0, 0, 480, 200));
    selectOnly({preset(folder, 0)});
    render(window);
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    ASSERT_TRUE(tp::copyWindowPixels(window->getWindowRef(), pixels, width, height));
    EXPECT_EQ(width, 480);
    auto image = tp::DrawImage::createOwning(pixels, width, height, tp::PixelLayout::PremultipliedFirst);
    ASSERT_TRUE(image);
    std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
    EXPECT_TRUE(tp::encodeImageFile(*image, tp::pngTypeIdentifier,
                                    std::string(TW_DRAW_SNAPSHOT_DIR) + "/preset-bank-editor.png"));
    // The tree takes the left third, less the separator's bar.
    EXPECT_LE(controller->getTreeView()->getWidth(), 160);
    EXPECT_GE(controller->getTreeView()->getWidth(), 160 - 5);
}

namespace {

// The host's own bank over its preset folder in a fresh settings folder.
class HostBankEditorTest : public BankEditorFixture
{
protected:
    void SetUp() override
    {
        BankEditorFixture::SetUp();
        SettingsFolderTest::pointSettingsInto(folder, environment, settings);
        if (HasFatalFailure())
            return;
        bank = new PHostPresets("Synth Presets", "Synth", 7);
        node = new LevelNode(bank);
        bank->release();  // the node holds the bank
    }
    void TearDown() override
    {
        BankEditorFixture::TearDown();
        EXPECT_EQ(FPresetPool::instance()->getFolderLists().getCount(), 0);
    }
    int32 runPrompted(int32 tag, const char* typed)
    {
        answerPrompts(typed);
        return command(tag);
    }
    // Every file and folder below the temporary folder.
    std::vector<std::string> everything() const
    {
        std::vector<std::string> found;
        for (const auto& item : std::filesystem::recursive_directory_iterator(folder.path()))
            found.push_back(std::filesystem::relative(item.path(), folder.path()).string());
        std::sort(found.begin(), found.end());
        return found;
    }

    FileTestFolder folder;
    EnvironmentScope environment;
    std::filesystem::path settings;
    PHostPresets* bank = nullptr;
};

}  // namespace

TEST_F(HostBankEditorTest, TypedNamesReachTheFolderOnlyThroughTheBanksNameChecks)
{
    openEditor(URect(0, 0, 400, 200));
    enableEditing(true);
    selectOnly({bank});

    const std::vector<std::string> before = everything();
    for (const char* name : {"../Escape", "..", "a/b", "/tmp"}) {
        runPrompted(PPresetBankEditController::kNewFolder, name);
        EXPECT_EQ(bank->countSubBanks(), 0) << name;
        runPrompted(PPresetBankEditController::kNewPreset, name);
        EXPECT_EQ(bank->countPresets(), 0) << name;
    }
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Escape"));

    // A plain name makes the folder and the preset file.
    runPrompted(PPresetBankEditController::kNewFolder, "Pads");
    EXPECT_EQ(bank->countSubBanks(), 1);
    node->level = 4;
    runPrompted(PPresetBankEditController::kNewPreset, "Warm");
    ASSERT_EQ(bank->countPresets(), 1);
    EXPECT_STREQ(bank->getPresetName(0), "Warm");
    EXPECT_TRUE(std::filesystem::exists(settings / "Presets" / "Synth" / "Warm.xml"));
}
