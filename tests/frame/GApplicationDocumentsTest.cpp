// The application base with documents: the File and Edit command answers,
// documents read and written through the simple object archive, Revert,
// the Undo and Redo items, the File menu, and the start-up action.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/GAction.h"
#include "commands/GActionProcessor.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/GApplication.h"
#include "frame/GDocument.h"
#include "frame/GOpenDocumentOptions.h"
#include "frame/GRecentDocumentPaths.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/UFileSelector.h"
#include "io/FFileType.h"
#include "io/FNPath.h"
#include "io/FSimpleArchive.h"
#include "archive/FDefaultPool.h"
#include "io/FStream.h"
#include "io/FileTestFolder.h"

// A document with one number of content; it can refuse its preparation and
// counts its closes.
class GApplicationTestDocument : public GDocument
{
    // clone() is defined below as a member although the class body does not list it, so this macro
    // declares it. A class that uses the macro has to supply that definition.
    CM_REGISTERED_CLASS(GApplicationTestDocument, GDocument)

public:
    // Static because openDocumentFile() makes the document itself and the test holds no instance
    // to set beforehand. The value therefore outlives a test, and SetUp() puts it back to false.
    static inline bool refuse = false;

    // The stream is tested first, so an archive without one gives false instead of a null
    // dereference. A failed readInt32() gives false too.
    bool readArchive(FArchive& archive) override
    {
        return archive.getStream() && archive.getStream()->readInt32(content);
    }
    // Mirrors readArchive(): one 32-bit number and nothing else. Both must keep the same width and
    // order, or the round trip reads back a different number.
    bool writeArchive(FArchive& archive) override
    {
        return archive.getStream() && archive.getStream()->writeInt32(content);
    }
    // A refusal here makes openDocumentFile() return null even though the file itself was read
    // without trouble.
    bool prepare() override { return !refuse; }
    // Only counts and releases nothing, so a test that lets the application close its document
    // still owns it and must release it.
    void close() override { ++closed; }

    int32 content = 0;
    int closed = 0;
};

CM_REGISTER_CLASS(GApplicationTestDocument, GDocument, 0);

CmObject* GApplicationTestDocument::clone() const
{
    // Goes through the copy constructor, so the content and the count of closes are both carried
    // into the copy.
    return new GApplicationTestDocument(*this);
}

// Something that is no document.
class GApplicationTestOther : public CmObject
{
    CM_REGISTERED_CLASS(GApplicationTestOther, CmObject)
};

CM_REGISTER_CLASS(GApplicationTestOther, CmObject, 0);

CmObject* GApplicationTestOther::clone() const
{
    // The class adds no fields, so a newly made object is as good as a copy.
    return new GApplicationTestOther;
}

namespace {

FFileType& testDocumentType()
{
    // A function-local static is made on the first call and then shared by every application in
    // these tests. Its address stays valid, which getDocumentFileType() needs because it hands out
    // a pointer.
    static FFileType type("Test Document", "TDOC", "tdoc", "tdoc");
    return type;
}

// An application with one active document and a record of what it was
// asked to do.
class DocumentApplication : public GApplication
{
public:
    explicit DocumentApplication() : GApplication(1, "Docs", false) {}

    // Returns null on purpose: the command "New" still answers 1, so its answer does not depend on
    // a document coming back.
    GDocument* newDocument(int32) override
    {
        calls.push_back("new");
        return nullptr;
    }
    // Null until a test sets the field, which stands for an application without an open document.
    GDocument* getActiveDocument() override { return active; }
    FFileType* getDocumentFileType() override { return &testDocumentType(); }
    GDocument* openDocumentFile(FPath* path, bool reopen) override
    {
        // Logged before the base class runs, so failed and cancelled opens appear too. A path to
        // song.tdoc with reopen set gives "open song.tdoc reopen"; no path and no reopen gives
        // "open -".
        calls.push_back(std::string("open ") + (path ? path->getName().text() : "-") + (reopen ? " reopen" : ""));
        if (!recordOnly)
            return GApplication::openDocumentFile(path, reopen);
        // With recordOnly set the call ends here as a failed open would: no file is read and no
        // file selector comes up.
        return nullptr;
    }

