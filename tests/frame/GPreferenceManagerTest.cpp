// The preference manager: filing order, paths, the preference commands and
// their pop-up texts, presets (all, or marked folders only), the settings
// hooks and the editor's page found by path text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "commands/GAction.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "containers/CmLinkedList.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceManager.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindowPlane.h"

namespace {

// Settings group used by every test here. An identifier is the group followed by the key, so key
// "a" becomes "GPreferenceManagerTesta"; the preset tests spell that text out and must change
// along with this name.
constexpr const char* kManagerGroup = "GPreferenceManagerTest";

// Gives each test a new manager on top of the dialog fixture. The manager is made after the base
// is set up and released before the base is torn down.
class GPreferenceManagerTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // A default is written only when its key is absent, so a value left in the group would
        // survive addNumber and change what a test starts from.
        FDefaultPool::instance()->removeGroup(kManagerGroup, 0);
        manager = new GPreferenceManager;
        // Constructing the manager installs it as the instance, which the static loadHook and
        // saveHook rely on, since they are given no manager.
        ASSERT_EQ(GPreferenceManager::instance(), manager);
    }
    void TearDown() override
    {
        // This has to drop the last reference: the next line expects the instance to be gone, so a
        // test must not keep a reference of its own.
        manager->release();
        EXPECT_EQ(GPreferenceManager::instance(), nullptr);
        FDefaultPool::instance()->removeGroup(kManagerGroup, 0);
        DialogFixture::TearDown();
    }

    // The names of the entries below the root, indented two spaces a level.
    std::vector<std::string> layout()
    {
        std::vector<std::string> lines;
        GPreferenceManager::walkEntries(manager->getTree()->getRoot(), [&lines](GTreeEntry* entry) {
            // Depth 1 gets no indent and depth 3 gets four spaces. The walk must not hand over the
            // root: depth 0 would make the count negative, and size_t would turn it into a huge
            // length.
            std::string line(size_t(2 * (entry->getDepth() - 1)), ' ');
            lines.push_back(line + entry->getOwnName().text());
        });
        return lines;
    }

    // The text of the pop-up message on screen, or "".
    std::string popupText()
    {
        // Only the first window of the pop-up plane is read, and its first sub view is taken as
        // the label. A test that expects no message must therefore close earlier pop-ups first.
        UView* window = UDesktop::getDesktop()->getPopupPlane()->getFirstSubView();
        UView* label = window ? window->getFirstSubView() : nullptr;
        return label ? label->getName().text() : "";
    }

    // Files a number preference with the range 0 to 100 that starts at 0. The key is set before
    // filing, so the settings already hold that 0 when the caller gets the pointer. The tests do
    // not release a preference they have filed.
    GPreferenceValue* addNumber(const char* name, const char* key, const char* const* path)
    {
        auto* preference = new GPreferenceValue(GPreferenceValue::kNumber, name, new UIntValue(0, 100));
        preference->setDefaultsKey(kManagerGroup, key);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(manager->addValue(preference, path));
        return preference;
    }

    GPreferenceManager* manager = nullptr;
};

}  // namespace

TEST_F(GPreferenceManagerTest, PathsShareTheirCategories)
{
    // A path is a list of names closed by a null pointer, which is the only mark of its end.
    const char* general[] = {"General", nullptr};
    const char* audio[] = {"General", "Audio", nullptr};
    addNumber("Zeta", "z", general);
    addNumber("Buffer", "b", audio);
    addNumber("Alpha", "a", general);
    // Alpha arrives when General holds the leaf Zeta and the folder Audio. It goes behind Zeta
    // despite its name, then before Audio because "Alpha" sorts before "Audio".
    EXPECT_EQ(layout(), (std::vector<std::string>{"General", "  Zeta", "  Alpha", "  Audio", "    Buffer"}))
        << "a new preference sorts as a folder would: after earlier leaves, among folders by name";
    const char* buffer[] = {"General", "Audio", "Buffer", nullptr};
    EXPECT_NE(manager->findPreference(buffer), nullptr);
    const char* missing[] = {"General", "Missing", nullptr};
    // With false the lookup creates nothing: the same path still leads nowhere in the calls that
    // follow.
    EXPECT_EQ(manager->findEntry(missing, false), nullptr);
    EXPECT_EQ(manager->findPreference(missing), nullptr);
    // A null path names no category at all and so yields the root.
    EXPECT_EQ(manager->findEntry(nullptr, false), manager->getTree()->getRoot());

    CmLinkedList found;
    EXPECT_TRUE(manager->collectPreferences(general, &found));
    // The two are Zeta and Alpha. Buffer lies one level deeper and is not collected; descending
    // into Audio would give 3.
    EXPECT_EQ(found.getCount(), 2) << "the category Audio carries no preference";
    CmLinkedList none;
    EXPECT_FALSE(manager->collectPreferences(missing, &none));

    // A leaf's entry loses the folder flag; a category keeps it.
    GTreeEntry* category = manager->findEntry(general, false);
    EXPECT_TRUE(category->hasFlag(GTreeEntry::kMayHaveEntries));
    // The first entry below General is the leaf Zeta, by the order checked above.
    EXPECT_FALSE(category->getFirstSubEntry()->hasFlag(GTreeEntry::kMayHaveEntries));
}

