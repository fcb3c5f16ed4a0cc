// The organise-presets dialog: deleting and renaming on a working copy that
// OK carries over and Cancel throws away, read-only presets kept and said
// so, a folder list's files untouched until OK, and the preset controller's
// "organize presets" command keeping the value on its preset.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../io/FileTestFolder.h"
#include "DialogTestSupport.h"
#include "PresetTestSupport.h"
#include "archive/FFilePresetList.h"
#include "archive/FPresetList.h"
#include "containers/CmArray.h"
#include "gui/controls/UStringList.h"
#include "gui/dialogs/UOrganizePresetsDialog.h"
#include "gui/dialogs/UPresetController.h"
#include "gui/dialogs/UPresetListValue.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UAlert.h"
#include "io/FNPath.h"

namespace organize_presets_test {

using Dialog = UOrganizePresetsDialog;

std::vector<std::string> namesOf(FPresetList* list)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < list->countPresets(); ++i)
        names.emplace_back(list->getPresetName(i));
    return names;
}

std::vector<std::string> rowsOf(UModalDialog* dialog)
{
    std::vector<std::string> rows;
    UStringList* list = static_cast<Dialog*>(dialog)->getNameList();
    for (int32 i = 0; i < list->getStringCount(); ++i)
        rows.emplace_back(list->getString(i).text());
    return rows;
}

std::vector<int32> box(const URect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

void select(UModalDialog* dialog, std::initializer_list<int32> rows)
{
    UStringList* list = static_cast<Dialog*>(dialog)->getNameList();
    list->deselectAll();
    for (const int32 row : rows)
        list->selectRow(row);
}

void press(UModalDialog* dialog, int32 tag)
{
    ASSERT_TRUE(UModalDialog::pressControl(dialog->findControlWithTag(tag))) << tag;
}

using presettest::ColorStorage;
using presettest::typeName;

class UOrganizePresetsDialogTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        list = new FPresetList("Sounds");
        for (const char* name : {"A", "B", "C", "D", "E"})
            list->addPreset(new UColor(uint32(name[0])), name, true, -1);
        for (int32 i = 0; i < 5; ++i)
            objects.push_back(list->getPresetObject(i));
    }
    void TearDown() override
    {
        list->release();
        DialogFixture::TearDown();
    }

    FPresetList* list = nullptr;
    std::vector<CmObject*> objects;
};

TEST_F(UOrganizePresetsDialogTest, LayoutFollowsTheDialogSchemesMetrics)
{
    auto* dialog = new Dialog(list, nullptr);
    EXPECT_TRUE(dialog->isKindOf("UModalDialog"));
    EXPECT_TRUE(dialog->isKindOf("UOrganizePresetsDialog"));
    UScheme* scheme = dialog->getScheme();
    ASSERT_NE(nullptr, scheme);
    const int32 m = scheme->getMetric(0);
    const int32 bh = scheme->getMetric(1);
    const int32 bw = scheme->getMetric(2);
    // The list keeps whole rows of the rectangle it is given.
    const URect listFrame = dialog->getNameList()->getFrame();
    const int32 listBottom = 250 - 4 * m - 2 * bh;
    EXPECT_EQ(box(URect(m, m, 180 - m, listFrame.bottom)), box(listFrame));
    EXPECT_LE(listFrame.bottom, listBottom);
    EXPECT_GT(listFrame.bottom, listBottom - 20);
    UControl* deleteButton = dialog->findControlWithTag(Dialog::kDeleteTag);
    UControl* renameButton = dialog->findControlWithTag(Dialog::kRenameTag);
    ASSERT_NE(nullptr, deleteButton);
    ASSERT_NE(nullptr, renameButton);
    EXPECT_EQ(box(URect(180 - m - bw, 250 - 3 * m - 2 * bh, 180 - m, 250 - 3 * m - bh)), box(deleteButton->getFrame()));
    EXPECT_EQ(box(URect(180 - 2 * m - 2 * bw, 250 - 3 * m - 2 * bh, 180 - 2 * m - bw, 250 - 3 * m - bh)),
              box(renameButton->getFrame()));
    EXPECT_NE(nullptr, dialog->findControlWithTag(Dialog::kOkTag));
    EXPECT_NE(nullptr, dialog->findControlWithTag(Dialog::kCancelTag));
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D", "E"}), rowsOf(dialog));
    EXPECT_NE(list, dialog->getWorkingList());
    dialog->release();

    auto* empty = new Dialog(nullptr, "Empty");
    EXPECT_EQ(nullptr, empty->getNameList());
    EXPECT_EQ(nullptr, empty->getWorkingList());
    empty->release();
}

