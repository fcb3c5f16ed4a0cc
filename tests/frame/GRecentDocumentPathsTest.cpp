// The recent documents: the list's order and limit, its stored form, the
// numbered menus, and the open-document options dialog built from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/GApplication.h"
#include "frame/GDocument.h"
#include "frame/GOpenDocumentOptions.h"
#include "frame/GRecentDocumentPaths.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UTextButton.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"

namespace {

// Index 0 is the front of the list, so the names come newest first. The cast holds only while
// every element is a path, which the archive test below checks by kind.
std::vector<std::string> namesOf(GRecentDocumentPaths& recent)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < recent.getPaths().getCount(); ++i)
        names.push_back(static_cast<FPath*>(recent.getPaths().at(i))->getName().text());
    return names;
}

// The path ends with this call while the tests read names afterwards, so they rely on the list not
// pointing at this object. The answer is that of add(), false when the call changed nothing.
bool addPath(GRecentDocumentPaths& recent, const std::string& posix)
{
    FNPath path(posix.c_str(), FPath::kFile);
    return recent.add(&path);
}

// Ten paths go into a list that keeps nine, so "0.tdoc" is pushed out by the tenth and "9.tdoc"
// stands in front.
TEST(GRecentDocumentPathsTest, KeepsNineNewestFirst)
{
    GRecentDocumentPaths recent;
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(addPath(recent, "/songs/" + std::to_string(i) + ".tdoc"));
    EXPECT_EQ(namesOf(recent), (std::vector<std::string>{"9.tdoc", "8.tdoc", "7.tdoc", "6.tdoc", "5.tdoc",
                                                         "4.tdoc", "3.tdoc", "2.tdoc", "1.tdoc"}));
    // The full list drops its oldest first, even for the first path again.
    EXPECT_TRUE(addPath(recent, "/songs/9.tdoc"));
    // Nine paths were held: "1.tdoc" was dropped to make room, then "9.tdoc" turned out to be
    // there already, which leaves eight. That drop is why the call above answers true although the
    // front did not change.
    EXPECT_EQ(recent.getPaths().getCount(), 8);
    EXPECT_FALSE(addPath(recent, "/songs/9.tdoc"));  // first already, room left
    // A path that is in the list moves to the front.
    EXPECT_TRUE(addPath(recent, "/songs/5.tdoc"));
    // A move neither adds nor drops: the count stays at eight and the others keep their order
    // behind "5.tdoc".
    EXPECT_EQ(namesOf(recent), (std::vector<std::string>{"5.tdoc", "9.tdoc", "8.tdoc", "7.tdoc", "6.tdoc",
                                                         "4.tdoc", "3.tdoc", "2.tdoc"}));
    EXPECT_FALSE(recent.add(nullptr));
    // Lowering the limit trims at once and leaves one place free: a maximum of 4 keeps 3 paths,
    // just as the full list of nine fell to eight above.
    recent.setMaximum(4);
    EXPECT_EQ(recent.getPaths().getCount(), 3);
}

// Storing does not look at the files; restoring does. Both paths are therefore in the stored form,
// and only the one whose file still exists comes back.
TEST(GRecentDocumentPathsTest, RestoreDropsFilesThatAreGone)
{
    FileTestFolder folder;
    const std::string kept = folder.write("kept.tdoc", "x");
    const std::string gone = folder.write("gone.tdoc", "x");
    GRecentDocumentPaths recent;
    addPath(recent, kept);
    addPath(recent, gone);
    auto* stored = new FAttributes;
    EXPECT_TRUE(recent.storeAttributes(*stored));
    EXPECT_EQ(stored->countList("Paths"), 2);
    // Deleted after storing, so that the stored form still names it and the check has to happen in
    // restoreAttributes.
    std::remove(gone.c_str());

    GRecentDocumentPaths restored;
    // An entry from before the restore: its absence from the result shows that restoring replaces
    // the list instead of adding to it.
    addPath(restored, "/somewhere/else.tdoc");
    EXPECT_TRUE(restored.restoreAttributes(*stored));
    EXPECT_EQ(namesOf(restored), std::vector<std::string>{"kept.tdoc"});
    stored->release();
}

