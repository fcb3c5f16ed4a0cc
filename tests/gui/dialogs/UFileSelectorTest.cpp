/*
 * Drives UFileSelector through its dialogs with no user: a test fills a scratch folder, queues
 * lambdas with runWith, and these act on the UFileDialog before run() returns. Results come back
 * as the count from run() with getSelectedPath, and as values the lambdas copy into locals
 * captured by reference, which are checked once the run is over. Scripted answers for the selector
 * and its alerts are static state, so they are cleared before use. Paths are compared as whole
 * strings below the scratch root, which makes the folder and extension rules visible in the text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "DialogTestSupport.h"
#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UAddedWindow.h"
#include "gui/dialogs/UFileDialog.h"
#include "gui/dialogs/UFileSelector.h"
#include "gui/values/UStringValue.h"
#include "io/FFileType.h"
#include "io/FNPath.h"

namespace fs = std::filesystem;

namespace {

// The Down arrow's key code. The Up arrow appears further down as a plain 12.
constexpr uint8 kDownKey = 14;

// A scratch folder with a few files; the selector's dialogs run headless and
// the tests act on them as each begins.
class UFileSelectorTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // Scripted answers are static and outlast a test. One left over would let run() answer
        // without opening a dialog, and the queued lambdas would not get their turn.
        UFileSelector::clearScript();
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal. root copies the text before the array goes out of scope.
        char pattern[] = "/tmp/tw-fileselector-XXXXXX";
        root = mkdtemp(pattern);
        // The list owns the types appended below. Their order matters, because the tests name the
        // default type by index: 0 is Program and 1 is Bank.
        types.setOwnership(CmContainer::kOwned);
        types.append(new FFileType("Program", "FPch", "fxp", "fxp", nullptr));
        types.append(new FFileType("Bank", "FBCh", "fxb", "fxb", nullptr));
        types.append(new FFileType("Text", "TEXT", "txt", "txt", nullptr));
    }
    void TearDown() override
    {
        // A folder without permissions can be neither listed nor emptied, so access is given back
        // first. The root comes before the others because the walk starts there.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        std::error_code ignored;
        // Each folder gets its permissions while the iterator stands on it, before the next step
        // goes down into it. The iterator does not follow directory links by default, so a link
        // back to the root cannot keep it going round.
        for (const auto& entry : fs::recursive_directory_iterator(root, ignored))
            if (entry.is_directory(ignored))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        // remove_all deletes a link itself and not the folder it points to.
        fs::remove_all(root, ignored);
        DialogFixture::TearDown();
    }

    // Creates a one-byte file below root, with the folders on the way: "Sub/c.fxp" also makes Sub.
    // The stream is a temporary and closes at the end of its statement, so the file is complete
    // before a selector lists it.
    void touch(const std::string& relative)
    {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        std::ofstream(root + "/" + relative) << "x";
    }

    // Runs the selector with the actions for its dialogs.
    int32 runWith(UFileSelector& selector, std::vector<std::function<void(UModalDialog*)>> actions)
    {
        // The actions must be queued before run() is called, as they are used up while it runs,
        // one for each dialog that begins. Tests that expect no dialog pass an empty list.
        onDialogs(std::move(actions));
        return selector.run();
    }

    // Actions receive the base type, so the kind is checked by class name before the static cast.
    static UFileDialog* fileDialog(UModalDialog* dialog)
    {
        EXPECT_TRUE(dialog->isKindOf("UFileDialog"));
        return static_cast<UFileDialog*>(dialog);
    }

    // Lists the entries in row order by their real names. These can differ from what is displayed:
    // a name with unprintable bytes is shown with question marks.
    static std::vector<std::string> names(UFileDialog* dialog)
    {
        std::vector<std::string> shown;
        for (const auto& entry : dialog->getList()->getEntries())
            shown.push_back(entry.name);
        return shown;
    }

    // Selects a row by file name. A negative row means the name is not listed, and the fatal
    // assertion then leaves before selectRow; such an assertion needs a function that returns
    // void.
    static void choose(UFileDialog* dialog, const char* name, bool extend = false)
    {
        const int32 row = dialog->getList()->findRow(name);
        ASSERT_GE(row, 0) << name;
        dialog->getList()->selectRow(row, extend);
    }

    static void pressReturn(UModalDialog* dialog) { dialog->key(UKeyCode(0, UModalDialog::kReturnKey, 0)); }

    // Builds a folder path that ends in a slash: no argument gives root + "/", and "Banks" gives
    // root + "/Banks/".
    FNPath folderPath(const std::string& relative = "") const
    {
        return FNPath((root + (relative.empty() ? "" : "/" + relative) + "/").c_str(), FPath::kFolder);
    }

    // Held without a trailing slash, so that tests append "/name" and can compare the result
    // directly with getFolder().
    std::string root;
    CmLinkedList types;
};

TEST_F(UFileSelectorTest, OneTypeHasNoPopupAndShowsFoldersAndItsDocuments)
{
    touch("a.fxp");
    touch("b.txt");
    touch("Sub/c.fxp");
    // One type instead of the fixture's three, as the popup should appear only when there is
    // something to choose between.
    CmLinkedList one;
    one.setOwnership(CmContainer::kOwned);
    one.append(new FFileType("Program", "FPch", "fxp", "fxp", nullptr));
    FNPath start = folderPath();
    UFileSelector selector(UFileSelector::kOpen, "Open", &one, 0, &start);
    std::vector<std::string> shown;
    bool popup = true;
    EXPECT_EQ(runWith(selector, {[&](UModalDialog* d) {
                  UFileDialog* dialog = fileDialog(d);
                  shown = names(dialog);
                  popup = dialog->getTypeValue() != nullptr;
                  // Return on a folder enters it; on a document accepts.
                  choose(dialog, "Sub");
                  pressReturn(dialog);
                  // The first Return only changed the folder: the same dialog goes on with a
                  // refilled list, and the second Return ends the run.
                  EXPECT_EQ(names(dialog), std::vector<std::string>{"c.fxp"});
                  choose(dialog, "c.fxp");
                  pressReturn(dialog);
              }}),
              1);
    EXPECT_FALSE(popup);
    // b.txt is missing because its extension belongs to no offered type. Files and folders share
    // one order that ignores case; by byte value "Sub" would stand before "a.fxp".
    EXPECT_EQ(shown, (std::vector<std::string>{"a.fxp", "Sub"}));
    FString chosen;
    selector.getSelectedPath(0)->getFullPath(chosen);
    EXPECT_EQ(std::string(chosen.text()), root + "/Sub/c.fxp");
}

TEST_F(UFileSelectorTest, ThreeTypesOfferAllReadableDocuments)
{
    touch("a.fxp");
    touch("b.fxb");
    touch("c.txt");
    touch("d.wav");
    FNPath start = folderPath();
    UFileSelector selector(UFileSelector::kOpen, "Open", &types, 1, &start);
    std::vector<std::string> entries;
    std::vector<std::string> before;
    std::vector<std::string> after;
    runWith(selector, {[&](UModalDialog* d) {
        UFileDialog* dialog = fileDialog(d);
        UStringListValue* popup = dialog->getTypeValue();
        ASSERT_NE(popup, nullptr);
        for (int32 i = 0; i < popup->countStrings(); ++i)
            entries.emplace_back(popup->getStringAt(i));
        EXPECT_EQ(popup->getValue(), 2);  // the default type, after "All Readable Documents"
        before = names(dialog);
        // Entry 0 joins the three types, so the list grows from b.fxb alone to three files. d.wav
        // matches none of them and stays hidden.
        dialog->chooseType(0);
        after = names(dialog);
        d->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
    }});
    EXPECT_EQ(entries, (std::vector<std::string>{"All Readable Documents", "Program", "Bank", "Text"}));
    EXPECT_EQ(before, std::vector<std::string>{"b.fxb"});
    EXPECT_EQ(after, (std::vector<std::string>{"a.fxp", "b.fxb", "c.txt"}));
    // The filter code follows the popup and not the index given to the constructor, and it can
    // still be read after Escape has ended the run.
    EXPECT_EQ(selector.getFilterCode(), UFileSelector::kAllReadable);
}

TEST_F(UFileSelectorTest, FoldersAreRememberedPerType)
{
    touch("Banks/x.fxb");
    touch("Programs/y.fxp");
    // A run that starts somewhere and chooses a bank: its folder is remembered.
    FNPath start = folderPath("Banks");
    {
        UFileSelector first(UFileSelector::kOpen, "Open", &types, 1, &start);
        runWith(first, {[&](UModalDialog* d) {
            choose(fileDialog(d), "x.fxb");
            pressReturn(d);
        }});
    }
    // Remembered only from runs without an initial path: choose one now.
    std::string startedIn;
    {
        // A null start path asks for the remembered folder. This selector is destroyed before the
        // next one is built, so what the third run sees must be kept outside the object.
        UFileSelector second(UFileSelector::kOpen, "Open", &types, 1, nullptr);
        EXPECT_EQ(runWith(second, {[&](UModalDialog* d) {
                      startedIn = fileDialog(d)->getFolder();
                      fileDialog(d)->openFolder(root + "/Banks");
                      choose(fileDialog(d), "x.fxb");
                      pressReturn(d);
                  }}),
                  1);
    }
    std::string again;
    {
        UFileSelector third(UFileSelector::kOpen, "Open", &types, 1, nullptr);
        runWith(third, {[&](UModalDialog* d) {
            again = fileDialog(d)->getFolder();
            fileDialog(d)->openFolder(root + "/Programs");
            d->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));  // a cancel remembers nothing
        }});
    }
    std::string afterCancel;
    {
        UFileSelector fourth(UFileSelector::kOpen, "Open", &types, 1, nullptr);
        runWith(fourth, {[&](UModalDialog* d) {
            afterCancel = fileDialog(d)->getFolder();
            d->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
        }});
    }
    EXPECT_EQ(again, root + "/Banks");
    // The third run stood in Programs when it was cancelled. Finding Banks here shows that moving
    // about stores nothing; the folder is stored when a document is accepted.
    EXPECT_EQ(afterCancel, root + "/Banks");
    // Another type has a folder of its own.
    std::string other;
    // Type 0 has accepted nothing in this test. Where it starts is left open, and the check is
    // just that it does not take over the bank folder.
    UFileSelector program(UFileSelector::kOpen, "Open", &types, 0, nullptr);
    runWith(program, {[&](UModalDialog* d) {
        other = fileDialog(d)->getFolder();
        d->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
    }});
    EXPECT_NE(other, root + "/Banks");
    (void)startedIn;
}

TEST_F(UFileSelectorTest, SavingOverAFileAsksFirst)
{
    touch("song.fxp");
    FNPath start = folderPath();
    struct Case
    {
        const char* typed;
        int32 answer;  // the alert's button: 1 Replace, 2 Cancel
        int32 results;
    };
    // Cancel in the alert gives 0 results and Replace gives 1. The last two rows differ only in
    // whether the extension was typed.
    for (const Case& c : {Case{"song", 2, 0}, Case{"song", 1, 1}, Case{"song.fxp", 1, 1}}) {
        UAlert::clearScript();
        // The alert is answered by this script, so runWith needs an action for the file dialog
        // alone. Clearing first keeps an answer from an earlier round out of this one.
        UAlert::scriptAnswer(c.answer);
        // The count is a running total, so each round compares it with the value from before the
        // run.
        const int32 alertsBefore = UAlert::countAlerts();
        UFileSelector selector(UFileSelector::kSave, "Save", &types, 0, &start);
        EXPECT_EQ(runWith(selector, {[&](UModalDialog* d) {
                      fileDialog(d)->typeName(c.typed);
                      pressReturn(d);
                  }}),
                  c.results);
        EXPECT_EQ(UAlert::countAlerts(), alertsBefore + 1);
        // Typed "song" and typed "song.fxp" both ask about song.fxp, so a missing extension is
        // added before the selector looks for an existing file.
        EXPECT_STREQ(UAlert::getLastMessage(), "Do you want to replace song.fxp?");
        // Path 0 exists only when the run gave a result, so it is not read after Cancel.
        if (c.results) {
            FString chosen;
            selector.getSelectedPath(0)->getFullPath(chosen);
            EXPECT_EQ(std::string(chosen.text()), root + "/song.fxp");  // never "song.fxp.fxp"
        }
    }
}

TEST_F(UFileSelectorTest, SavingANewNameTypedAndReturn)
{
    FNPath start = folderPath();
    // Default type 1 is Bank, which is why "fresh" ends up as fresh.fxb below.
    UFileSelector selector(UFileSelector::kSave, "Save", &types, 1, &start);
    const int32 alerts = UAlert::countAlerts();
    EXPECT_EQ(runWith(selector, {[&](UModalDialog* d) {
                  // Names that would leave the folder are refused.
                  fileDialog(d)->typeName("../evil");
                  pressReturn(d);
                  // The refusal keeps the dialog open without an alert, so the same action can
                  // type another name. The second typeName replaces the first text and does not
                  // add to it.
                  EXPECT_FALSE(d->isClosed());
                  fileDialog(d)->typeName("fresh");
                  pressReturn(d);
              }}),
              1);
    EXPECT_EQ(UAlert::countAlerts(), alerts);
    FString chosen;
    selector.getSelectedPath(0)->getFullPath(chosen);
    EXPECT_EQ(std::string(chosen.text()), root + "/fresh.fxb");
}

TEST_F(UFileSelectorTest, SeveralFilesComeBackSorted)
{
    touch("c.fxp");
    touch("a.fxp");
    touch("b.fxp");
    FNPath start = folderPath();
    UFileSelector selector(UFileSelector::kOpenMultiple, "Open", &types, 0, &start);
    EXPECT_EQ(runWith(selector, {[&](UModalDialog* d) {
                  choose(fileDialog(d), "c.fxp");
                  d->key(UKeyCode(0, 12, UKeyCode::kShift));  // Shift-Up twice: all three
                  d->key(UKeyCode(0, 12, UKeyCode::kShift));
                  EXPECT_EQ(fileDialog(d)->getList()->getSelectedRows().size(), 3u);
                  // A plain choice drops the three rows and starts again at row 0. Two Shift-Downs
                  // then extend it over rows 1 and 2.
                  choose(fileDialog(d), "a.fxp");
                  d->key(UKeyCode(0, kDownKey, UKeyCode::kShift));
                  d->key(UKeyCode(0, kDownKey, UKeyCode::kShift));
                  pressReturn(d);
              }}),
              3);
    std::vector<std::string> chosen;
    for (int32 i = 0; i < 3; ++i) {
        FString text;
        selector.getSelectedPath(i)->getFullPath(text);
        chosen.emplace_back(text.text());
    }
    // The files were made in the order c, a, b and first selected from c upwards. The paths still
    // come back in name order.
    EXPECT_EQ(chosen, (std::vector<std::string>{root + "/a.fxp", root + "/b.fxp", root + "/c.fxp"}));
}

TEST_F(UFileSelectorTest, UnknownModeShowsNothing)
{
    UFileSelector selector(5, "Odd", &types, 0, nullptr);
    // Nothing is queued because a mode the selector does not know should end at once with 0
    // results. begun counts the dialogs that were started.
    EXPECT_EQ(runWith(selector, {}), 0);
    EXPECT_EQ(begun, 0);
}

TEST_F(UFileSelectorTest, ChoosingAFolder)
{
    touch("Presets/p.fxp");
    touch("plain.txt");
    FNPath start = folderPath();
    // This form of the constructor takes no types. Only folders are listed, so plain.txt does not
    // appear in shown.
    UFileSelector selector(UFileSelector::kChooseExistingFolder, "Folder", &start);
    std::vector<std::string> shown;
    EXPECT_EQ(runWith(selector, {[&](UModalDialog* d) {
                  shown = names(fileDialog(d));
                  choose(fileDialog(d), "Presets");
                  // Enter on a selected folder chooses it in this mode, whereas in open mode
                  // Return on a folder goes into it.
                  d->key(UKeyCode(0, UModalDialog::kEnterKey, 0));
              }}),
              1);
    EXPECT_EQ(shown, std::vector<std::string>{"Presets"});
    EXPECT_TRUE(selector.getSelectedPath(0)->isFolder());
}

TEST_F(UFileSelectorTest, HostileFoldersLeaveTheDialogWorking)
{
    touch("ok.fxp");
    fs::create_directories(root + "/Locked");
    fs::create_directory_symlink(root, root + "/Loop");  // a link back up
    std::ofstream(root + "/bad\xff\xfe.fxp") << "x";
    // Set after the other entries are in place. TearDown gives the permissions back, since the
    // folder could not be cleaned up otherwise.
    fs::permissions(root + "/Locked", fs::perms::none);
    FNPath start = folderPath();
    UFileSelector selector(UFileSelector::kOpen, "Open", &types, 0, &start);
    std::vector<std::string> displayed;
    // Starts at -1 so that an action that never got this far is not mistaken for an empty list,
    // which is 0.
    int32 lockedRows = -1;
    std::string loopFolder;
    EXPECT_EQ(runWith(selector, {[&](UModalDialog* d) {
                  UFileDialog* dialog = fileDialog(d);
                  // Reads display and not name: the bytes \xff and \xfe are not valid UTF-8 and
                  // show as two question marks, while choosing the row and the final path still
                  // use the real bytes.
                  for (const auto& entry : dialog->getList()->getEntries())
                      displayed.push_back(entry.display);
                  choose(dialog, "Locked");
                  pressReturn(dialog);
                  lockedRows = dialog->getList()->countRows();
                  dialog->goToParent();
                  choose(dialog, "Loop");
                  pressReturn(dialog);
                  // Inside Loop the root's entries are listed again, Loop among them. The path
                  // grows by name and is not resolved, so two steps give root + "/Loop/Loop".
                  choose(dialog, "Loop");
                  pressReturn(dialog);
                  loopFolder = dialog->getFolder();
                  choose(dialog, "bad\xff\xfe.fxp");
                  pressReturn(dialog);
              }}),
              1);
    EXPECT_EQ(displayed, (std::vector<std::string>{"bad??.fxp", "Locked", "Loop", "ok.fxp"}));
    // Permission bits do not keep the superuser out, so the check is made only for other users.
    if (geteuid() != 0) {
        EXPECT_EQ(lockedRows, 0);
    }
    EXPECT_EQ(loopFolder, root + "/Loop/Loop");
    FString chosen;
    selector.getSelectedPath(0)->getFullPath(chosen);
    EXPECT_EQ(std::string(chosen.text()), root + "/Loop/Loop/bad\xff\xfe.fxp");
}

// A custom view hears the selector's messages through the added window.
class CustomView : public UView
{
public:
    CustomView() : UView(URect(0, 0, 200, 40), "custom") {}
    int32 notify(FMessage* message) override
    {
        if (!message->is("FileSelector"))
            return UView::notify(message);
        // Logs the kind of each selector message. One without a "Type" is logged as "?", so the
        // log keeps one entry per message and its order can be checked.
        auto* type = message->getObjectAttr("Type");
        heard.emplace_back(type ? static_cast<CmString*>(type)->text() : "?");
        return 1;
    }
    std::vector<std::string> heard;
};

TEST_F(UFileSelectorTest, TheCustomViewLivesInTheAddedWindow)
{
    touch("a.fxp");
    FNPath start = folderPath();
    // The test keeps its own reference until the last line, so the log can still be read when the
    // dialog is gone.
    auto* custom = new CustomView;
    UFileSelector selector(UFileSelector::kOpen, "Open", &types, 0, &start);
    selector.setCustomView(custom);
    bool insideDialog = false;
    bool answersForTheWindow = false;
    runWith(selector, {[&](UModalDialog* d) {
        UAddedWindow* added = UAddedWindow::getCurrent();
        ASSERT_NE(added, nullptr);
        // The added window has no native window of its own; it shares the reference of the dialog
        // it lies in.
        insideDialog = added->getWindowRef() == d->getWindowRef();
        const auto& area = fileDialog(d)->getCustomArea();
        EXPECT_EQ(custom->getFrame().left, area.left);
        EXPECT_EQ(custom->getFrame().top, area.top);
        // A point 5 units inside the custom area. It starts in the dialog's coordinates and must
        // be converted, as findWindowAt is asked with a global point.
        UPoint global(area.left + 5, area.top + 5);
        d->localToGlobal(global);
        answersForTheWindow = UDesktop::getDesktop()->findWindowAt(global) == added;
        choose(fileDialog(d), "a.fxp");
        pressReturn(d);
    }});
    EXPECT_TRUE(insideDialog);
    EXPECT_TRUE(answersForTheWindow);
    // The added window is current only while the dialog runs.
    EXPECT_EQ(UAddedWindow::getCurrent(), nullptr);
    // Opening the folder is reported first and OK last. The path message falls somewhere between,
    // so only its presence is checked.
    EXPECT_EQ(custom->heard.front(), "NewSelectedFolder");
    EXPECT_EQ(custom->heard.back(), "OkClicked");
    EXPECT_NE(std::find(custom->heard.begin(), custom->heard.end(), "NewSelectedPath"), custom->heard.end());
    custom->release();
}

TEST_F(UFileSelectorTest, ScriptedAnswersStayForLowerTests)
{
    // The scripted path takes the place of the dialog: the run gives one result with no dialog
    // begun, and it is still counted as a run.
    UFileSelector::scriptAnswer({"/tmp/x.fxp"});
    UFileSelector selector(UFileSelector::kOpen, "Open", &types, 0, nullptr);
    EXPECT_EQ(runWith(selector, {}), 1);
    EXPECT_EQ(begun, 0);
    EXPECT_EQ(UFileSelector::getRunCount(), 1);
}

}  // namespace