TEST_F(UOrganizePresetsDialogTest, DeletingFromTheLastRowKeepsRowsAndWorkingListInStep)
{
    std::vector<std::string> rows;
    std::vector<std::string> working;
    std::vector<std::string> listDuringRun;
    onDialogs({[&](UModalDialog* dialog) {
        select(dialog, {1, 3});
        press(dialog, Dialog::kDeleteTag);
        rows = rowsOf(dialog);
        working = namesOf(static_cast<Dialog*>(dialog)->getWorkingList());
        listDuringRun = namesOf(list);
        press(dialog, Dialog::kOkTag);
    }});
    std::vector<int32> positions;
    EXPECT_TRUE(Dialog::run(list, nullptr, &positions));
    EXPECT_EQ((std::vector<std::string>{"A", "C", "E"}), rows);
    EXPECT_EQ(rows, working);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D", "E"}), listDuringRun) << "the list waits for OK";
    EXPECT_EQ((std::vector<std::string>{"A", "C", "E"}), namesOf(list));
    EXPECT_EQ((std::vector<int32>{0, -1, 1, -1, 2}), positions);
    // The presets left are the same objects, each held once by the list:
    // the dialog released its copy and nothing of the list with it.
    EXPECT_EQ(objects[0], list->getPresetObject(0));
    EXPECT_EQ(objects[2], list->getPresetObject(1));
    EXPECT_EQ(objects[4], list->getPresetObject(2));
}

TEST_F(UOrganizePresetsDialogTest, CancelAfterRenamingAndDeletingLeavesTheListAsItWas)
{
    std::vector<std::string> rows;
    onDialogs({[&](UModalDialog* dialog) {
                   select(dialog, {2});
                   press(dialog, Dialog::kRenameTag);
                   select(dialog, {0});
                   press(dialog, Dialog::kDeleteTag);
                   rows = rowsOf(dialog);
                   press(dialog, Dialog::kCancelTag);
               },
               [](UModalDialog* prompt) { typeName(prompt, "Cello"); }});
    EXPECT_FALSE(Dialog::run(list));
    EXPECT_EQ((std::vector<std::string>{"B", "Cello", "D", "E"}), rows);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D", "E"}), namesOf(list));
    for (int32 i = 0; i < 5; ++i)
        EXPECT_EQ(objects[size_t(i)], list->getPresetObject(i));
}

TEST_F(UOrganizePresetsDialogTest, RenamingAsksWithTheRowsNameAndOkRenamesInPlace)
{
    std::string asked;
    onDialogs({[&](UModalDialog* dialog) {
                   select(dialog, {3, 1});
                   press(dialog, Dialog::kRenameTag);
                   press(dialog, Dialog::kOkTag);
               },
               [&](UModalDialog* prompt) {
                   CmArray fields(10);
                   prompt->findSubViewsOfClass("UTextEdit", fields, true);
                   ASSERT_EQ(1, fields.getCount());
                   FString text;
                   static_cast<UTextEdit*>(fields.at(0))->getText(text);
                   asked = text.text();
                   // No check against the other names.
                   typeName(prompt, "D");
               }});
    EXPECT_TRUE(Dialog::run(list));
    EXPECT_EQ("B", asked) << "the first selected row";
    EXPECT_EQ((std::vector<std::string>{"A", "D", "C", "D", "E"}), namesOf(list));
    EXPECT_EQ(objects[1], list->getPresetObject(1));
}

TEST_F(UOrganizePresetsDialogTest, NothingSelectedAsksNothingAndDeletesNothing)
{
    int prompts = 0;
    onDialogs({[&](UModalDialog* dialog) {
                   static_cast<Dialog*>(dialog)->getNameList()->deselectAll();
                   press(dialog, Dialog::kRenameTag);
                   press(dialog, Dialog::kDeleteTag);
                   press(dialog, Dialog::kOkTag);
               },
               [&](UModalDialog* prompt) {
                   ++prompts;
                   prompt->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
               }});
    EXPECT_TRUE(Dialog::run(list));
    EXPECT_EQ(0, prompts);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D", "E"}), namesOf(list));
}