// The older binary settings hold the list as an archive of objects: only
// paths of files that exist come back, no more than the list keeps.
TEST(GRecentDocumentPathsTest, TheBinaryFormKeepsOnlyPathsOfFilesThatExistUpToTheMaximum)
{
    FileTestFolder folder;
    FMemoryStream bytes;
    {
        CmLinkedList list;
        // The list owns what is added below, so the string and the paths made with new go when the
        // block ends, before the bytes are read back.
        list.setOwnership(CmContainer::kOwned);
        // An element of another class, placed first: the reader has to skip it by its kind, and it
        // must not use up one of the nine places.
        list.add(new CmString("not a path"));
        for (int i = 0; i < 12; ++i)
            list.add(new FNPath(folder.write(std::to_string(i) + ".tdoc", "x").c_str(), FPath::kFile));
        // file() only names a place in the folder here, nothing is written to it, so this path
        // fails the check for an existing file.
        list.add(new FNPath(folder.file("gone.tdoc").c_str(), FPath::kFile));
        FNewArchive out(&bytes, true);
        ASSERT_TRUE(list.writeArchive(out));
    }
    bytes.rewind();
    GRecentDocumentPaths recent;
    FNewArchive in(&bytes, false);
    EXPECT_TRUE(recent.readArchive(in));
    // Reading keeps the stored order, unlike add(), which puts each new path in front. Twelve
    // files exist, and the first nine of them, 0 to 8, fill the list.
    EXPECT_EQ(namesOf(recent), (std::vector<std::string>{"0.tdoc", "1.tdoc", "2.tdoc", "3.tdoc", "4.tdoc", "5.tdoc",
                                                         "6.tdoc", "7.tdoc", "8.tdoc"}));

    // A list stored as not owning its elements: the paths are kept alive
    // all the same once the archive is gone.
    bytes.getData()[0] = CmContainer::kNotOwned;
    bytes.rewind();
    GRecentDocumentPaths unowned;
    {
        // This archive ends with the block, before the names are compared, so a path that lived
        // only as long as the archive would show up here.
        FNewArchive again(&bytes, false);
        EXPECT_TRUE(unowned.readArchive(again));
    }
    EXPECT_EQ(namesOf(unowned), namesOf(recent));

    // An archive cut short: what came before the cut is sifted the same way.
    FMemoryStream cut;
    cut.writeRaw(bytes.getData(), bytes.getSize() / 2);
    cut.rewind();
    GRecentDocumentPaths partial;
    FNewArchive shortIn(&cut, false);
    // The read reports failure yet may leave paths behind. How many come before the cut is not
    // fixed, so the loop checks only their kind and may run zero times.
    EXPECT_FALSE(partial.readArchive(shortIn));
    for (int32 i = 0; i < partial.getPaths().getCount(); ++i)
        EXPECT_TRUE(partial.getPaths().at(i)->isA("FNPath")) << i;
}

// An application that records what its recent-documents items open.
class RecentApplication : public GApplication
{
public:
    RecentApplication() : GApplication(1, "Recent", false) {}
    // Only notes the file name, or "-" for a null path. With nullptr returned no document is made,
    // so the menu tests need no real files.
    GDocument* openDocumentFile(FPath* path, bool) override
    {
        opened.push_back(path ? path->getName().text() : "-");
        return nullptr;
    }
    std::vector<std::string> opened;
};

// The recent list is one object shared by the whole process. It is emptied before and after each
// test, so that paths added in one test do not number the menus of the next.
class RecentMenusTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        GRecentDocumentPaths::instance()->getPaths().removeAll();
    }
    void TearDown() override
    {
        GRecentDocumentPaths::instance()->getPaths().removeAll();
        DialogFixture::TearDown();
    }
};

// The menu is made while the list is empty and follows it from then on: each addRecentDocument
// rebuilds the items without the test asking for it.
TEST_F(RecentMenusTest, MenusNumberTheirItemsWithMnemonics)
{
    RecentApplication application;
    UMenu* menu = application.createRecentMenu("Open Recent");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getItemCount(), 0);
    EXPECT_FALSE(menu->isEnabled());

    for (const char* name : {"/a/one.tdoc", "/b/two.tdoc", "/c/three.tdoc"}) {
        FNPath path(name, FPath::kFile);
        application.addRecentDocument(&path);
    }
    ASSERT_EQ(menu->getItemCount(), 3);
    // Titles and mnemonics count from 1, tags from 0. The item with tag 1 is thus "2 two.tdoc"
    // with mnemonic '2', which is the one chosen below.
    const char* titles[] = {"1 three.tdoc", "2 two.tdoc", "3 one.tdoc"};
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_STREQ(menu->getItem(i)->getTitle(), titles[i]);
        EXPECT_EQ(menu->getItem(i)->getMnemonic(), '1' + i);
        EXPECT_EQ(menu->getItem(i)->getTag(), i);
    }
    EXPECT_TRUE(menu->isEnabled());

    // Choosing an item opens its path through the application.
    FMessage select("MenuSelect");
    select.setIntAttr("Tag", 1);
    // The list itself is the target of its items: it turns the tag into a path and hands that to
    // the application.
    EXPECT_EQ(GRecentDocumentPaths::instance()->notify(&select), 1);
    FMessage canSelect("MenuCanSelect");
    // Asking whether an item can be chosen is answered with 1 but opens nothing, so "two.tdoc" is
    // recorded once only.
    EXPECT_EQ(GRecentDocumentPaths::instance()->notify(&canSelect), 1);
    EXPECT_EQ(application.opened, std::vector<std::string>{"two.tdoc"});

    menu->release();  // it leaves the application's menus
    FNPath path("/d/four.tdoc", FPath::kFile);
    // Adding a path updates the menus the application still knows. There is nothing to compare
    // here: the call must simply not reach the released menu.
    application.addRecentDocument(&path);
}

