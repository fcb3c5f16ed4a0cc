/*
 * Checks the two stored forms of the key commands, an attribute tree written as XML and a binary
 * record list, and the load and save functions that keep them on disk. Helper functions build both
 * forms by hand, so damaged or partial input can be fed in as easily as complete input. The tests
 * restore into a manager with other defaults and compare the results through keysOf(). Storage
 * tests use managers of their own, while the file tests use the process-wide one, with its folders
 * redirected into a temporary folder. A local manager has its queued messages removed before it
 * goes out of scope.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FXmlArchive.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "commands/GMacroCommand.h"
#include "core/FMessenger.h"
#include "gui/views/UAlert.h"
#include "io/FMemoryStream.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/system/StandardFolders.h"

namespace fs = std::filesystem;

namespace key_storage_test {

constexpr uint8 kCommand = UKeyCode::kCommand;
constexpr uint8 kShift = UKeyCode::kShift;

// Answers a dash when the command has no key, so one string comparison covers both the keys and
// their absence.
std::string keysOf(GCommandManager& manager, const char* category, const char* name)
{
    FString text;
    return manager.keyCommandsText(category, name, text) ? text.text() : "-";
}

// Writes the set into memory and returns the bytes as a string, which lets the tests search the
// document for fragments.
std::string xmlOf(FAttributes& set, const char* root = "KeyCommands")
{
    FMemoryStream stream;
    FXmlArchive archive(&stream, true);
    EXPECT_TRUE(archive.write(root, set));
    return std::string(reinterpret_cast<const char*>(stream.getData()), static_cast<size_t>(stream.getSize()));
}

// The manager's stored tree as an XML document and back, as the settings
// document and the key-command files carry it.
void restoreFromXml(GCommandManager& manager, const std::string& xml)
{
    FMemoryStream stream;
    stream.writeRaw(xml.data(), static_cast<int64>(xml.size()));
    // Writing leaves the position at the end; without the rewind the archive would find nothing to
    // read.
    stream.rewind();
    FAttributes set;
    FXmlArchive archive(&stream, false);
    // A failed ASSERT leaves just this helper, not the test that called it, so the caller's own
    // checks still run.
    ASSERT_TRUE(archive.read("KeyCommands", set));
    EXPECT_TRUE(manager.restoreAttributes(set));
}

// A manager of its own (not the process-wide one) with a few commands.
class KeyCommandStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Open gets one key, Save two and Cut none, which covers the three ways a command's keys
        // are stored.
        manager.addCommand("File", "Open", UKeyCode('o', 0, kCommand));
        manager.addCommand("File", "Save", UKeyCode('s', 0, kCommand));
        manager.addCommand("File", "Save", UKeyCode('s', 0, kCommand | kShift));
        manager.registerCommand("Edit", "Cut", nullptr);
        UAlert::clearScript();
    }
    // The manager is a member and dies with the fixture, so nothing addressed to it may stay
    // queued in the messenger.
    void TearDown() override { FMessenger::instance()->removePending(&manager); }

    std::string stored()
    {
        FAttributes set;
        EXPECT_TRUE(manager.storeAttributes(set));
        return xmlOf(set);
    }

    GCommandManager manager;
};

TEST_F(KeyCommandStorageTest, StoredTreeHoldsOneKeyAsTextAndSeveralAsList)
{
    const std::string xml = stored();
    // One key: a plain string; two: a string list; none: no "Key" at all.
    EXPECT_NE(xml.find("<string name=\"Name\" value=\"Open\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<string name=\"Key\" value=\"Command+O\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<list name=\"Key\" type=\"string\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("Command+Shift+S"), std::string::npos) << xml;
    // Cut is the last command in the tree, because Edit follows File. A search from its position
    // to the end therefore shows that it has no "Key".
    const size_t cut = xml.find("value=\"Cut\"");
    ASSERT_NE(cut, std::string::npos);
    EXPECT_EQ(xml.find("name=\"Key\"", cut), std::string::npos) << xml;
    EXPECT_EQ(xml.find("Macros"), std::string::npos);
}

TEST_F(KeyCommandStorageTest, RoundTripRestoresTheStoredKeysOverOtherDefaults)
{
    const std::string xml = stored();
    GCommandManager other;
    // These defaults differ on purpose: another key for Open, none for Save and one for Cut. The
    // stored tree has to replace, add and remove a key.
    other.addCommand("File", "Open", UKeyCode('p', 0, kCommand));
    other.registerCommand("File", "Save", nullptr);
    other.addCommand("Edit", "Cut", UKeyCode('x', 0, kCommand));
    restoreFromXml(other, xml);
    EXPECT_EQ(keysOf(other, "File", "Open"), keysOf(manager, "File", "Open"));
    EXPECT_EQ(keysOf(other, "File", "Save"), keysOf(manager, "File", "Save"));
    // Stored without a key, the default key goes.
    EXPECT_EQ(keysOf(other, "Edit", "Cut"), "-");
    FMessenger::instance()->removePending(&other);
}

TEST_F(KeyCommandStorageTest, StoredKeyIsTakenFromTheCommandThatHeldIt)
{
    manager.addCommand("Edit", "Copy", UKeyCode('c', 0, kCommand));
    // The tree names Edit/Cut alone and gives it Command+C, which Copy holds at this point. A key
    // has one owner, so Copy loses it.
    restoreFromXml(manager, "<KeyCommands>\r<list name=\"Categories\" type=\"list\">\r<item>\r"
                            "<string name=\"Name\" value=\"Edit\"/>\r<list name=\"Commands\" type=\"list\">\r"
                            "<item>\r<string name=\"Name\" value=\"Cut\"/>\r"
                            "<string name=\"Key\" value=\"Command+C\"/>\r</item>\r</list>\r</item>\r</list>\r"
                            "</KeyCommands>\r");
    EXPECT_EQ(keysOf(manager, "Edit", "Copy"), "-");
    EXPECT_NE(keysOf(manager, "Edit", "Cut"), "-");
    // Commands the tree does not name keep their keys.
    EXPECT_NE(keysOf(manager, "File", "Open"), "-");
}

std::string treeWith(const std::string& categories)
{
    return "<KeyCommands>\r<list name=\"Categories\" type=\"list\">\r" + categories + "</list>\r</KeyCommands>\r";
}

// An empty name leaves the "Name" entry out altogether, which is how the tests build a category
// without one.
std::string categoryItem(const std::string& name, const std::string& commands)
{
    std::string item = "<item>\r";
    if (!name.empty())
        item += "<string name=\"Name\" value=\"" + name + "\"/>\r";
    return item + "<list name=\"Commands\" type=\"list\">\r" + commands + "</list>\r</item>\r";
}

// An empty name or key leaves out that entry; without "Key" the item describes a command that has
// no key.
std::string commandItem(const std::string& name, const std::string& key)
{
    std::string item = "<item>\r";
    if (!name.empty())
        item += "<string name=\"Name\" value=\"" + name + "\"/>\r";
    if (!key.empty())
        item += "<string name=\"Key\" value=\"" + key + "\"/>\r";
    return item + "</item>\r";
}

TEST_F(KeyCommandStorageTest, RestoringStopsAtAnElementWithoutName)
{
    struct Case
    {
        const char* what;
        std::string tree;
        std::string open;  // keys of File/Open afterwards
        std::string cut;   // keys of Edit/Cut afterwards
    };
    const std::string openF2 = commandItem("Open", "F2");
    const std::string cutF3 = commandItem("Cut", "F3");
    // Reading stops for the whole tree, not just for the category concerned. In the second case
    // Open already has F2 when the nameless command turns up, and Edit/Cut, which comes later,
    // never receives F3. The last case shows that the same items work when nothing is missing.
    for (const Case& c : std::vector<Case>{
             {"category without name", treeWith(categoryItem("File", openF2) + categoryItem("", "") +
                                                categoryItem("Edit", cutF3)),
              "(F2)", "-"},
             {"command without name", treeWith(categoryItem("File", openF2 + commandItem("", "F4")) +
                                               categoryItem("Edit", cutF3)),
              "(F2)", "-"},
             {"whole tree", treeWith(categoryItem("File", openF2) + categoryItem("Edit", cutF3)), "(F2)", "(F3)"},
         }) {
        GCommandManager fresh;
        fresh.addCommand("File", "Open", UKeyCode('o', 0, kCommand));
        fresh.registerCommand("Edit", "Cut", nullptr);
        // The helper expects restoreAttributes() to return true, so stopping early at a nameless
        // element does not count as a failure.
        restoreFromXml(fresh, c.tree);
        EXPECT_EQ(keysOf(fresh, "File", "Open"), c.open) << c.what;
        EXPECT_EQ(keysOf(fresh, "Edit", "Cut"), c.cut) << c.what;
        FMessenger::instance()->removePending(&fresh);
    }
}

TEST_F(KeyCommandStorageTest, KeysOfUnknownCommandsWaitOnlyWhenNothingWaitsYet)
{
    const std::string tree = treeWith(categoryItem("Later", commandItem("Thing", "F5")));
    restoreFromXml(manager, tree);
    EXPECT_EQ(manager.countPendingKeyCommands(), 1);
    // F5 for Later/Thing is already waiting, so F6 for Later/Other is dropped and the count stays
    // 1 instead of rising to 2.
    restoreFromXml(manager, treeWith(categoryItem("Later", commandItem("Other", "F6"))));
    EXPECT_EQ(manager.countPendingKeyCommands(), 1);
    // Registering the command binds the waiting key, which proves that the entry kept was the
    // first one.
    manager.registerCommand("Later", "Thing", nullptr);
    EXPECT_EQ(keysOf(manager, "Later", "Thing"), "(F5)");
}

TEST_F(KeyCommandStorageTest, MacrosAreStoredAndReadOnlyWhenEnabled)
{
    manager.setMacrosEnabled(true);
    GMacroCommand* macro = manager.createMacro("Tidy", nullptr);
    ASSERT_NE(macro, nullptr);
    macro->addStep(manager.findCommand("File", "Save"));
    macro->addStep(manager.findCommand("Edit", "Cut"));
    const std::string xml = stored();
    EXPECT_NE(xml.find("<list name=\"Macros\""), std::string::npos) << xml;

    GCommandManager other;
    other.registerCommand("File", "Save", nullptr);
    // With macros switched off the macro list is passed over, yet the restore as a whole still
    // succeeds.
    restoreFromXml(other, xml);
    EXPECT_EQ(other.findCommand("Macro", "Tidy"), nullptr);  // macros off: ignored

    other.setMacrosEnabled(true);
    restoreFromXml(other, xml);
    GCommand* read = other.findCommand("Macro", "Tidy");
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->isKindOf("GMacroCommand"));
    // Edit/Cut does not exist there: the step is dropped.
    EXPECT_EQ(static_cast<GMacroCommand*>(read)->countSteps(), 1);

    // Read again, the macro of the same name is replaced, not doubled.
    restoreFromXml(other, xml);
    // The tree has now been read twice with macros on, so a second Tidy would make this count 2.
    EXPECT_EQ(other.findCategory("Macro")->countCommands(), 1);
    FMessenger::instance()->removePending(&other);
}

TEST_F(KeyCommandStorageTest, ReplacedMacroLeavesNoDanglingStepInOtherMacros)
{
    manager.setMacrosEnabled(true);
    GMacroCommand* inner = manager.createMacro("Inner", nullptr);
    GMacroCommand* outer = manager.createMacro("Outer", nullptr);
    inner->addStep(manager.findCommand("File", "Save"));
    outer->addStep(inner);
    // Reading Inner puts a new object in place of the old one. Outer's step pointed at the old
    // object, so it has to go; it is not redirected to the new macro.
    restoreFromXml(manager, "<KeyCommands>\r<list name=\"Macros\" type=\"list\">\r<item>\r"
                            "<string name=\"Name\" value=\"Inner\"/>\r</item>\r</list>\r</KeyCommands>\r");
    EXPECT_EQ(outer->countSteps(), 0);
    // The variable inner serves here as an address to compare with, nothing more, since the macro
    // it named has been replaced.
    EXPECT_NE(manager.findCommand("Macro", "Inner"), inner);
}

// ---- the binary form ------------------------------------------------------------------

void putText(std::string& bytes, const char* text)
{
    const int32 length = static_cast<int32>(std::strlen(text)) + 1;
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    bytes.append(text, static_cast<size_t>(length));
}

// Two texts followed by one byte each for character, virtual key and modifiers. For Cat/A that
// makes 8 + 6 + 3 = 17 bytes.
std::string record(const char* category, const char* name, UKeyCode key)
{
    std::string bytes;
    putText(bytes, category);
    putText(bytes, name);
    bytes.push_back(key.character);
    bytes.push_back(static_cast<char>(key.virtualKey));
    bytes.push_back(static_cast<char>(key.modifiers));
    return bytes;
}

// The count is taken as given and not checked against the records, so a test can announce more or
// fewer than really follow.
std::string counted(int32 count, const std::string& records)
{
    return std::string(reinterpret_cast<const char*>(&count), 4) + records;
}

TEST(KeyCommandArchiveTest, WritesTheKeysThenTheCommandsWithoutKeys)
{
    GCommandManager manager;
    manager.addCommand("Cat", "A", UKeyCode('k', 0, kCommand));
    manager.addCommand("Cat", "A", UKeyCode(0, 40, 0));
    manager.registerCommand("Cat", "B", nullptr);
    FMemoryStream stream;
    {
        // The block ends the archive before the stream's bytes are compared.
        FNewArchive archive(&stream, true);
        ASSERT_TRUE(manager.writeArchive(archive));
    }
    // The count covers both of A's keys and one entry for B. B's record has an all-zero key, which
    // on reading means that the command has no key.
    const std::string expected = counted(3, record("Cat", "A", UKeyCode('k', 0, kCommand)) +
                                                record("Cat", "A", UKeyCode(0, 40, 0)) +
                                                record("Cat", "B", UKeyCode()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.getData()), static_cast<size_t>(stream.getSize())),
              expected);

    // Read back into a manager whose defaults differ, the same table comes.
    GCommandManager other;
    // B starts with a key and A without one, the reverse of what was written, so a table left
    // unchanged would be noticed.
    other.addCommand("Cat", "B", UKeyCode(0, 41, 0));
    other.registerCommand("Cat", "A", nullptr);
    stream.rewind();
    {
        FNewArchive archive(&stream, false);
        EXPECT_TRUE(other.readArchive(archive));
    }
    EXPECT_EQ(keysOf(other, "Cat", "A"), keysOf(manager, "Cat", "A"));
    // B's default F2 is gone because the record with the zero key cleared it.
    EXPECT_EQ(keysOf(other, "Cat", "B"), "-");
    FMessenger::instance()->removePending(&manager);
    FMessenger::instance()->removePending(&other);
}

TEST(KeyCommandArchiveTest, ReadingTable)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool result;
        std::string a;  // keys of Cat/A afterwards (F1 at the start)
        int32 pending;
        int32 alerts;
    };
    const std::string f2 = record("Cat", "A", UKeyCode(0, 41, 0));
    std::string tooLong(4, '\0');
    // One more than the longest text allowed. Just the four length bytes are built here; the case
    // below appends the characters.
    const int32 length = GKeyCommand::kMaxTextLength + 1;
    std::memcpy(tooLong.data(), &length, 4);
    // No bytes at all, a zero count and a negative count are valid and read nothing, even when a
    // record follows. A record adds its key to F1 instead of replacing it. In the cut-short case
    // nine bytes remain after the first record: the eight of "Cat" and one of the next length, so
    // reading fails, but F2 from the first record stays.
    for (const Case& c : std::vector<Case>{
             {"empty", "", true, "(F1)", 0, 0},
             {"count 0", counted(0, f2), true, "(F1)", 0, 0},
             {"negative count", counted(-3, f2), true, "(F1)", 0, 0},
             {"a key", counted(1, f2), true, "(F1, F2)", 0, 0},
             {"zero key clears", counted(1, record("Cat", "A", UKeyCode())), true, "-", 0, 0},
             {"unknown command waits", counted(1, record("Cat", "Z", UKeyCode(0, 42, 0))), true, "(F1)", 1, 0},
             {"cut short keeps what came before", counted(3, f2 + f2.substr(0, 9)), false, "(F1, F2)", 0, 1},
             {"text too long", counted(1, tooLong + std::string(60000, 'x')), false, "(F1)", 0, 1},
         }) {
        GCommandManager manager;
        manager.addCommand("Cat", "A", UKeyCode(0, 40, 0));
        FMemoryStream stream;
        stream.writeRaw(c.bytes.data(), static_cast<int64>(c.bytes.size()));
        stream.rewind();
        // The alert count runs through the whole process, so the cases compare the increase and
        // not the total.
        const int32 alertsBefore = UAlert::countAlerts();
        {
            FNewArchive archive(&stream, false);
            EXPECT_EQ(manager.readArchive(archive), c.result) << c.what;
        }
        EXPECT_EQ(keysOf(manager, "Cat", "A"), c.a) << c.what;
        EXPECT_EQ(manager.countPendingKeyCommands(), c.pending) << c.what;
        EXPECT_EQ(UAlert::countAlerts() - alertsBefore, c.alerts) << c.what;
        // The last message is looked at just when this case raised an alert; otherwise it would be
        // left over from an earlier one.
        if (c.alerts) {
            EXPECT_STREQ(UAlert::getLastMessage(), "Could not read keycommands");
        }
        FMessenger::instance()->removePending(&manager);
    }
}

// ---- the settings hooks ---------------------------------------------------------------

class KeyCommandFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Both folders are redirected before any load or save, so the user's real settings and the
        // program's own contents stay untouched.
        environment.set("XDG_CONFIG_HOME", (folder.path() / "config").string());
        environment.set(tw::platform::kContentsFolderVariable, contents().string());
        char application[256];
        ASSERT_TRUE(tw::platform::getApplicationName(application, sizeof application));
        // The settings folder is named after the application. It is not created here, unlike the
        // contents folder, so saving has to work without it.
        settings = folder.path() / "config" / application;
        fs::create_directories(contents());
        manager = GCommandManager::instance();
        // Virtual key 40 is F1, the key that the tests expect to find again after loading.
        manager->addCommand("Stored", "One", UKeyCode(0, 40, 0));
    }
    void TearDown() override
    {
        manager->unregisterCommand("Stored", "One");
        manager->removeCategory("Stored");
        manager->clearKeyCommands();
        // One test switches persistence off on the shared manager, which would otherwise stop
        // later tests from saving.
        manager->setPersistKeyCommands(true);
        FMessenger::instance()->removePending(manager);
    }

    fs::path contents() const { return folder.path() / "Contents"; }
    fs::path binary() const { return contents() / "Key Commands.bin"; }
    void writeBinary(const std::string& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the next load. Opening it this way also replaces a file from an earlier call.
        std::ofstream(binary(), std::ios::binary) << bytes;
    }

    FileTestFolder folder;
    EnvironmentScope environment;
    fs::path settings;
    GCommandManager* manager = nullptr;
};

TEST_F(KeyCommandFilesTest, SaveWritesTheDocumentThatLoadReads)
{
    ASSERT_TRUE(GCommandManager::saveKeyCommands());
    EXPECT_TRUE(fs::exists(settings / "Key Commands.xml"));
    // Takes F1 away in memory, so that its return after loading can come from nowhere but the
    // document.
    manager->removeKeyCommandsOf("Stored", "One");
    GCommandManager::loadKeyCommands();
    EXPECT_EQ(keysOf(*manager, "Stored", "One"), "(F1)");

    manager->setPersistKeyCommands(false);
    // The file from the first save has to go first; otherwise the last check could not tell a new
    // file from the old one.
    fs::remove(settings / "Key Commands.xml");
    EXPECT_FALSE(GCommandManager::saveKeyCommands());
    EXPECT_FALSE(fs::exists(settings / "Key Commands.xml"));
}

TEST_F(KeyCommandFilesTest, OlderBinaryFileIsReadAndKeptOrRemovedWhenDamaged)
{
    // This test's folder has no XML document, so loading turns to the binary file.
    writeBinary(counted(1, record("Stored", "One", UKeyCode(0, 41, 0))));
    GCommandManager::loadKeyCommands();
    // Records add keys; a record with no key would clear them.
    EXPECT_EQ(keysOf(*manager, "Stored", "One"), "(F1, F2)");
    EXPECT_TRUE(fs::exists(binary()));

    // The count promises two records, but after the first there is a single byte. F3 has been
    // added by the time the second fails, and the damaged file is then removed.
    writeBinary(counted(2, record("Stored", "One", UKeyCode(0, 42, 0)) + "\x05"));
    GCommandManager::loadKeyCommands();
    EXPECT_EQ(keysOf(*manager, "Stored", "One"), "(F1, F2, F3)");
    EXPECT_FALSE(fs::exists(binary()));
}

TEST_F(KeyCommandFilesTest, BinaryFileIsKeptWhenTheDiskFailsToRead)
{
    // A folder of that name opens but every read fails.
    fs::create_directories(binary());
    GCommandManager::loadKeyCommands();
    // A failed read says nothing about the contents, so the file stays, in contrast to one that
    // was read and found damaged.
    EXPECT_TRUE(fs::exists(binary()));
}

}  // namespace key_storage_test