TEST_F(UOrganizePresetsDialogTest, ReadOnlyPresetsKeepTheirRowsAndTheDialogSaysSo)
{
    list->addPreset(new UColor(0x10u), "Factory", false, 1);  // A Factory B C D E
    std::vector<std::string> afterDelete;
    std::string deleteMessage;
    std::string renameMessage;
    int prompts = 0;
    UAlert::scriptAnswer(1);
    UAlert::scriptAnswer(1);
    onDialogs({[&](UModalDialog* dialog) {
                   select(dialog, {1, 2, 4});
                   press(dialog, Dialog::kDeleteTag);
                   afterDelete = rowsOf(dialog);
                   deleteMessage = UAlert::getLastMessage();
                   EXPECT_EQ(afterDelete, namesOf(static_cast<Dialog*>(dialog)->getWorkingList()));
                   select(dialog, {1});
                   press(dialog, Dialog::kRenameTag);
                   renameMessage = UAlert::getLastMessage();
                   press(dialog, Dialog::kOkTag);
               },
               [&](UModalDialog* prompt) {
                   ++prompts;
                   prompt->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
               }});
    EXPECT_TRUE(Dialog::run(list));
    EXPECT_EQ((std::vector<std::string>{"A", "Factory", "C", "E"}), afterDelete);
    EXPECT_NE(std::string::npos, deleteMessage.find("Read-only presets can not be deleted")) << deleteMessage;
    EXPECT_NE(std::string::npos, renameMessage.find("can not be renamed")) << renameMessage;
    EXPECT_EQ(0, prompts) << "a read-only preset is not offered for renaming";
    EXPECT_EQ((std::vector<std::string>{"A", "Factory", "C", "E"}), namesOf(list));
    EXPECT_FALSE(list->isModifiable(1));
}

TEST_F(UOrganizePresetsDialogTest, AFolderListsFilesChangeOnlyOnOk)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"a.xml", "b.xml", "c.xml"})
        folder.write(name, "x");
    auto* files = new FFilePresetList(new FNPath(folder.path().string().c_str(), FPath::kFolder), "Test");
    ASSERT_EQ(3, files->countPresets());
    auto deleteB = [](UModalDialog* dialog, int32 closeTag) {
        select(dialog, {1});
        press(dialog, Dialog::kDeleteTag);
        press(dialog, closeTag);
    };
    onDialogs({[&](UModalDialog* dialog) { deleteB(dialog, Dialog::kCancelTag); }});
    EXPECT_FALSE(Dialog::run(files));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "b.xml"));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), namesOf(files));

    onDialogs({[&](UModalDialog* dialog) {
                   select(dialog, {0});
                   press(dialog, Dialog::kRenameTag);
                   deleteB(dialog, Dialog::kOkTag);
               },
               [](UModalDialog* prompt) { typeName(prompt, "first"); }});
    EXPECT_TRUE(Dialog::run(files));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "b.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a.xml"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "first.xml"));
    EXPECT_EQ((std::vector<std::string>{"first", "c"}), namesOf(files));
    files->release();
}

TEST_F(UOrganizePresetsDialogTest, TheControllersCommandKeepsTheValueOnItsPreset)
{
    FPresetList* pads = list->newSubList("Pads");
    pads->addPreset(new UColor(0x99u), "P", true, -1);
    UColor edited(0x0u);
    ColorStorage storage;
    auto* value = new UPresetListValue(&edited, list, &storage);
    value->setValue(3);  // D
    value->addRef();
    auto* controller = new UPresetController(value);
    UValue* command = controller->findValue("organize presets");
    ASSERT_NE(nullptr, command);
    EXPECT_EQ(command, controller->findValue("organize presets"));
    const int applied = storage.applied;

    struct Case
    {
        int32 current;
        std::vector<int32> deleted;
        int32 after;
    };
    // D stays and moves up; a deleted current preset leaves none; a
    // sub-list's preset moves up by the rows deleted above it.
    for (const Case& c : {Case{3, {0, 1}, 1}, Case{1, {1}, -1}, Case{2, {0}, 1}}) {
        value->enableChanges(false);
        value->setValue(c.current);
        value->enableChanges(true);
        onDialogs({[&](UModalDialog* dialog) {
            static_cast<Dialog*>(dialog)->getNameList()->deselectAll();
            for (const int32 row : c.deleted)
                static_cast<Dialog*>(dialog)->getNameList()->selectRow(row);
            press(dialog, Dialog::kDeleteTag);
            press(dialog, Dialog::kOkTag);
        }});
        command->edit(1);
        command->setValue(0);
        EXPECT_EQ(c.after, value->getValue()) << c.current;
    }
    FString text;
    value->getText(text);
    EXPECT_STREQ("Pads - P", text.text());
    EXPECT_EQ(applied, storage.applied) << "organising applies no preset";
    controller->release();
    value->release();
}

}  // namespace organize_presets_test