TEST_F(RecentMenusTest, InKindZeroTheMenuStandsAboveQuit)
{
    // The fixture's controller is replaced by one of kind 0 before the application is made, since
    // the placing of the menu in the File menu is tested for that kind.
    controller->release();
    controller = new UController(0);
    RecentApplication application;
    UMenuBar* bar = application.createMenuBar();
    UMenu* file = application.getFileMenu();
    ASSERT_NE(file, nullptr);
    UMenu* menu = application.createRecentMenu("Open Recent");
    const int32 count = file->getItemCount();
    // The items are counted from the end, because the default ones come first. Fewer than four
    // would make count - 4 negative, so the test stops here.
    ASSERT_GE(count, 4);
    // ... separator, the sub-menu, separator, Quit.
    EXPECT_TRUE(file->getItem(count - 4)->isSeparator());
    EXPECT_EQ(file->getItem(count - 3), menu);
    EXPECT_TRUE(file->getItem(count - 2)->isSeparator());
    EXPECT_EQ(file->getItem(count - 1)->getTag(), UApplication::kQuitTag);
    EXPECT_NE(menu->getItemFlags() & UMenuItem::kNoCondense, 0u);
    menu->release();
    bar->release();
}

// ---- the open-document options dialog ----

class OpenOptionsTest : public RecentMenusTest
{
protected:
    // Adds to the list directly, not through an application, so it can be called before or without
    // any menu.
    void addRecent(const char* posix)
    {
        FNPath path(posix, FPath::kFile);
        GRecentDocumentPaths::instance()->add(&path);
    }
    // A tag without a button gives an empty title, so a missing button fails the comparison
    // instead of ending the test program.
    static std::string buttonTitle(GOpenDocumentOptions& dialog, int32 tag)
    {
        UTextButton* button = dialog.getButton(tag);
        return button ? button->getTitle() : "";
    }
};

// With nothing to select, the button for the selection is disabled and the default moves on to the
// new project. isShowing() follows the life of the dialog, from its construction to its release.
TEST_F(OpenOptionsTest, AnEmptyListOffersANewProject)
{
    RecentApplication application;
    auto* dialog = new GOpenDocumentOptions;
    EXPECT_TRUE(GOpenDocumentOptions::isShowing());
    FString title;
    dialog->getTitle(title);
    EXPECT_STREQ(title.text(), "Recent Open Document Options");
    EXPECT_FALSE(dialog->getButton(GOpenDocumentOptions::kOpenSelectionTag)->isEnabled());
    EXPECT_EQ(dialog->getDefaultButton(), dialog->getButton(GOpenDocumentOptions::kNewProjectTag));
    EXPECT_EQ(buttonTitle(*dialog, GOpenDocumentOptions::kLeaveTag), "Quit");  // kind 1
    EXPECT_EQ(dialog->getList()->getStringCount(), 0);
    dialog->release();
    EXPECT_FALSE(GOpenDocumentOptions::isShowing());
    // The dialog posts its messages to the application, and nothing here processes them. They are
    // taken out of the queue before the application, a local, goes.
    FMessenger::instance()->removePending(&application);
}