TEST_F(GPreferenceManagerTest, SettingsHooksRestoreAndStoreEverything)
{
    const char* path[] = {"General", nullptr};
    GPreferenceValue* a = addNumber("A", "a", path);
    GPreferenceValue* b = addNumber("B", "b", path);
    FDefaults* group = FDefaultPool::instance()->getGroup(kManagerGroup, 0, true);
    // Filing has already stored 0 under both keys. These writes change the settings only; the live
    // values follow when the load hook runs.
    group->setInt("a", 17);
    group->setInt("b", 18);
    GPreferenceManager::loadHook();
    EXPECT_EQ(a->getValue()->getValue(), 17);
    EXPECT_EQ(b->getValue()->getValue(), 18);
    a->getValue()->setValue(30);
    GPreferenceManager::saveHook();
    EXPECT_EQ(group->getInt64("a"), 30);
}

TEST_F(GPreferenceManagerTest, PresetsStoreEveryIdentifiedPreference)
{
    const char* general[] = {"General", nullptr};
    const char* audio[] = {"Audio", nullptr};
    GPreferenceValue* a = addNumber("A", "a", general);
    GPreferenceValue* b = addNumber("B", "b", audio);
    // C has neither a settings key nor an identifier, so a preset has no name to keep it under. It
    // is filed so that storing and restoring have to cope with such an entry.
    auto* anonymous = new GPreferenceValue(GPreferenceValue::kNumber, "C", nullptr);
    manager->addValue(anonymous, audio);
    auto* presetOnly = new GPreferenceValue(GPreferenceValue::kNumber, "D", new UIntValue(0, 100));
    presetOnly->setIdentifier("K");
    manager->addValue(presetOnly, audio);
    a->getValue()->setValue(5);
    b->getValue()->setValue(6);
    presetOnly->getValue()->setValue(7);

    FAttributes preset;
    EXPECT_TRUE(manager->storeAttributes(preset));
    EXPECT_TRUE(preset.contains("GPreferenceManagerTesta"));
    EXPECT_TRUE(preset.contains("GPreferenceManagerTestb"));
    EXPECT_TRUE(preset.contains("K")) << "an identifier alone is enough for presets";
    // D has no settings group, so its identifier serves presets and nothing is written to the
    // settings.
    EXPECT_FALSE(FDefaultPool::instance()->getGroup(kManagerGroup, 0, true)->contains("K"));

    a->getValue()->setValue(0);
    b->getValue()->setValue(0);
    FAttributes partial;
    // A preset is nested: the outer key is the preference's identifier, and the object below it
    // holds the number under "Value".
    FAttributes* onlyA = new FAttributes;
    onlyA->setInt("Value", 9);
    partial.setObject("GPreferenceManagerTesta", onlyA, true);
    EXPECT_TRUE(manager->restoreAttributes(partial));
    EXPECT_EQ(a->getValue()->getValue(), 9);
    // Restoring from a preset marks the preference as pending. A plain setValue does not, as b
    // shows: it was set twice and stays unmarked.
    EXPECT_TRUE(a->isPending());
    EXPECT_EQ(b->getValue()->getValue(), 0) << "absent from the preset: kept";
    EXPECT_FALSE(b->isPending());

    EXPECT_TRUE(manager->restoreAttributes(preset));
    EXPECT_EQ(a->getValue()->getValue(), 5);
    EXPECT_EQ(b->getValue()->getValue(), 6);
}

TEST_F(GPreferenceManagerTest, MarkedOnlyPresetsTakeMarkedFolders)
{
    const char* general[] = {"General", nullptr};
    const char* audio[] = {"Audio", nullptr};
    addNumber("A", "a", general);
    addNumber("B", "b", audio);
    manager->setStoreMarkedOnly(true);
    FAttributes empty;
    // The switch is on but no folder is marked yet, so neither preference gets into the preset.
    manager->storeAttributes(empty);
    EXPECT_FALSE(empty.contains("GPreferenceManagerTesta"));
    EXPECT_FALSE(empty.contains("GPreferenceManagerTestb"));

    // The mark goes on the category, not on the preference; B is stored because its folder Audio
    // is marked, while A's folder is not.
    manager->findEntry(audio, false)->setFlag(GTreeEntry::kStoreMark, true);
    FAttributes marked;
    manager->storeAttributes(marked);
    EXPECT_FALSE(marked.contains("GPreferenceManagerTesta"));
    EXPECT_TRUE(marked.contains("GPreferenceManagerTestb"));
}

