/*
 * Checks how key commands move between a command manager and files. The table test feeds the older
 * text form to the importer from memory, while the fixture tests export and import through
 * scripted file dialogs, pick a format by file extension, and store, list, cycle, remove and
 * migrate named sets. The fixture points the settings and contents folders into a temporary folder
 * first, and later paths are built from that. Results are read back from the manager as key texts,
 * from the disk as raw bytes, and from the count and text of alerts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GMacroCommand.h"
#include "commands/editor/GCommandEditController.h"
#include "commands/editor/GKeyCommandFiles.h"
#include "commands/editor/GKeyCommandSets.h"
#include "archive/FAttributes.h"
#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "core/FMessenger.h"
#include "gui/WindowTestSupport.h"
#include "gui/dialogs/UFileSelector.h"
#include "gui/views/UAlert.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/system/StandardFolders.h"

namespace fs = std::filesystem;

namespace key_files_test {

constexpr uint8 kCommand = UKeyCode::kCommand;

// Gives all keys of a command in one text, such as "(F1, F2)", or "-" when the manager reports
// none, so that a missing key can be compared like any other value.
std::string keysOf(GCommandManager& manager, const char* category, const char* name)
{
    FString text;
    return manager.keyCommandsText(category, name, text) ? text.text() : "-";
}

// Binary mode keeps each byte as written. The migration test compares lone CR line ends, which a
// text mode could translate.
std::string slurp(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writing leaves the position behind the last byte, so the stream is rewound before an importer
// reads it. The caller owns the stream and has to release it.
FMemoryStream* streamOf(const std::string& text)
{
    auto* stream = new FMemoryStream;
    stream->writeRaw(text.data(), static_cast<int64>(text.size()));
    stream->rewind();
    return stream;
}

// Each case runs on a new manager with Command+O on File/Open and no key on View/Zoom, so no key
// carries over from the case before.
TEST(GKeyCommandFilesTest, OlderTextFormTable)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool result;
        const char* alert;  // null: none
        std::string open;   // keys of File/Open afterwards (Command+O at the start)
        std::string pad;    // keys of View/Zoom afterwards
    };
    // The accepted header has three lines: a title that must not be empty, the mark, and the
    // version. The entries follow as quoted category, command and key.
    const std::string head = "My keys\n# Key Commands File\n# Version: 1.0\n";
    const std::string head11 = "My keys\n# Key Commands File\n# Version: 1.1\n";
    const char* notFile = "This is not a key commands file!";
    const char* badVersion = "Can not import this version of key commands file!";
    // A good import replaces all keys: when a file names just View/Zoom, File/Open ends up as "-".
    // This holds even if the entry yields no key, as with the empty field or Shift+Up Arrow. A
    // file whose commands are all unknown still returns true but leaves Command+O in place. The
    // sign "+" means the pad key in version 1.0 and the plain character in 1.1. The mark is tested
    // before the version, so two lines with a good mark fail with the version alert.
    for (const Case& c : std::vector<Case>{
             {"key replaces all", head + "\"File\" \"Open\" \"F2\"\n", true, nullptr, "(F2)", "-"},
             {"CR LF lines", "My keys\r\n# Key Commands File\r\n# Version: 1.0\r\n\"File\" \"Open\" \"F2\"\r\n",
              true, nullptr, "(F2)", "-"},
             {"comment lines skipped", head + "# \"File\" \"Open\" \"F3\"\n\"View\" \"Zoom\" \"F4\"\n", true,
              nullptr, "-", "(F4)"},
             {"1.0 pad sign", head + "\"View\" \"Zoom\" \"+\"\n", true, nullptr, "-", "(Pad +)"},
             {"1.1 plain sign", head11 + "\"View\" \"Zoom\" \"+\"\n", true, nullptr, "-", "(+)"},
             {"shift arrow gives no key", head + "\"View\" \"Zoom\" \"Shift+Up Arrow\"\n", true, nullptr, "-", "-"},
             {"unknown commands change nothing", head + "\"File\" \"Nothing\" \"F2\"\n", true, nullptr,
              "(Command+O)", "-"},
             {"empty key field", head + "\"View\" \"Zoom\" \"\"\n", true, nullptr, "-", "-"},
             {"empty first line", "\n# Key Commands File\n# Version: 1.0\n", false, notFile, "(Command+O)", "-"},
             {"wrong mark", "x\n# Keys\n# Version: 1.0\n", false, notFile, "(Command+O)", "-"},
             {"one line", "x\n", false, notFile, "(Command+O)", "-"},
             {"two lines only", "x\n# Key Commands File\n", false, badVersion, "(Command+O)", "-"},
             {"version 1.2", "x\n# Key Commands File\n# Version: 1.2\n\"File\" \"Open\" \"F2\"\n", false,
              badVersion, "(Command+O)", "-"},
             {"version 0", "x\n# Key Commands File\n# Version: 0\n", false, badVersion, "(Command+O)", "-"},
         }) {
        GCommandManager manager;
        manager.addCommand("File", "Open", UKeyCode('o', 0, kCommand));
        manager.registerCommand("View", "Zoom", nullptr);
        // The alert count runs on from case to case, so the difference is what belongs to this
        // import.
        const int32 alerts = UAlert::countAlerts();
        FMemoryStream* stream = streamOf(c.text);
        EXPECT_EQ(GKeyCommandFiles::importFromStream(&manager, *stream, false), c.result) << c.what;
        stream->release();
        EXPECT_EQ(UAlert::countAlerts() - alerts, c.alert ? 1 : 0) << c.what;
        if (c.alert) {
            EXPECT_STREQ(UAlert::getLastMessage(), c.alert) << c.what;
        }
        EXPECT_EQ(keysOf(manager, "File", "Open"), c.open) << c.what;
        EXPECT_EQ(keysOf(manager, "View", "Zoom"), c.pad) << c.what;
        // The manager dies at the end of this round. Messages still waiting for it are dropped
        // first, so that none is delivered to a destroyed object.
        FMessenger::instance()->removePending(&manager);
    }
}

// Gives each test its own settings and contents folders and a manager with three commands:
// File/Open with Command+O, File/Save with two keys, and Edit/Cut without one.
class KeyCommandFileDialogsTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // A fatal failure here ends SetUp and skips the test body, so nothing is written when
        // there is no temporary folder.
        ASSERT_TRUE(folder.isValid());
        // Both variables must be set before the code under test asks for a folder. XDG_CONFIG_HOME
        // is the base of the user's settings, and the application's own folder lies below it,
        // which is how the path in settings is put together.
        environment.set("XDG_CONFIG_HOME", (folder.path() / "config").string());
        environment.set(tw::platform::kContentsFolderVariable, contents().string());
        char application[256];
        ASSERT_TRUE(tw::platform::getApplicationName(application, sizeof application));
        settings = folder.path() / "config" / application;
        fs::create_directories(settings);
        fs::create_directories(contents());
        UFileSelector::clearScript();
        UAlert::clearScript();
        manager.addCommand("File", "Open", UKeyCode('o', 0, kCommand));
        manager.addCommand("File", "Save", UKeyCode(0, 40, 0));
        // Adding the same command again gives it a second key. Codes 40 and 41 are F1 and F2, so
        // Save reads "(F1, F2)", in the order of the calls.
        manager.addCommand("File", "Save", UKeyCode(0, 41, 0));
        manager.registerCommand("Edit", "Cut", nullptr);
    }
    void TearDown() override
    {
        UFileSelector::clearScript();
        FMessenger::instance()->removePending(&manager);
        // The position in the cycle of sets is static and outlives the manager. Without the reset,
        // a later toggle test would not start at the first set.
        GKeyCommandSets::setCycleIndex(0);
        WindowFixture::TearDown();
    }

    // Two places can hold sets: contents() has the older folder that migrate() copies from, sets()
    // the one in the settings folder that is read and written.
    fs::path contents() const { return folder.path() / "Contents"; }
    fs::path sets() const { return settings / GKeyCommandSets::kFolderName; }

    // Members are destroyed in reverse order: the manager goes first, then the environment scope,
    // and the folder last.
    FileTestFolder folder;
    EnvironmentScope environment;
    fs::path settings;
    GCommandManager manager;
};

// One file makes the full round trip: it is exported, the manager is changed, and the import must
// bring back the exported state. A cancelled dialog returns false in both directions.
TEST_F(KeyCommandFileDialogsTest, ExportAndImportThroughTheFileDialogs)
{
    const std::string keyFile = folder.file("mine.key");
    UFileSelector::scriptCancel();
    EXPECT_FALSE(GKeyCommandFiles::exportKeyCommands(&manager));
    UFileSelector::scriptAnswer({keyFile.c_str()});
    ASSERT_TRUE(GKeyCommandFiles::exportKeyCommands(&manager));
    EXPECT_EQ(UFileSelector::getLastTitle(), FString("Export Key Commands"));
    const std::string written = slurp(keyFile);
    // Searching backwards from position 0 can match just at the very start, so this tests that the
    // file begins with the tag.
    EXPECT_EQ(written.rfind("<KeyCommands>", 0), 0u) << written;
    EXPECT_NE(written.find("Command+O"), std::string::npos);

    manager.clearKeyCommands();
    // F2 now belongs to Cut, while the file gives it to Save. After the import Save has it again
    // and Cut shows "-", so the import replaces the keys and does not merge them.
    manager.addCommand("Edit", "Cut", UKeyCode(0, 41, 0));
    UFileSelector::scriptAnswer({keyFile.c_str()});
    ASSERT_TRUE(GKeyCommandFiles::importKeyCommands(&manager));
    EXPECT_EQ(UFileSelector::getLastTitle(), FString("Import Key Commands"));
    EXPECT_EQ(keysOf(manager, "File", "Open"), "(Command+O)");
    EXPECT_EQ(keysOf(manager, "File", "Save"), "(F1, F2)");
    EXPECT_EQ(keysOf(manager, "Edit", "Cut"), "-");

    UFileSelector::scriptCancel();
    EXPECT_FALSE(GKeyCommandFiles::importKeyCommands(&manager));
    // A chosen file that does not exist makes the import fail just as a cancelled dialog does.
    UFileSelector::scriptAnswer({folder.file("missing.key").c_str()});
    EXPECT_FALSE(GKeyCommandFiles::importKeyCommands(&manager));
}

// The extension picks the content: "mine.key" above gets the key commands, "mine.txt" here gets
// the macros alone. The copy named "mine.mac" is then read into a second manager.
TEST_F(KeyCommandFileDialogsTest, OtherExtensionsWriteAndReadOnlyTheMacros)
{
    manager.setMacrosEnabled(true);
    GMacroCommand* macro = manager.createMacro("Tidy", nullptr);
    macro->addStep(manager.findCommand("File", "Save"));
    FNPath path(folder.file("mine.txt").c_str(), FPath::kFile);
    ASSERT_TRUE(GKeyCommandFiles::exportToPath(&manager, path));
    const std::string written = slurp(folder.file("mine.txt"));
    EXPECT_EQ(written.rfind("<MacroCommands>", 0), 0u) << written;
    EXPECT_EQ(written.find("Categories"), std::string::npos);
    EXPECT_NE(written.find("Tidy"), std::string::npos);

    fs::copy_file(folder.file("mine.txt"), folder.file("mine.mac"));
    GCommandManager other;
    other.setMacrosEnabled(true);
    // The stored macro has File/Save as its step, so the second manager gets that command before
    // the import.
    other.registerCommand("File", "Save", nullptr);
    FNPath macFile(folder.file("mine.mac").c_str(), FPath::kFile);
    ASSERT_TRUE(GKeyCommandFiles::importFromPath(&other, macFile));
    GCommand* read = other.findCommand("Macro", "Tidy");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<GMacroCommand*>(read)->countSteps(), 1);

    // A macro file is never read as the text form: no alert, false.
    std::ofstream(folder.file("broken.mac")) << "x\n# Key Commands File\n# Version: 1.0\n";
    FNPath broken(folder.file("broken.mac").c_str(), FPath::kFile);
    const int32 alerts = UAlert::countAlerts();
    EXPECT_FALSE(GKeyCommandFiles::importFromPath(&other, broken));
    EXPECT_EQ(UAlert::countAlerts(), alerts);
    FMessenger::instance()->removePending(&other);
}

// A set's name becomes its file name, so empty names, dot names and names with a separator are
// refused, as is a null pointer.
TEST_F(KeyCommandFileDialogsTest, SetNamesMustBePlainFileNames)
{
    FAttributes tree;
    manager.storeAttributes(tree);
    for (const char* name : {"", ".", "..", "a/b", "../escape", "/abs"})
        EXPECT_FALSE(GKeyCommandSets::storeSet(name, tree)) << name;
    EXPECT_FALSE(GKeyCommandSets::storeSet(nullptr, tree));
    // Taken literally, "../escape" would lead out of the sets folder to this very path in the
    // settings folder.
    EXPECT_FALSE(fs::exists(settings / "escape.xml"));
    // The sets folder does not exist yet, so storing the first set also creates it. The name gets
    // ".xml" on disk and loses it again in the collected list.
    EXPECT_TRUE(GKeyCommandSets::storeSet("Laptop keys", tree));
    EXPECT_TRUE(fs::exists(sets() / "Laptop keys.xml"));
    CmLinkedList names;
    ASSERT_EQ(GKeyCommandSets::collectNames(names), 1);
    EXPECT_STREQ(static_cast<CmString*>(names.at(0))->text(), "Laptop keys");
}

TEST_F(KeyCommandFileDialogsTest, ToggleCyclesThroughTheSets)
{
    // Without a set to load, toggle returns false and shows nothing on the popup plane. After a
    // successful toggle a view is found there.
    EXPECT_FALSE(GKeyCommandSets::toggle(&manager));  // no folder
    fs::create_directories(sets());
    EXPECT_FALSE(GKeyCommandSets::toggle(&manager));  // empty folder
    EXPECT_EQ(desktop->getPopupPlane()->getFirstSubView(), nullptr);

    // Three sets, each giving File/Open another key.
    for (const char* key : {"F5", "F6", "F7"}) {
        // The key of the round before is taken off first, so that each stored set holds a single
        // key for File/Open.
        manager.removeKeyCommandsOf("File", "Open");
        // The code is filled in place by fromText, so a lambda called on the spot turns the text
        // into an argument.
        manager.bindKey("File", "Open", [key] {
            UKeyCode code;
            code.fromText(key, false);
            return code;
        }());
        FAttributes tree;
        manager.storeAttributes(tree);
        // Each set is named after its key, so that a listed name also tells which key loading it
        // must give.
        ASSERT_TRUE(GKeyCommandSets::storeSet(key, tree));
    }
    // A file without the set extension must not be counted: the folder has four files but three
    // names.
    std::ofstream(sets() / "notes.txt") << "not a set";
    CmLinkedList names;
    ASSERT_EQ(GKeyCommandSets::collectNames(names), 3);
    // The expected keys follow the collected order, for instance "F5" becomes "(F5)", so the test
    // does not rely on how the folder is listed.
    std::vector<std::string> expected;
    for (int32 i = 0; i < 3; ++i)
        expected.push_back(std::string("(") + static_cast<CmString*>(names.at(i))->text() + ")");
    // The first toggle loads set 0, the next two load 1 and 2, and the fourth wraps round to 0.
    for (int32 round : {0, 1, 2, 0}) {
        ASSERT_TRUE(GKeyCommandSets::toggle(&manager));
        EXPECT_EQ(keysOf(manager, "File", "Open"), expected[size_t(round)]) << round;
    }
    EXPECT_NE(desktop->getPopupPlane()->getFirstSubView(), nullptr);
    // The command reaches the sets through the process-wide manager.
    EXPECT_TRUE(GCommandEditController::toggleAlternateKeyCommands());
    // The process-wide manager outlives this test, so the keys it took from the set and its
    // waiting messages are cleared for the tests that follow.
    GCommandManager::instance()->clearKeyCommands();
    FMessenger::instance()->removePending(GCommandManager::instance());
}

TEST_F(KeyCommandFileDialogsTest, SetsAreLoadedAndRemovedByIndex)
{
    FAttributes tree;
    manager.storeAttributes(tree);
    ASSERT_TRUE(GKeyCommandSets::storeSet("One", tree));
    // The keys are cleared so that a Command+O seen later can come from nowhere but the stored
    // set.
    manager.clearKeyCommands();
    // Indexes count from 0, so with one set stored, 1 is already past the end and loads nothing.
    EXPECT_FALSE(GKeyCommandSets::loadSet(&manager, 1));
    ASSERT_TRUE(GKeyCommandSets::loadSet(&manager, 0));
    EXPECT_EQ(keysOf(manager, "File", "Open"), "(Command+O)");

    UAlert::scriptAnswer(2);  // Cancel
    // Removal asks first. Any false result here must leave the file on disk, which is checked
    // below.
    EXPECT_FALSE(GKeyCommandSets::removeSet(0));
    EXPECT_STREQ(UAlert::getLastMessage(), "Do you want to remove this key command set?");
    EXPECT_TRUE(fs::exists(sets() / "One.xml"));
    UAlert::scriptAnswer(1);  // Remove
    EXPECT_TRUE(GKeyCommandSets::removeSet(0));
    EXPECT_FALSE(fs::exists(sets() / "One.xml"));
}

// The copy includes subfolders and keeps the bytes, lone CR line ends included.
TEST_F(KeyCommandFileDialogsTest, SetsOfTheOlderFolderAreCopiedOnce)
{
    const fs::path older = contents() / GKeyCommandSets::kFolderName;
    fs::create_directories(older / "inner");
    std::ofstream(older / "A.xml") << "<KeyCommands>\r</KeyCommands>\r";
    std::ofstream(older / "inner" / "B.xml") << "b";
    ASSERT_TRUE(GKeyCommandSets::migrate());
    EXPECT_EQ(slurp(sets() / "A.xml"), "<KeyCommands>\r</KeyCommands>\r");
    EXPECT_EQ(slurp(sets() / "inner" / "B.xml"), "b");

    // Once the settings folder has its own, nothing is copied again.
    fs::remove(sets() / "A.xml");
    // The sets folder still holds "inner/B.xml", so the second call copies nothing and returns
    // false. A set that was deleted after the first copy therefore does not come back.
    EXPECT_FALSE(GKeyCommandSets::migrate());
    EXPECT_FALSE(fs::exists(sets() / "A.xml"));
}

}  // namespace key_files_test