// The frames are worked out from a dialog of 400 by 200. With m = 10, s = 20 and w = 100 the list
// ends at 280, the buttons span 290 to 390 with tops at 10, 40 and 70, and the last one stands at
// 170 to 190.
TEST_F(OpenOptionsTest, SizesFollowTheSchemeAndTheNames)
{
    RecentApplication application;
    addRecent("/a/song.tdoc");
    addRecent("/b/other.tdoc");
    {
        GOpenDocumentOptions dialog;
        const int32 m = scheme->getMetric(UScheme::kMargin);
        const int32 s = scheme->getMetric(UScheme::kButtonHeight);
        const int32 h = scheme->getMetric(UScheme::kListRowHeight);
        const int32 w = dialog.getButtonWidth();
        EXPECT_GE(w, scheme->getMetric(UScheme::kButtonWidth));
        EXPECT_FALSE(dialog.showsFullPaths());
        EXPECT_EQ(dialog.getList()->getString(0), FString("other.tdoc"));
        const URect list = dialog.getList()->getFrame();
        EXPECT_EQ(list.left, m);
        EXPECT_EQ(list.top, m);
        EXPECT_EQ(list.right, 400 - 2 * m - w);
        EXPECT_LE(list.bottom, 200 - 2 * m - s);  // the list may keep to whole rows
        EXPECT_EQ(dialog.getButton(GOpenDocumentOptions::kOpenSelectionTag)->getFrame(),
                  URect(400 - w - m, m, 400 - m, m + s));
        EXPECT_EQ(dialog.getButton(GOpenDocumentOptions::kOpenOtherTag)->getFrame().top, 2 * m + s);
        EXPECT_EQ(dialog.getButton(GOpenDocumentOptions::kNewProjectTag)->getFrame().top, 3 * m + 2 * s);
        EXPECT_EQ(dialog.getButton(GOpenDocumentOptions::kLeaveTag)->getFrame(),
                  URect(400 - m - w, 200 - m - s, 400 - m, 200 - m));
        EXPECT_EQ(dialog.getDefaultButton(), dialog.getButton(GOpenDocumentOptions::kOpenSelectionTag));
        EXPECT_EQ(dialog.getList()->getSelection(), 0);
        URect limits;
        dialog.getSizeLimits(limits);
        // Left and top hold the smallest width and height, right and bottom the largest. With m =
        // 10, s = 20, w = 100 and h = 16 that is 250 by 150 up to 500 by 226.
        EXPECT_EQ(limits, URect(w + 3 * m + 120, 150, 500, 3 * m + 11 * h + s));
    }
    // Two files of the same name cannot be told apart by name alone, so the next dialog shows full
    // paths and may grow to 800 instead of 500.
    addRecent("/c/song.tdoc");  // a second "song.tdoc"
    {
        GOpenDocumentOptions dialog;
        EXPECT_TRUE(dialog.showsFullPaths());
        EXPECT_EQ(dialog.getList()->getString(0), FString("/c/song.tdoc"));
        URect limits;
        dialog.getSizeLimits(limits);
        EXPECT_EQ(limits.right, 800);
    }
    FMessenger::instance()->removePending(&application);
}

// What reaches the application from the dialog.
class StartupRecorder : public RecentApplication
{
public:
    // Notes the type, followed by the file name if the message carries a path. Returning 1 keeps
    // the base class from acting on the choice, so no document is opened.
    int32 notify(FMessage* message) override
    {
        if (message->is("StartupAction")) {
            auto* path = static_cast<FPath*>(message->getObjectAttr("Path"));
            received.push_back(std::to_string(message->getIntAttr("Type")) +
                               (path ? std::string(" ") + path->getName().text() : ""));
            return 1;
        }
        return RecentApplication::notify(message);
    }
    std::vector<std::string> received;
};

// Type 1 with a path is the selected document, 1 without one asks for another, 0 is a new project,
// and 2 tells that the dialog has ended. Leaving posts the end alone.
TEST_F(OpenOptionsTest, ButtonsPostTheChoiceAndTheDialogItsEnd)
{
    StartupRecorder application;
    addRecent("/a/first.tdoc");
    addRecent("/a/second.tdoc");
    const struct
    {
        int32 tag;
        std::vector<std::string> received;
    } cases[] = {
        {GOpenDocumentOptions::kOpenSelectionTag, {"1 second.tdoc", "2"}},
        {GOpenDocumentOptions::kOpenOtherTag, {"1", "2"}},
        {GOpenDocumentOptions::kNewProjectTag, {"0", "2"}},
        {GOpenDocumentOptions::kLeaveTag, {"2"}},
    };
    for (const auto& c : cases) {
        application.received.clear();
        bool snapshot = c.tag == GOpenDocumentOptions::kOpenSelectionTag;
        // The step is set up before the dialog is shown, since showOpenOptions returns only after
        // the dialog has ended and something has to press the button meanwhile.
        onDialogs({[&](UModalDialog* dialog) {
            if (snapshot) {
                drawAll(dialog);
                EXPECT_TRUE(writeWindowSnapshot(dialog, "open-document-options"));
            }
            UModalDialog::pressControl(static_cast<GOpenDocumentOptions*>(dialog)->getButton(c.tag));
        }});
        GApplication::showOpenOptions();
        EXPECT_FALSE(GOpenDocumentOptions::isShowing());
        // The choice and the end are posted, not sent, so the recorder sees them only once the
        // queue is run. The second round picks up what the first may have posted.
        FMessenger::instance()->processMessages();
        FMessenger::instance()->processMessages();
        EXPECT_EQ(application.received, c.received) << c.tag;
    }
}

}  // namespace
