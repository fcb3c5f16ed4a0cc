// The controller's platform start-up on fixture bundles, the folders it
// keeps and finds, the Info.plist reader, the services offered to
// components by identifier, and the Apple events' handlers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ControllerTestSupport.h"
#include "core/FHostClasses.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "core/IMemoryAllocator.h"
#include "core/IMessage.h"
#include "core/IMessenger.h"
#include "frame/IPlatform.h"
#include "frame/UBundleInfo.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/dialogs/UFileSelector.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/system/StandardFolders.h"
#include "platform/window/AppleEvents.h"

using namespace controllertest;

namespace {

std::string fixture(const std::string& relative)
{
    return std::string(TW_TEST_DATA_DIR) + "/" + relative;
}

// The text is copied into a std::string because the FString it comes from ends with this function.
std::string fullPath(FNPath& path)
{
    FString text;
    path.getFullPath(text);
    return text.text();
}

TEST(UBundleInfo, ReadsTheTopDictionarysNameAndVersion)
{
    // A well-formed plist that names nothing still reads as true with empty strings. A different
    // root, a text that is cut short and an empty one make parse answer false.
    struct Case
    {
        const char* what;
        std::string text;
        bool read;
        const char* name;
        const char* version;
    };
    const auto plist = [](const std::string& body) { return "<plist version=\"1.0\"><dict>" + body + "</dict></plist>"; };
    const Case cases[] = {
        {"both", plist("<key>CFBundleName</key><string>Tone</string><key>CFBundleVersion</key><string>3</string>"),
         true, "Tone", "3"},
        {"entities", plist("<key>CFBundleName</key><string>A &amp; B</string>"), true, "A & B", ""},
        {"a key without a string", plist("<key>CFBundleName</key><key>CFBundleVersion</key><string>4</string>"), true,
         "", "4"},
        {"nested names do not count",
         plist("<key>Types</key><array><dict><key>CFBundleName</key><string>Inner</string></dict></array>"), true, "",
         ""},
        {"another root", "<dict><key>CFBundleName</key><string>X</string></dict>", false, "", ""},
        {"cut short", "<plist><dict><key>CFBundleName</key><string>X", false, "", ""},
        {"empty", "", false, "", ""},
    };
    for (const Case& c : cases) {
        // A fresh object for each case keeps one case's name or version from passing for the next
        // one's.
        UBundleInfo info;
        EXPECT_EQ(c.read, info.parse(c.text.data(), int32(c.text.size()))) << c.what;
        // The strings are checked after a failed parse too. In the case with another root the name
        // X is complete in the text, yet it must stay empty.
        EXPECT_STREQ(c.name, info.getName().text()) << c.what;
        EXPECT_STREQ(c.version, info.getVersion().text()) << c.what;
    }
}

class UControllerPlatform : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tp::HeadlessWindowing::reset();
        ASSERT_TRUE(folder.isValid());
        // Folder lookups follow these variables, so pointing them into the test folder keeps the
        // user's own configuration and home out of the results.
        environment.set("XDG_CONFIG_HOME", (folder.path() / "config").string());
        environment.set("HOME", (folder.path() / "home").string());
        std::filesystem::create_directories(folder.path() / "home");
    }
    void TearDown() override { tp::HeadlessWindowing::reset(); }
    // Call this before making the controller, as each new controller takes its name and folders
    // from the bundle set at that moment.
    void useBundle(const std::string& name)
    {
        environment.set(tw::platform::kContentsFolderVariable, fixture("bundles/" + name + "/Contents"));
    }

    // Members are destroyed in reverse order, so the environment goes before the folder its
    // variables point into.
    FileTestFolder folder;
    EnvironmentScope environment;
};

TEST_F(UControllerPlatform, TheBundleNamesTheApplication)
{
    struct Case
    {
        const char* bundle;
        const char* name;
        const char* version;
    };
    const Case cases[] = {
        {"ToneWright.app", "ToneWright", "1.2.3"},  // from Info.plist
        {"Plain.app", "Plain.app", ""},             // no Info.plist: the bundle's folder
        {"Damaged.app", "Damaged.app", ""},         // a broken one is passed over
    };
    // Name, version and quit state are read through static functions, so they could carry over
    // from one controller to the next. Plain.app following ToneWright.app proves they do not: its
    // version must be empty, not 1.2.3.
    for (const Case& c : cases) {
        useBundle(c.bundle);
        auto* controller = new UController;
        EXPECT_FALSE(UController::isQuitRequested()) << c.bundle;
        EXPECT_STREQ(c.name, UController::getApplicationName().text()) << c.bundle;
        EXPECT_STREQ(c.version, UController::getBundleVersion().text()) << c.bundle;
        EXPECT_EQ(fixture("bundles/") + c.bundle + "/Contents/", fullPath(UController::getContentsFolder()));
        FNPath bundle(UController::getBundleFolder());
        // The variable gives the Contents folder alone; the bundle's folder is derived from it as
        // the parent, with a closing slash.
        EXPECT_EQ(fixture("bundles/") + c.bundle + "/", fullPath(bundle));
        EXPECT_GE(UController::getBundleResourceMap(), 1);
        controller->release();
    }
}