    // A borrowed pointer: the application neither retains nor releases it through this field, so
    // the test that made the document releases it.
    GDocument* active = nullptr;
    bool recordOnly = false;
    std::vector<std::string> calls;
};

// A processor that shows given actions as the next to undo and redo.
class ShownProcessor : public GActionProcessorBase
{
public:
    GAction* getUndoAction() override { return undoAction; }
    GAction* getRedoAction() override { return redoAction; }
    // Plain pointers without a reference. A test can move one action between the two fields and
    // still release it just once.
    GAction* undoAction = nullptr;
    GAction* redoAction = nullptr;
};

class GApplicationDocumentsTest : public DialogFixture
{
protected:
    // The base fixture comes first. The three things reset afterwards are process-wide, so
    // whatever an earlier test left in them would change the results here.
    void SetUp() override
    {
        DialogFixture::SetUp();
        GApplicationTestDocument::refuse = false;
        GRecentDocumentPaths::instance()->getPaths().removeAll();
        UFileSelector::clearScript();
    }
    // Runs in the reverse order of SetUp(): own state first, the base fixture last.
    void TearDown() override
    {
        UFileSelector::clearScript();
        GRecentDocumentPaths::instance()->getPaths().removeAll();
        DialogFixture::TearDown();
    }

    // Sends one command through notify() and returns its answer. The kind "CanInterpret" only asks
    // whether the command is available, while "Interpret" carries it out.
    static int32 ask(GApplication& application, const char* kind, const char* category, const char* name)
    {
        FMessage message(kind);
        auto* action = new GAction(category, name);
        // Neither this helper nor its callers release the action; its reference is left to the
        // message, which lives until notify() has returned.
        message.setObjectAttr("Action", action, 1);
        return application.notify(&message);
    }

    // A saved document file with the content.
    std::string saveDocument(DocumentApplication& application, int32 content, const char* name = "song.tdoc")
    {
        // The document exists only for this one save. Tests that read the file later get their
        // content from disk and not from an object still in memory.
        auto* document = new GApplicationTestDocument;
        document->content = content;
        FNPath path(folder.file(name).c_str(), FPath::kFile);
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns a string.
        EXPECT_TRUE(application.saveDocument(document, &path));
        document->release();
        return folder.file(name);
    }