TEST_F(GPreferenceManagerTest, CommandsStepAndTellWhatTheyDid)
{
    // Commands must be enabled before the preferences are filed, because a preference gets its
    // command name at filing.
    manager->setCommandsEnabled(true);
    EXPECT_TRUE(GCommandManager::instance()->isHandler(manager));
    const char* path[] = {"Editing", nullptr};
    auto* onOff = new GPreferenceValue(GPreferenceValue::kOnOff, "Snap", nullptr);
    ASSERT_TRUE(manager->addValue(onOff, path));
    auto* choiceValue = new UStringListValue;
    for (const char* text : {"Red", "Green", "Blue"})
        choiceValue->addString(text);
    auto* choice = new GPreferenceValue(GPreferenceValue::kChoice, "Colour", choiceValue);
    ASSERT_TRUE(manager->addValue(choice, path));
    EXPECT_STREQ(onOff->getCommandName().text(), "Editing - Snap");

    GCommand* snap = GCommandManager::instance()->findCommand("Preferences", "Editing - Snap");
    ASSERT_NE(snap, nullptr);
    EXPECT_STREQ(snap->getTitle(), "Editing - Snap");
    snap->execute(0);
    EXPECT_EQ(onOff->getValue()->getValue(), 1);
    EXPECT_EQ(popupText(), "Activated: Editing - Snap");
    snap->execute(0);
    EXPECT_EQ(popupText(), "Deactivated: Editing - Snap");

    // 2 is Blue, the last of three entries, so one step wraps round to 0 and the message names
    // Red.
    choice->getValue()->setValue(2);
    GCommand* colour = GCommandManager::instance()->findCommand("Preferences", "Editing - Colour");
    ASSERT_NE(colour, nullptr);
    colour->execute(0);
    EXPECT_EQ(choice->getValue()->getValue(), 0);
    EXPECT_EQ(popupText(), "Editing - Colour: Red");

    // While an editor holds the control, the command changes nothing.
    UView* control = onOff->createView(URect(0, 0, 200, 18));
    // The earlier messages are closed first, so that an empty pop-up text proves the blocked
    // command showed nothing.
    UDesktop::getDesktop()->closeWindowsOfClass("UPopupWindow");
    snap->execute(0);
    // Two executions took Snap from 0 to 1 and back to 0; a third one that got through would leave
    // 1.
    EXPECT_EQ(onOff->getValue()->getValue(), 0);
    EXPECT_EQ(popupText(), "");
    onOff->closeView();
    control->release();

    // A command whose preference went.
    GAction orphan("Preferences", "Editing - Gone");
    orphan.setDescription("Gone");
    // No preference is filed under this path, so the message falls back on the action's
    // description instead of its name.
    EXPECT_EQ(GCommandManager::instance()->interpret(&orphan), 0);
    EXPECT_EQ(popupText(), "Changed: Gone");

    manager->setCommandsEnabled(false);
    EXPECT_FALSE(GCommandManager::instance()->isHandler(manager));
    // Both commands are taken out by category and name, so a later lookup does not find commands
    // of a manager that is gone.
    GCommandManager::instance()->unregisterCommand("Preferences", "Editing - Snap");
    GCommandManager::instance()->unregisterCommand("Preferences", "Editing - Colour");
    UDesktop::getDesktop()->closeWindowsOfClass("UPopupWindow");
}

TEST_F(GPreferenceManagerTest, PreferencesFiledWithoutCommandsGetNone)
{
    const char* path[] = {"Quiet", nullptr};
    auto* onOff = new GPreferenceValue(GPreferenceValue::kOnOff, "Mute", nullptr);
    manager->addValue(onOff, path);
    // Enabling comes after filing here, and it does not go back over preferences already in the
    // tree.
    manager->setCommandsEnabled(true);
    EXPECT_TRUE(onOff->getCommandName().isEmpty());
    EXPECT_EQ(GCommandManager::instance()->findCommand("Preferences", "Quiet - Mute"), nullptr);
    manager->setCommandsEnabled(false);
}

TEST_F(GPreferenceManagerTest, PageIndexByPathText)
{
    const char* general[] = {"General", nullptr};
    const char* audio[] = {"General", "Audio", nullptr};
    const char* midi[] = {"MIDI", nullptr};
    addNumber("A", "a", general);
    addNumber("B", "b", audio);
    addNumber("C", "c", midi);
    EXPECT_EQ(manager->findPageIndex("General"), 0);
    // Pages are counted in tree order, nested categories included, and preferences take no number:
    // otherwise A would push Audio to 2. The path text joins names with a bare "-", unlike the " -
    // " in command names.
    EXPECT_EQ(manager->findPageIndex("General-Audio"), 1);
    EXPECT_EQ(manager->findPageIndex("MIDI"), 2);
    EXPECT_EQ(manager->findPageIndex("Nowhere"), -1);
    EXPECT_EQ(manager->findPageIndex(""), -1);
    EXPECT_EQ(manager->findPageIndex(nullptr), -1);
}