TEST_F(UControllerPlatform, FoldersByNumber)
{
    useBundle("ToneWright.app");
    std::ofstream(folder.path() / "config" / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n";
    std::filesystem::create_directories(folder.path() / "config");
    std::ofstream(folder.path() / "config" / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n";
    auto* controller = new UController;
    const std::string home = (folder.path() / "home").string();
    struct Case
    {
        int32 number;
        std::string path;  // empty: none
    };
    // Number 4 ends in the name from Info.plist. Number 6 follows the user-dirs entry: $HOME/Tunes
    // becomes the test home plus /Tunes/. Numbers 7 to 9 have no entry and fall back to the usual
    // names under home, while 0 and 10 lie outside the range and give null.
    const Case cases[] = {
        {0, ""},
        {1, fixture("bundles/ToneWright.app/Contents/")},
        {4, (folder.path() / "config" / "ToneWright").string() + "/"},
        {5, home + "/"},
        {6, home + "/Tunes/"},
        {7, home + "/Documents/"},
        {8, home + "/Videos/"},
        {9, home + "/Pictures/"},
        {10, ""},
    };
    for (const Case& c : cases) {
        FNPath* path = UController::getFolder(c.number);
        EXPECT_EQ(!c.path.empty(), path != nullptr) << c.number;
        if (path) {
            EXPECT_EQ(c.path, fullPath(*path)) << c.number;
            // The path handed out belongs to the caller, so each one found has to be released.
            path->release();
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(home + "/Tunes"));  // made when missing
    // A controller made in-process leaves the configuration folder alone.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "config" / "ToneWright"));
    FString user;
    EXPECT_TRUE(UController::getUserName(user));
    EXPECT_FALSE(user.isEmpty());
    FString machine;
    EXPECT_TRUE(UController::getMachineName(machine));
    EXPECT_FALSE(machine.isEmpty());
    controller->release();
}

TEST_F(UControllerPlatform, ServicesAreOfferedByIdentifier)
{
    auto* controller = new UController;
    runStartupFunctions();
    // Taken before the lookups, so the later comparison shows what they add to the controller's
    // count.
    const int32 references = controller->getRefCount();
    for (const FUID* id : {&IPlatform::iid, &IPlatform2::iid}) {
        FUnknown* face = FHostClasses::findClass(id->bytes());
        ASSERT_NE(nullptr, face);
        // Both identifiers lead to the same face of the one controller. Looking it up hands over
        // no reference, whereas queryInterface adds one to the controller, hence the plus 2 and
        // the two extra releases below.
        EXPECT_EQ(static_cast<FUnknown*>(controller->asIPlatform()), face);
        EXPECT_EQ(1, face->addRef());  // counts nothing
        EXPECT_EQ(1, face->release());
        void* asked = nullptr;
        EXPECT_EQ(0, controller->queryInterface(id->bytes(), &asked));
        EXPECT_EQ(static_cast<void*>(controller->asIPlatform()), asked);
    }
    EXPECT_EQ(references + 2, controller->getRefCount());  // one per query
    controller->release();
    controller->release();
    auto* platform = static_cast<IPlatform2*>(FHostClasses::findClass(IPlatform2::iid.bytes()));
    EXPECT_TRUE(platform->isMainThread());
    EXPECT_FALSE(platform->isQuitRequested());
    EXPECT_EQ(UController::getCurrentTicks(), platform->getCurrentTicks());
    EXPECT_EQ(4, platform->enableApplication());
    EXPECT_FALSE(platform->isModal());

    FUnknown* messenger = FHostClasses::findClass(IMessenger::iid.bytes());
    // The inner cast picks the IMessenger base first, because the address of that base is what the
    // lookup returns and it may differ from the object's own.
    EXPECT_EQ(static_cast<FUnknown*>(static_cast<IMessenger*>(FMessenger::instance())), messenger);
    FUnknown* first = FHostClasses::findClass(IMessage::iid.bytes());
    FUnknown* second = FHostClasses::findClass(IMessage::iid.bytes());
    ASSERT_NE(nullptr, first);
    EXPECT_NE(first, second);  // a new message each time, the caller's
    first->release();
    second->release();
    auto* memory = static_cast<IMemoryAllocator*>(FHostClasses::findClass(IMemoryAllocator::iid.bytes()));
    ASSERT_NE(nullptr, memory);
    void* block = memory->allocate(16);
    EXPECT_NE(nullptr, block);
    memory->free(block);
    // This drops the last reference. The platform pointer was never counted, so it must not be
    // used from here on.
    controller->release();
    EXPECT_EQ(nullptr, FHostClasses::findClass(IPlatform2::iid.bytes()));  // none without a controller
}

class UControllerAppleEvents : public ControllerFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the controller and the trace used below are its
        // work.
        ControllerFixture::SetUp();
        ASSERT_TRUE(files.isValid());
        application = new TraceApplication(trace);
        controller->setApplication(application);
        controller->installAppleEventHandlers();
    }
    void TearDown() override
    {
        // The controller has to let go of the application before it is released, and both steps
        // come before the base takes the controller down.
        controller->setApplication(nullptr);
        application->release();
        ControllerFixture::TearDown();
    }
    // Builds one event, handles it at once and returns the handler's status. Null paths leave the
    // document list out altogether, which is not the same as an empty list, and a reason of 0 adds
    // no reason parameter.
    tp::EventStatus send(uint32 id, const std::vector<std::string>* paths = nullptr, uint32 reason = 0)
    {
        tp::EventRef event = tp::createAppleEvent(tp::kCoreEventClass, id);
        if (paths)
            tp::setAppleEventPaths(event, *paths);
        if (reason)
            event->set(tp::kEventParamAEQuitReason, tp::typeType, reason);
        const tp::EventStatus status = tp::processAppleEvent(event);
        event->release();
        return status;
    }

    FileTestFolder files;
    TraceApplication* application = nullptr;
};

TEST_F(UControllerAppleEvents, DocumentsOpenAtOnceOrWaitForTheFileDialog)
{
    const std::vector<std::string> first = {files.write("one.fxb", "1"), files.file("gone.fxb")};
    const std::vector<std::string> second = {files.write("two.fxp", "2")};
    // The list holds one real file and one path without a file; the event succeeds and the second
    // path is passed over.
    EXPECT_EQ(tp::noErr, send(tp::kAEOpenDocuments, &first));
    EXPECT_EQ(trace, (Trace{"open one.fxb"}));
    trace.clear();

    UFileSelector::beginRun();  // a file dialog is up
    // The status is noErr here as well, so a sender cannot tell that the document was put aside
    // rather than opened.
    EXPECT_EQ(tp::noErr, send(tp::kAEOpenDocuments, &first));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(1, UController::countPendingDocuments());
    UFileSelector::endRun();
    EXPECT_EQ(tp::noErr, send(tp::kAEPrintDocuments, &second));  // printing opens them too
    EXPECT_EQ(trace, (Trace{"open one.fxb", "open two.fxp"}));  // together with the waiting ones
    EXPECT_EQ(tp::errAEEventNotHandled, send(tp::kAEOpenDocuments));  // no document list
    EXPECT_EQ(tp::noErr, send(tp::kAEOpenApplication));
    EXPECT_EQ(tp::noErr, send(tp::kAEDisplayConfiguration));
}

// A refusal goes back to the sender as userCanceledErr and leaves no quit request behind. An
// agreed quit is not a forced one; the stop signal as reason skips canQuit, which the empty trace
// proves.
TEST_F(UControllerAppleEvents, QuitAsksUnlessTheProcessWasStopped)
{
    application->canQuitAnswers = {false, true};
    EXPECT_EQ(tp::userCanceledErr, send(tp::kAEQuitApplication));
    EXPECT_FALSE(UController::isQuitRequested());
    EXPECT_EQ(tp::noErr, send(tp::kAEQuitApplication));
    EXPECT_TRUE(UController::isQuitRequested());
    EXPECT_FALSE(controller->isForcedQuit());

    trace.clear();
    EXPECT_EQ(tp::noErr, send(tp::kAEQuitApplication, nullptr, tp::kQuitReasonStopSignal));
    EXPECT_TRUE(controller->isForcedQuit());
    EXPECT_TRUE(trace.empty());  // nobody was asked
}

TEST_F(UControllerAppleEvents, AQuitEventEndsAModalLoop)
{
    auto* dialog = new UModalDialog(URect(100, 100, 300, 200), 0, "asking");
    // The event is queued before the dialog runs because runModal blocks. Its delivery inside the
    // modal loop is the one thing here that ends the dialog.
    tp::postAppleEvent(tp::kCoreEventClass, tp::kAEQuitApplication, nullptr, tp::kQuitReasonStopSignal);
    glue->installApplicationHandlers();
    dialog->runModal();  // ends on the stop
    EXPECT_TRUE(controller->isForcedQuit());
    dialog->release();
}

}  // namespace