    // Google Test builds a new fixture object for each test, so each gets its own folder object.
    // The count of files in the round-trip test relies on finding nothing else there.
    FileTestFolder folder;
};

TEST_F(GApplicationDocumentsTest, CommandAnswersFollowTheActiveDocument)
{
    DocumentApplication application;
    auto* document = new GApplicationTestDocument;
    // The answers have three values: 1 means the command can be carried out now, -1 means it is
    // the application's command but not available at the moment, and 0 means it is not its
    // command. "Cut" and the category "Other" therefore stay at 0 whatever the document's state.
    const struct
    {
        const char* category;
        const char* name;
        int32 withoutDocument;
        int32 unsaved;      // a modified document without a path
        int32 savedOnDisk;  // an unmodified document with a path
    } cases[] = {
        {"File", "New", 1, 1, 1},
        {"File", "Open", 1, 1, 1},
        {"File", "Close", -1, -1, -1},  // no document window
        {"File", "Save", -1, 1, -1},
        {"File", "Save New Version", -1, 1, -1},
        {"File", "Save As", -1, 1, 1},
        {"File", "Revert", -1, -1, 1},
        {"File", "Preferences", 1, 1, 1},
        {"File", "Key Commands", 1, 1, 1},
        {"File", "Quit", 1, 1, 1},
        {"Edit", "Undo", 1, 1, 1},
        {"Edit", "Redo", 1, 1, 1},
        {"Edit", "Cut", 0, 0, 0},
        {"Other", "New", 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ask(application, "CanInterpret", c.category, c.name), c.withoutDocument) << c.name;
    application.active = document;
    // A changed document without a path can be saved but not reverted, since there is no file to
    // go back to.
    document->setModified(1);
    for (const auto& c : cases)
        EXPECT_EQ(ask(application, "CanInterpret", c.category, c.name), c.unsaved) << c.name;
    // Nothing is saved under this name. A path on an unmodified document is enough for "Revert" to
    // answer 1 and "Save" to answer -1.
    FNPath path(folder.file("a.tdoc").c_str(), FPath::kFile);
    document->setPath(&path);
    document->setModified(0);
    for (const auto& c : cases)
        EXPECT_EQ(ask(application, "CanInterpret", c.category, c.name), c.savedOnDisk) << c.name;
    EXPECT_TRUE(application.calls.empty());  // asking does nothing

    // A message without the "Action" attribute must be answered with 0 and not fail on the missing
    // action.
    FMessage noAction("Interpret");
    EXPECT_EQ(application.notify(&noAction), 0);
    document->release();
}

TEST_F(GApplicationDocumentsTest, InterpretActsAndAnswers)
{
    DocumentApplication application;
    EXPECT_EQ(ask(application, "Interpret", "File", "New"), 1);
    // Has to be set before the command, because the selector takes its answer while notify() is
    // still running. The cancelled selection yields no document, hence -1.
    UFileSelector::scriptCancel();
    EXPECT_EQ(ask(application, "Interpret", "File", "Open"), -1);
    EXPECT_EQ(application.calls, (std::vector<std::string>{"new", "open -"}));
    // Nothing to undo: still done.
    EXPECT_EQ(ask(application, "Interpret", "Edit", "Undo"), 1);
    EXPECT_EQ(ask(application, "Interpret", "Edit", "Redo"), 1);
}

TEST_F(GApplicationDocumentsTest, DocumentsRoundTripThroughTheArchive)
{
    DocumentApplication application;
    const std::string file = saveDocument(application, 4711);
    // Replaced whole: nothing but the document is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    EXPECT_EQ(GRecentDocumentPaths::instance()->getPaths().getCount(), 0);  // saved under a given path

    FNPath path(file.c_str(), FPath::kFile);
    GDocument* read = application.openDocumentFile(&path, false);
    ASSERT_NE(read, nullptr);
    // Fatal, because the static_casts below are only valid if the object read is of this class.
    ASSERT_TRUE(read->isKindOf("GApplicationTestDocument"));
    EXPECT_EQ(static_cast<GApplicationTestDocument*>(read)->content, 4711);
    ASSERT_NE(read->getPath(), nullptr);
    EXPECT_STREQ(read->getPath()->getName().text(), "song.tdoc");
    EXPECT_FALSE(read->needsSaving());
    // Opening puts the path in the recent list, whereas the save under a given path left it empty.
    ASSERT_EQ(GRecentDocumentPaths::instance()->getPaths().getCount(), 1);

    // Saving to its own path updates the file and the recent list.
    static_cast<GApplicationTestDocument*>(read)->content = 5;
    // Marked as changed first, so that needsSaving() turning false afterwards can only come from
    // the save.
    read->setModified(1);
    // A null path means the document's own path, which it received when it was opened.
    EXPECT_TRUE(application.saveDocument(read, nullptr));
    EXPECT_FALSE(read->needsSaving());
    // Released before the file is opened again, so the 5 checked below has to come from disk.
    read->release();
    GDocument* again = application.openDocumentFile(&path, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(static_cast<GApplicationTestDocument*>(again)->content, 5);
    again->release();
}

TEST_F(GApplicationDocumentsTest, OpeningFailsForForeignOrRefusedContent)
{
    DocumentApplication application;
    FNPath missing(folder.file("missing.tdoc").c_str(), FPath::kFile);
    EXPECT_EQ(application.openDocumentFile(&missing, false), nullptr);

    // The file exists but holds plain text, so here the reading fails and not the opening of the
    // stream.
    const std::string garbage = folder.write("garbage.tdoc", "not an archive at all");
    FNPath garbagePath(garbage.c_str(), FPath::kFile);
    EXPECT_EQ(application.openDocumentFile(&garbagePath, false), nullptr);

    {
        // An object of another class.
        FNPath otherPath(folder.file("other.tdoc").c_str(), FPath::kFile);
        auto* other = new GApplicationTestOther;
        // Written by hand because saveDocument() takes only documents, and this object is none.
        FStream* stream = FileTestFolder::openStdio(folder.file("other.tdoc"), "wb");
        ASSERT_NE(stream, nullptr);
        {
            // The inner block ends the archive's life before the stream it writes to is released.
            FSimpleArchive archive(stream, true);
            EXPECT_TRUE(archive.writeObject(other, false));
        }
        stream->release();
        other->release();
        // The archive is well formed and its object can be read, but it is no GDocument, so the
        // open has to give null.
        EXPECT_EQ(application.openDocumentFile(&otherPath, false), nullptr);
    }

    const std::string file = saveDocument(application, 1);
    // Set only after the save, so the file is good and the refusal comes from prepare() of the
    // document just read.
    GApplicationTestDocument::refuse = true;
    FNPath path(file.c_str(), FPath::kFile);
    EXPECT_EQ(application.openDocumentFile(&path, false), nullptr);
    // None of the failed opens above may leave its path in the recent list.
    EXPECT_EQ(GRecentDocumentPaths::instance()->getPaths().getCount(), 0);

    // Saving without any path.
    auto* pathless = new GApplicationTestDocument;
    // With neither an argument nor a path of its own the save gives false.
    EXPECT_FALSE(application.saveDocument(pathless, nullptr));
    pathless->release();
}

TEST_F(GApplicationDocumentsTest, RevertReadsTheFileAgainWhenConfirmed)
{
    DocumentApplication application;
    const std::string file = saveDocument(application, 7);
    auto* document = new GApplicationTestDocument;
    FNPath path(file.c_str(), FPath::kFile);
    document->setPath(&path);
    application.active = document;

    // The scripted number is the button's position in the alert: 1 reverts, 2 cancels.
    UAlert::scriptAnswer(2);  // Cancel
    EXPECT_EQ(ask(application, "Interpret", "File", "Revert"), -1);
    EXPECT_STREQ(UAlert::getLastMessage(), "Revert to the previously saved version?");
    EXPECT_EQ(document->closed, 0);
    EXPECT_TRUE(application.calls.empty());

    UAlert::scriptAnswer(1);  // Revert
    // The answer is -1 as it was after the cancel, so only the recorded calls and the count of
    // closes tell the two outcomes apart.
    EXPECT_EQ(ask(application, "Interpret", "File", "Revert"), -1);
    EXPECT_EQ(application.calls, std::vector<std::string>{"open song.tdoc reopen"});
    // The document that was open is closed exactly once when its file is read again.
    EXPECT_EQ(document->closed, 1);
    document->release();
}

TEST_F(GApplicationDocumentsTest, SaveAsAsksForAPathAndKeepsTheOldOneWhenCancelled)
{
    DocumentApplication application;
    auto* document = new GApplicationTestDocument;
    document->content = 3;
    application.active = document;
    UFileSelector::scriptCancel();
    EXPECT_EQ(ask(application, "Interpret", "File", "Save As"), -1);
    // A cancelled selector must leave the path as it was, here still null.
    EXPECT_EQ(document->getPath(), nullptr);

    const std::string file = folder.file("chosen.tdoc");
    UFileSelector::scriptAnswer({file.c_str()});
    EXPECT_EQ(ask(application, "Interpret", "File", "Save As"), 1);
    ASSERT_NE(document->getPath(), nullptr);
    EXPECT_STREQ(document->getPath()->getName().text(), "chosen.tdoc");
    EXPECT_TRUE(std::filesystem::exists(file));
    // The selector carries the command's own title, which shows that it was opened by "Save As"
    // and not by a plain open.
    EXPECT_STREQ(UFileSelector::getLastTitle().text(), "Save As");
    document->release();
}

TEST_F(GApplicationDocumentsTest, UndoAndRedoItemsShowTheProcessorsActions)
{
    DocumentApplication application;
    // The bar comes first: the Edit menu searched below is filled by the time createMenuBar()
    // returns.
    UMenuBar* bar = application.createMenuBar();
    ASSERT_NE(bar, nullptr);
    // Found by tag, since the titles of these two items are what the test changes.
    UMenuItem* undo = application.getEditMenu()->findItemByTag(8);
    UMenuItem* redo = application.getEditMenu()->findItemByTag(9);
    ASSERT_TRUE(undo && redo);

    auto* processor = new ShownProcessor;
    auto* action = new GAction("Edit", "Move");
    // The item shows this description after the command's word, so "Undo" becomes "Undo Move
    // Note"; the action's name "Move" is not used.
    action->setDescription("Move Note");
    processor->undoAction = action;
    GApplication::updateEditMenu(bar, processor);
    EXPECT_STREQ(undo->getTitle(), "Undo Move Note");
    EXPECT_TRUE(undo->isEnabled());
    // Without an action the item shows its bare word and is disabled.
    EXPECT_STREQ(redo->getTitle(), "Redo");
    EXPECT_FALSE(redo->isEnabled());

    // Swapping the sides also shows that the earlier suffix is removed: "Undo Move Note" has to go
    // back to "Undo".
    processor->undoAction = nullptr;
    processor->redoAction = action;
    GApplication::updateEditMenu(bar, processor);
    EXPECT_STREQ(undo->getTitle(), "Undo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_STREQ(redo->getTitle(), "Redo Move Note");
    EXPECT_TRUE(redo->isEnabled());

    processor->undoAction = action;
    // Both sides have an action at this point, so the lock alone is what disables the two items.
    processor->setLocked(true);
    GApplication::updateEditMenu(bar, processor);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    processor->setLocked(false);
    // The application lives on the stack. Messages still queued for it are dropped here, or the
    // messenger could later deliver them to an object that is gone.
    FMessenger::instance()->removePending(&application);

    action->release();
    processor->release();
    bar->release();
}

TEST_F(GApplicationDocumentsTest, TheFileMenuReadsInItsOrder)
{
    DocumentApplication application;
    UMenuBar* bar = application.createMenuBar();
    UMenu* file = application.getFileMenu();
    ASSERT_NE(file, nullptr);
    std::vector<std::string> titles;
    for (int32 i = 0; i < file->getItemCount(); ++i)
        titles.push_back(file->getItem(i)->isSeparator() ? "-" : file->getItem(i)->getTitle());
    // Fatal, because the loop below indexes titles by the 12 expected entries. Further items at
    // the end of the menu are allowed.
    ASSERT_GE(titles.size(), 12u);
    // Each comparison stops at the first dot of the expected text: "Open..." is compared by the
    // four letters "Open". "Close" has no dot, so find() gives npos and the length of the real
    // title is used.
    const std::vector<std::string> expected{"New",           "Open...",         "Close", "-",
                                            "Save",          "Save As...",      "Revert", "-",
                                            "Preferences...", "Key Commands...", "-",     "Quit"};
    // The default titles may carry an ellipsis or not: compare their starts.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(titles[i].substr(0, std::min(titles[i].size(), expected[i].find('.'))),
                  expected[i].substr(0, std::min(titles[i].size(), expected[i].find('.'))))
            << i << " " << titles[i];
    // Items also have a fixed name apart from their title, by which they can be found.
    EXPECT_STREQ(file->findItemByTag(UApplication::kQuitTag)->getName(), "quit item");
    EXPECT_NE(file->findItemByName("preferences item"), nullptr);
    bar->release();
}

TEST_F(GApplicationDocumentsTest, StartupActionsByKindAndCommandKey)
{
    // The saving application exists only inside this lambda and is gone before the cases below
    // make theirs.
    const std::string file = [&] {
        DocumentApplication saver;
        return saveDocument(saver, 1, "last.tdoc");
    }();
    FNPath last(file.c_str(), FPath::kFile);
    // Added by hand, because saving under a given path does not enter it in the recent list that
    // "Open Last Project" reads.
    GRecentDocumentPaths::instance()->add(&last);

    // kind 1: the stored value plus one.
    const struct
    {
        int32 stored;
        std::vector<std::string> calls;
        int dialogs;
    } cases[] = {
        {0, {"open last.tdoc"}, 0},  // "Open Last Project"
        {1, {"open - reopen"}, 0},   // "Open 'Default' Template"
        {2, {"open -"}, 0},          // "Show Open Dialog"
        {3, {"new"}, 0},             // "Show Template Dialog"
        {4, {}, 1},                  // "Show Open Options Dialog"
    };
    for (const auto& c : cases) {
        DocumentApplication application;
        // Keeps the opens from reading a file or showing a selector; only the requests are
        // compared.
        application.recordOnly = true;
        application.setStartupAction(c.stored);
        // startup() reads the settings group again, so the value has to be in the pool as well as
        // in the application.
        FDefaultPool::instance()->setInt("GApplication", "Startup Action", c.stored);
        int dialogs = 0;
        // Closing the dialog from the hook lets the modal call return; startup() would otherwise
        // wait for a user.
        onDialogs({[&](UModalDialog* dialog) {
            ++dialogs;
            dialog->close();
        }});
        application.startup();
        EXPECT_EQ(application.calls, c.calls) << c.stored;
        EXPECT_EQ(dialogs, c.dialogs) << c.stored;
        FMessenger::instance()->removePending(&application);
    }
    // The second argument is the kind and is added to the stored value: 0 stays 0, "do nothing",
    // in kind 0 and becomes 1, "open last project", in kind 1.
    EXPECT_EQ(GApplication::effectiveStartupAction(0, 0), GApplication::kDoNothing);
    EXPECT_EQ(GApplication::effectiveStartupAction(0, 1), GApplication::kOpenLastProject);

    // With Command held the options dialog comes instead.
    {
        DocumentApplication application;
        application.recordOnly = true;
        // On its own this value would open last.tdoc, so the empty call list below shows that the
        // key replaced the action.
        FDefaultPool::instance()->setInt("GApplication", "Startup Action", 0);
        int dialogs = 0;
        onDialogs({[&](UModalDialog* dialog) {
            ++dialogs;
            dialog->close();
        }});
        tp::HeadlessWindowing::setPointer(tp::ShortPoint{10, 10}, 0, tp::cmdKey);
        application.startup();
        // The modifier state is shared by the whole process; left set, it would bring up the
        // options dialog in later starts too.
        tp::HeadlessWindowing::setPointer(tp::ShortPoint{10, 10}, 0, 0);
        EXPECT_TRUE(application.calls.empty());
        EXPECT_EQ(dialogs, 1);
        FMessenger::instance()->removePending(&application);
    }
    // With a document open nothing happens.
    {
        DocumentApplication application;
        application.recordOnly = true;
        auto* open = new GApplicationTestDocument;
        application.addDocument(open);
        int dialogs = 0;
        onDialogs({[&](UModalDialog* dialog) {
            ++dialogs;
            dialog->close();
        }});
        application.startup();
        EXPECT_TRUE(application.calls.empty());
        EXPECT_EQ(dialogs, 0);
        // Taken out of the application before the release, so the application does not keep a
        // document that is gone.
        application.removeDocument(open);
        open->release();
    }
    FDefaultPool::instance()->setInt("GApplication", "Startup Action", 0);
}

TEST_F(GApplicationDocumentsTest, StartupActionMessages)
{
    DocumentApplication application;
    application.recordOnly = true;
    FMessage newProject("StartupAction");
    // "Type" 0 asks for a new document and "Type" 1 for an open, which uses "Path" if the message
    // has one.
    newProject.setIntAttr("Type", 0);
    EXPECT_EQ(application.notify(&newProject), 1);

    FMessage open("StartupAction");
    open.setIntAttr("Type", 1);
    // No such file has to exist, since recordOnly stops the open after the path's name is logged.
    open.setObjectAttr("Path", new FNPath("/songs/x.tdoc", FPath::kFile), 1);
    EXPECT_EQ(application.notify(&open), 1);
    FMessage other("StartupAction");
    other.setIntAttr("Type", 1);
    // Without the "Path" attribute the open gets a null path and is logged as "open -".
    EXPECT_EQ(application.notify(&other), 1);
    EXPECT_EQ(application.calls, (std::vector<std::string>{"new", "open x.tdoc", "open -"}));

    // Each open posts "Type" 2, which in kind 1 without documents shows the
    // options dialog again; once a document is open it does nothing.
    auto* document = new GApplicationTestDocument;
    int dialogs = 0;
    onDialogs({[&](UModalDialog* dialog) {
        ++dialogs;
        // Adding the document while the first dialog is up is what makes the second posted message
        // do nothing.
        application.addDocument(document);
        dialog->close();
    }});
    // Two opens were sent above, so two messages wait. The count of one dialog holds only after
    // both have been delivered.
    FMessenger::instance()->processMessages();
    FMessenger::instance()->processMessages();
    EXPECT_EQ(dialogs, 1);
    FMessenger::instance()->removePending(&application);
    application.removeDocument(document);
    document->release();
}

TEST_F(GApplicationDocumentsTest, TheDefaultProcessorServesUntilAnotherIsSet)
{
    DocumentApplication application;
    // Borrowed from the application: the test compares this pointer but never releases it.
    GActionProcessorBase* fallback = application.getDefaultActionProcessor();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(application.getActionProcessor(), fallback);
    EXPECT_EQ(GActionProcessorBase::getDefaultProcessor(), fallback);

    auto* own = new GActionProcessor;
    // No processor has been set explicitly yet, so the new default is in use at once.
    application.setDefaultActionProcessor(own);
    EXPECT_EQ(application.getActionProcessor(), own);
    auto* other = new GActionProcessor;
    // An explicitly set processor goes before the default; setting null drops it and the default
    // serves again.
    application.setActionProcessor(other);
    EXPECT_EQ(application.getActionProcessor(), other);
    application.setActionProcessor(nullptr);
    EXPECT_EQ(application.getActionProcessor(), own);
    // Removing the default brings back the very first processor, so the application must keep that
    // one while another takes its place.
    application.setDefaultActionProcessor(nullptr);
    EXPECT_EQ(application.getActionProcessor(), fallback);
    FMessenger::instance()->removePending(&application);
    // Both setters were given null before this, so the application no longer uses either processor
    // when the test drops its references.
    other->release();
    own->release();
}

}  // namespace
