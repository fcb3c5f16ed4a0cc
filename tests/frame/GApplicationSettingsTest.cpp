// The settings group "GApplication", the preferences a mask selects, the
// preference callback and the undo-limit value; the preferences filed with
// the preference manager, the link preference and the preferences editor
// opened by "File"/"Preferences".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/FDefaultPool.h"
#include "commands/GAction.h"
#include "commands/GActionProcessor.h"
#include "core/FClassRegistry.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "frame/GApplication.h"
#include "frame/GMaxUndoValue.h"
#include "frame/GPrefLink.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceManager.h"
#include "frame/ULinkView.h"
#include "frame/UController.h"
#include "gui/AlertTestSupport.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/UKnob.h"
#include "gui/controls/USlider.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UWindow.h"

namespace {

class SettingsApplication : public GApplication
{
public:
    SettingsApplication() : GApplication(1, "Settings", false) {}
};

class GApplicationSettingsTest : public AlertFixture
{
protected:
    // Many checks depend on a key being absent at first, so the whole group is removed both before
    // and after each test.
    void SetUp() override
    {
        AlertFixture::SetUp();
        FDefaultPool::instance()->removeGroup("GApplication", 0);
    }
    void TearDown() override
    {
        FDefaultPool::instance()->removeGroup("GApplication", 0);
        AlertFixture::TearDown();
    }
    static int32 stored(const char* key)
    {
        // A marker no setting uses. getInt() leaves the variable alone when the key is missing, so
        // -12345 coming back means that nothing is stored.
        int32 value = -12345;
        FDefaultPool::instance()->getInt("GApplication", key, &value);
        return value;
    }
};

TEST_F(GApplicationSettingsTest, DefaultsAreWrittenOnlyWhereAbsent)
{
    // Put in place before the defaults are written, to show that a value already there survives.
    FDefaultPool::instance()->setInt("GApplication", "Auto Save Interval", 1234);
    EXPECT_TRUE(GApplication::initializeSettings());
    EXPECT_EQ(stored("Auto Save State"), 0);
    EXPECT_EQ(stored("Auto Save Interval"), 1234);
    EXPECT_EQ(stored("Auto Save Files"), -12345);  // none registered
    EXPECT_EQ(stored("Startup Action"), 5);        // kind 1
    EXPECT_EQ(stored("Usage Profile"), 0);
}

TEST_F(GApplicationSettingsTest, StartupReadsAndTheSaveHookWritesTheGroup)
{
    FDefaultPool::instance()->setInt("GApplication", "Auto Save Interval", 90000);
    FDefaultPool::instance()->setInt("GApplication", "Auto Save Files", 3);
    FDefaultPool::instance()->setInt("GApplication", "Startup Action", 4);
    // The constructor does not read the group: the built-in 600000 ms and 1 file apply although
    // 90000 and 3 are already stored. Only startup() takes those over.
    SettingsApplication application;
    EXPECT_EQ(application.getAutoSaveInterval(), 600000);
    EXPECT_EQ(application.getAutoSaveFiles(), 1);
    int dialogs = 0;
    // The hook is global and refers to the local counter, so it has to be removed again before
    // this function returns.
    UModalDialog::setBeginHook([&](UModalDialog* dialog) {
        ++dialogs;
        dialog->close();
    });
    application.startup();  // 4 + 1: the options dialog
    UModalDialog::setBeginHook(nullptr);
    FMessenger::instance()->removePending(&application);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(application.getAutoSaveInterval(), 90000);
    EXPECT_EQ(application.getAutoSaveFiles(), 3);
    // The stored 4 is kept as it is; the added one only counts when the action is carried out.
    EXPECT_EQ(application.getStartupAction(), 4);
    EXPECT_FALSE(application.isAutoSave());

    application.setAutoSave(true);
    application.setStartupAction(2);
    application.setUsageProfiling(true);
    // Static and without arguments, yet it writes the values just set, so it works on the running
    // application. Nothing reaches the pool from the setters alone in what this test relies on.
    GApplication::storeSettings();
    EXPECT_EQ(stored("Auto Save State"), 1);
    EXPECT_EQ(stored("Startup Action"), 2);
    EXPECT_EQ(stored("Usage Profile"), 1);
    application.setUsageProfiling(false);
    application.setAutoSave(false);
}

// Turns a mask into the names of the chosen entries, in the order selectPreferences() gives them,
// so a case can compare both selection and order.
std::vector<std::string> selected(int32 mask)
{
    std::vector<std::string> names;
    for (const GApplication::PreferenceEntry* entry : GApplication::selectPreferences(mask))
        names.push_back(entry->name);
    return names;
}

TEST(GApplicationPreferencesTest, TheMaskSelectsInRegistrationOrder)
{
    // One entry can answer to several bits, and one shared bit is enough: "Live Window Resize" is
    // found under 0x200, 0x10 and 0x100. For 0x81 the bit 0x1 gives only "Knob Mode", so the other
    // two names come from 0x80. Mask 0 selects nothing.
    const struct
    {
        int32 mask;
        std::vector<std::string> names;
    } cases[] = {
        {0x200, {"Live Window Resize"}},
        {0x1, {"Knob Mode"}},
        {0x4, {"Maximum Undo"}},
        {0x8, {"Auto Save", "Auto Save Interval", "Maximum Backup Files"}},
        {0x10, {"Live Window Resize", "Maximum Backup Files"}},
        {0x100, {"Live Window Resize", "Usage Profile", "Send Usage Profile to Korvalund", "Usage Profiling Info"}},
        {0x81, {"Knob Mode", "Slider Mode", "Live Window Resize"}},
        {0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selected(c.mask), c.names) << c.mask;
}

TEST(GMaxUndoValueTest, TheMaximumReadsAsInfinity)
{
    // The upper end of the range, 100000, stands for "no limit" and is shown as a single character
    // in place of its digits.
    GMaxUndoValue value(1, 100000);
    value.setValue(100000);
    FString text;
    value.getText(text);
    EXPECT_STREQ(text.text(), "\xB0");
    value.setValue(25);
    value.getText(text);
    EXPECT_STREQ(text.text(), "25");
    // Text that does not begin with a digit gives the maximum, and so does empty text. The last
    // case, "7", shows that an ordinary number is still accepted after that.
    const struct
    {
        const char* typed;
        int32 result;
    } cases[] = {{"12", 12}, {"unlimited", 100000}, {"\xB0", 100000}, {"", 100000}, {"7", 7}};
    for (const auto& c : cases) {
        value.setText(c.typed);
        EXPECT_EQ(value.getValue(), c.result) << c.typed;
    }
    // clone() is cast down from its general return type, so the exact class is checked: a clone
    // that lost the subclass would lose the special text as well.
    auto* copy = static_cast<GMaxUndoValue*>(value.clone());
    EXPECT_TRUE(copy->isA("GMaxUndoValue"));
    copy->release();
}

TEST_F(GApplicationSettingsTest, PreferenceValuesMoveTheProgramsState)
{
    SettingsApplication application;
    // The limit is a static member and would stay changed for later tests. This fixture does not
    // save it, so the test restores it itself.
    const int32 savedSteps = GActionProcessorBase::maxUndoSteps;

    GMaxUndoValue undo(1, 100000);
    // The tag is how onPreference() knows which setting a value belongs to, so it must be set
    // before the call.
    undo.setTag(GApplication::kMaximumUndoTag);
    undo.setValue(100000);
    // With true the value is carried into the program, with false the program's state is read back
    // into the value. The maximum becomes -1 in the processor.
    GApplication::onPreference(&undo, true);
    EXPECT_EQ(GActionProcessorBase::maxUndoSteps, -1);
    undo.setValue(5);
    // The 5 was never applied, so reading back replaces it: -1 in the processor becomes 100000 in
    // the value.
    GApplication::onPreference(&undo, false);
    EXPECT_EQ(undo.getValue(), 100000);
    undo.setValue(40);
    GApplication::onPreference(&undo, true);
    EXPECT_EQ(GActionProcessorBase::maxUndoSteps, 40);
    GActionProcessorBase::maxUndoSteps = savedSteps;

    UFloatValue interval(0.5f, 60.0f);
    interval.setTag(GApplication::kAutoSaveIntervalTag);
    interval.setFloatValue(2.5f, false);
    // The value is in minutes and the application keeps milliseconds: 2.5 x 60000 = 150000.
    GApplication::onPreference(&interval, true);
    EXPECT_EQ(application.getAutoSaveInterval(), 150000);
    application.setAutoSaveInterval(600000);
    // The way back divides: 600000 / 60000 = 10 minutes, replacing the 2.5.
    GApplication::onPreference(&interval, false);
    EXPECT_FLOAT_EQ(interval.getFloatValue(), 10.0f);

    UIntValue send(0, 1);
    send.setTag(GApplication::kSendUsageProfileTag);
    send.setValue(1);
    GApplication::onPreference(&send, true);  // too little data: the alert
    // The value acts as a button: it falls back to 0 once the request has been dealt with, even
    // when nothing was sent.
    EXPECT_EQ(send.getValue(), 0);

    UIntValue profiling(0, 1);
    profiling.setTag(GApplication::kUsageProfileTag);
    profiling.setValue(1);
    GApplication::onPreference(&profiling, true);
    EXPECT_TRUE(application.isUsageProfiling());
    application.setUsageProfiling(false);
    // The program's state was switched off directly, so the value still holds 1 until this call
    // reads the 0 back.
    GApplication::onPreference(&profiling, false);
    EXPECT_EQ(profiling.getValue(), 0);

    UIntValue startup(0, 5);
    startup.setTag(GApplication::kStartupActionTag);
    // The value holds the stored number, so 3 arrives as 3. The shift by the kind belongs to
    // effectiveStartupAction() and is not applied here.
    startup.setValue(3);
    GApplication::onPreference(&startup, true);
    EXPECT_EQ(application.getStartupAction(), 3);
}

// The application's preferences as the preference manager files them.
class ApplicationPreferencesTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        FDefaultPool::instance()->removeGroup("GApplication", 0);
        // The undo limit, the tool tips and the two control modes are static state that the
        // preferences filed in these tests can move. They are noted here so that TearDown() can
        // restore them.
        savedSteps = GActionProcessorBase::maxUndoSteps;
        savedTips = UController::areToolTipsEnabled();
        savedKnobMode = UKnob::getKnobMode();
        savedSliderMode = USlider::getSliderMode();
        manager = new GPreferenceManager;
        // Making a manager also makes it the global instance, which registerPreferences() relies
        // on since it is given no manager.
        ASSERT_EQ(GPreferenceManager::instance(), manager);
    }
    void TearDown() override
    {
        // There is no null check, so a test that releases the manager has to put a new one in its
        // place before it ends.
        manager->release();
        GActionProcessorBase::maxUndoSteps = savedSteps;
        UController::enableToolTips(savedTips);
        UKnob::setKnobMode(savedKnobMode);
        USlider::setSliderMode(savedSliderMode);
        FDefaultPool::instance()->removeGroup("GApplication", 0);
        DialogFixture::TearDown();
    }

    // The tree below the root, indented two spaces a level.
    std::vector<std::string> layout() const
    {
        std::vector<std::string> lines;
        GPreferenceManager::walkEntries(manager->getTree()->getRoot(), [&lines](GTreeEntry* entry) {
            // Entries directly below the root have depth 1 and get no indent; "Knob Mode" at depth
            // 3 gets 2 x (3 - 1) = 4 spaces. The depth must be at least 1, as a negative count
            // would turn into a huge size.
            std::string line(size_t(2 * (entry->getDepth() - 1)), ' ');
            // Null for an entry that is only a category; such a line shows the entry's own name
            // instead.
            const GPreference* preference = GPreferenceManager::preferenceOf(entry);
            lines.push_back(line + (preference ? preference->getName().text() : entry->getOwnName().text()));
        });
        return lines;
    }

    GPreferenceValue* find(const char* category, const char* name, const char* sub = nullptr)
    {
        // The path ends at the first null. "Editing", "Knob Mode" with the sub-category "Controls"
        // gives Editing, Controls, Knob Mode; without one, "General" and "On Startup" fill two
        // places and the third is already the end.
        const char* path[] = {category, sub ? sub : name, sub ? name : nullptr, nullptr};
        GPreference* preference = manager->findPreference(path);
        // Null also for a preference that exists but holds no value, such as the info link, so the
        // cast is valid whenever a pointer is returned.
        return preference && preference->isKindOf("GPreferenceValue") ? static_cast<GPreferenceValue*>(preference)
                                                                        : nullptr;
    }

    static std::vector<std::string> entries(UValue* value)
    {
        std::vector<std::string> texts;
        // The cast is unchecked: callers may pass only the value of a list preference.
        auto* list = static_cast<UStringListValue*>(value);
        for (int32 i = 0; i < list->countStrings(); ++i)
            texts.push_back(list->getStringAt(i));
        return texts;
    }

    // Holds the test's own reference. Tests that need an empty tree release it and make another.
    GPreferenceManager* manager = nullptr;
    int32 savedSteps = 0;
    bool savedTips = true;
    int16 savedKnobMode = 0;
    int16 savedSliderMode = 0;
};

TEST_F(ApplicationPreferencesTest, EveryBitFilesItsPreferencesByCategory)
{
    // Categories and preferences in the order of registration.
    SettingsApplication application;
    // 0x3FF sets the ten lowest bits, from 0x1 to 0x200, which covers every single mask used in
    // these tests.
    GApplication::registerPreferences(0x3FF);
    EXPECT_EQ(layout(), (std::vector<std::string>{
                            "Editing",
                            "  Controls",
                            "    Knob Mode",
                            "    Slider Mode",
                            "  Drag Delay",
                            "General",
                            "  Show Tips",
                            "  Live Window Resize",
                            "  Maximum Undo",
                            "  Auto Save",
                            "  Auto Save Interval",
                            "  Maximum Backup Files",
                            "  On Startup",
                            "  Usage Profile",
                            "  Send Usage Profile to Korvalund",
                            "  Usage Profiling Info",
                        }));
    // The identifier is separate from the visible name: "Live Window Resize" is filed as
    // "GApplicationWindow Live Resize". "Usage Profiling Info" has no row here, because it is a
    // link without a value and find() would give null for it.
    const struct
    {
        const char* category;
        const char* name;
        int32 kind;
        int32 tag;
        const char* sortKey;
        const char* identifier;
        const char* unit;
        const char* valueClass;
    } cases[] = {
        {"Controls", "Knob Mode", 2, 1006, "z Controls", "GApplicationKnob Mode", "", "UStringListValue"},
        {"Controls", "Slider Mode", 2, 1008, "z Controls", "GApplicationSlider Mode", "", "UStringListValue"},
        {"General", "Show Tips", 0, 1000, "", "GApplicationShow Tips", "", "UValue"},
        {"Editing", "Drag Delay", 3, 1007, "", "GApplicationDrag Delay", "ms", "UIntValue"},
        {"General", "Live Window Resize", 0, 1010, "", "GApplicationWindow Live Resize", "", "UValue"},
        {"General", "Maximum Undo", 3, 1001, "", "GApplicationMaximum Undo", "", "GMaxUndoValue"},
        {"General", "Auto Save", 0, 1002, "autoSave", "GApplication - AutosaveOnOff", "", "UValue"},
        {"General", "Auto Save Interval", 3, 1003, "autoSave", "GApplication - AutosaveInterval", "min",
         "UFloatValue"},
        {"General", "Maximum Backup Files", 3, 1004, "autoSave", "GApplication - AutosaveVersions", "", "UIntValue"},
        {"General", "On Startup", 2, 1005, "", "GApplication - StartupAction", "", "UStringListValue"},
        {"General", "Usage Profile", 0, 1009, "", "GApplicationUsage Profile", "", "UValue"},
        {"General", "Send Usage Profile to Korvalund", 6, 1011, "", "", "", "UValue"},
    };
    for (const auto& c : cases) {
        // "Controls" is not a top category but lies below "Editing", so its rows need the
        // three-part path.
        const bool controls = std::string(c.category) == "Controls";
        GPreferenceValue* preference =
            controls ? find("Editing", c.name, "Controls") : find(c.category, c.name);
        ASSERT_NE(preference, nullptr) << c.name;
        EXPECT_EQ(preference->getKind(), c.kind) << c.name;
        // These tags are what onPreference() goes by, so a wrong one would connect the control to
        // another setting or to none.
        EXPECT_EQ(preference->getValue()->getTag(), c.tag) << c.name;
        EXPECT_STREQ(preference->getSortKey().text(), c.sortKey) << c.name;
        FString identifier;
        preference->getIdentifier(identifier);
        EXPECT_STREQ(identifier.text(), c.identifier) << c.name;
        EXPECT_STREQ(preference->getUnit().text(), c.unit) << c.name;
        EXPECT_STREQ(preference->getValue()->getClassName(), c.valueClass) << c.name;
    }
    EXPECT_EQ(entries(find("Editing", "Knob Mode", "Controls")->getValue()),
              (std::vector<std::string>{"Circular", "Relative Circular", "Linear"}));
    EXPECT_EQ(entries(find("Editing", "Slider Mode", "Controls")->getValue()),
              (std::vector<std::string>{"Jump", "Touch", "Ramp", "Relative"}));
    UValue* delay = find("Editing", "Drag Delay")->getValue();
    EXPECT_EQ(delay->getValue(), 200) << "the drag delay is set before its preference is made";
    EXPECT_EQ(delay->getMax(), 500);
    UValue* files = find("General", "Maximum Backup Files")->getValue();
    EXPECT_EQ(files->getMin(), 1);
    EXPECT_EQ(files->getMax(), 25);
    // Values with a settings key register their defaults there.
    int32 stored = -1;
    // SetUp() removed the whole group, so the key can only be there because registering the
    // preferences wrote it.
    EXPECT_TRUE(FDefaultPool::instance()->getInt("GApplication", "Drag Delay", &stored));
    EXPECT_EQ(stored, 200);
}

TEST_F(ApplicationPreferencesTest, MasksAndTheMissingManager)
{
    SettingsApplication application;
    // The old manager goes before the next one is made, so there is no moment with two of them
    // claiming to be the global instance.
    manager->release();
    manager = nullptr;
    GApplication::registerPreferences(0x3FF);  // no manager: nothing to file, nothing breaks
    manager = new GPreferenceManager;
    GApplication::registerPreferences(0x200);
    // A category appears only when a preference needs it: with this mask there is "General" and no
    // "Editing".
    EXPECT_EQ(layout(), (std::vector<std::string>{"General", "  Live Window Resize"}));
    manager->release();
    manager = new GPreferenceManager;
    GApplication::registerPreferences(0x4);
    EXPECT_EQ(layout(), (std::vector<std::string>{"General", "  Maximum Undo"}));
}

TEST_F(ApplicationPreferencesTest, FiledValuesMoveTheProgramsState)
{
    SettingsApplication application;
    // Set before registering, because the value made for "Maximum Undo" takes its start from the
    // current limit.
    GActionProcessorBase::maxUndoSteps = 50;
    // 0x10C is 0x100 + 0x8 + 0x4: the usage entries, the three auto-save entries and the undo
    // limit.
    GApplication::registerPreferences(0x10C);
    UValue* undo = find("General", "Maximum Undo")->getValue();
    EXPECT_EQ(undo->getValue(), 50);
    // Unlike the earlier test nothing calls onPreference() here: edit() on a filed value is enough
    // to move the program's state.
    undo->edit(100000);
    EXPECT_EQ(GActionProcessorBase::maxUndoSteps, -1);
    FString text;
    undo->getText(text);
    EXPECT_STREQ(text.text(), "\xB0");
    undo->edit(30);
    EXPECT_EQ(GActionProcessorBase::maxUndoSteps, 30);
    // Typed text takes the same way as an edit, so the limit follows at once and goes back to -1.
    undo->setText("none");  // not a digit: the maximum
    EXPECT_EQ(undo->getValue(), 100000);
    EXPECT_EQ(GActionProcessorBase::maxUndoSteps, -1);

    UValue* interval = find("General", "Auto Save Interval")->getValue();
    interval->getText(text);
    EXPECT_STREQ(text.text(), "10.0") << "600000 ms";
    // Again minutes to milliseconds, 2.5 x 60000 = 150000, this time set off by the value itself.
    interval->setFloatValue(2.5f, true);
    EXPECT_EQ(application.getAutoSaveInterval(), 150000);

    UValue* autoSave = find("General", "Auto Save")->getValue();
    autoSave->edit(1);
    EXPECT_TRUE(application.isAutoSave());
    autoSave->edit(0);
    EXPECT_FALSE(application.isAutoSave());

    // Too little recorded to send: the alert, and the button is up again.
    UValue* send = find("General", "Send Usage Profile to Korvalund")->getValue();
    // The value is already back at 0 when edit() returns, so the button can be pressed again.
    send->edit(1);
    EXPECT_EQ(send->getValue(), 0);
}

TEST_F(ApplicationPreferencesTest, TheStartupListFollowsTheControllersKind)
{
    {
        // The block ends this application's life before the controller is replaced further down.
        SettingsApplication application;
        GApplication::registerPreferences(0x20);
        UValue* startup = find("General", "On Startup")->getValue();
        EXPECT_EQ(entries(startup),
                  (std::vector<std::string>{"Open Last Project", "Open 'Default' Template", "Show Open Dialog",
                                            "Show Template Dialog", "Show Open Options Dialog"}));
        // The value is the position in the list. Position 0 is "Open Last Project" here, and
        // effectiveStartupAction() adds the kind 1 to reach the matching action.
        startup->edit(0);
        EXPECT_EQ(application.getStartupAction(), 0);
        EXPECT_EQ(GApplication::effectiveStartupAction(0, 1), GApplication::kOpenLastProject);
    }
    // A fresh manager gives an empty tree, so the list found below is the one made for the new
    // controller.
    manager->release();
    manager = new GPreferenceManager;
    controller->release();
    // Kind 0 this time, stored in the fixture's own pointer so that it does not keep the released
    // controller.
    controller = new UController(0);
    GApplication::registerPreferences(0x20);
    const std::vector<std::string> texts = entries(find("General", "On Startup")->getValue());
    // Fatal, because front() on an empty vector is undefined. The sixth entry is "Do Nothing" at
    // the front, which moves the others up by one and is why kind 0 adds nothing to the stored
    // value.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts.front(), "Do Nothing");
}

TEST_F(ApplicationPreferencesTest, TheInfoLinkShowsTheConfiguredAddress)
{
    // Stored before registering, since the link gets its address when the preference is made.
    FDefaultPool::instance()->setString("GApplication", GApplication::kUsageInfoAddressKey,
                                        "https://example.com/usage");
    GApplication::registerPreferences(0x100);
    // Looked up directly and not through find(), which returns null for a preference that holds no
    // value.
    const char* path[] = {"General", "Usage Profiling Info", nullptr};
    GPreference* preference = manager->findPreference(path);
    ASSERT_NE(preference, nullptr);
    ASSERT_TRUE(preference->isA("GPrefLink"));
    EXPECT_STREQ(static_cast<GPrefLink*>(preference)->getAddress().text(), "https://example.com/usage");
    // The link ends its branch of the tree; nothing is filed below it.
    EXPECT_TRUE(preference->isLeaf());
}

TEST(GPrefLinkTest, AViewOnlyWithNameAndAddress)
{
    // A view needs both a name and an address. A null address counts like an empty one, and a
    // missing name is enough to get no view.
    const struct
    {
        const char* name;
        const char* address;
        bool view;
    } cases[] = {
        {"Read more", "https://example.com/info", true},
        {"Read more", "", false},
        {"Read more", nullptr, false},
        {"", "https://example.com/info", false},
    };
    for (const auto& c : cases) {
        auto* link = new GPrefLink(c.name, c.address);
        // The caller owns the view that comes back, and it is released separately from the link
        // that made it.
        UView* view = link->createView(URect(8, 8, 300, 26));
        EXPECT_EQ(view != nullptr, c.view) << c.name << " " << (c.address ? c.address : "(null)");
        if (view) {
            ASSERT_TRUE(view->isKindOf("ULinkView"));
            auto* shown = static_cast<ULinkView*>(view);
            EXPECT_STREQ(shown->getAddress(), c.address);
            ASSERT_NE(shown->getLabel(), nullptr);
            EXPECT_STREQ(shown->getLabel()->getName().text(), c.name);
            view->release();
        }
        link->release();
    }
    // Made from its class name alone, the link has neither name nor address. It is still a leaf,
    // but createView() gives null, as in the cases above.
    CmObject* made = FClassRegistry::instance()->createInstance("GPrefLink");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isKindOf("GPreference"));
    EXPECT_TRUE(static_cast<GPrefLink*>(made)->isLeaf());
    EXPECT_EQ(static_cast<GPrefLink*>(made)->createView(URect(0, 0, 100, 20)), nullptr);
    made->release();
}

TEST_F(ApplicationPreferencesTest, FilePreferencesOpensTheEditor)
{
    SettingsApplication application;
    // The preferences are filed before the command runs, so the editor has a page with the send
    // button to show.
    GApplication::registerPreferences(0x104);
    GPreferenceValue* send = find("General", "Send Usage Profile to Korvalund");
    ASSERT_NE(send, nullptr);
    int32 editors = 0;
    // Runs inside notify() while the editor is up. Closing the dialog at the end is what lets the
    // command return.
    onDialogs({[&editors, send](UModalDialog* dialog) {
        EXPECT_TRUE(dialog->isKindOf("GPreferenceEditor"));
        ++editors;
        // The page's button: the live value acts and is up again at once.
        ASSERT_NE(send->getEditValue(), nullptr);
        send->getEditValue()->edit(1);
        EXPECT_EQ(send->getValue()->getValue(), 0);
        dialog->close();
    }});
    // Same steps as in the document tests, limited to the one command; the message again keeps the
    // action's reference.
    auto ask = [&application](const char* kind) {
        FMessage message(kind);
        auto* action = new GAction("File", "Preferences");
        message.setObjectAttr("Action", action, 1);
        return application.notify(&message);
    };
    EXPECT_EQ(ask("CanInterpret"), 1);
    // Asking whether the command is available must not open the editor.
    EXPECT_EQ(editors, 0);
    EXPECT_EQ(ask("Interpret"), 1);
    EXPECT_EQ(editors, 1);
    // From here on the preference found above must not be used any more, since it was filed with
    // this manager.
    manager->release();
    manager = nullptr;
    // The answer is still 1 without a manager, so the unchanged count of editors is what shows
    // that no editor was opened.
    EXPECT_EQ(ask("Interpret"), 1) << "without a manager the command does nothing";
    EXPECT_EQ(editors, 1);
    // TearDown() releases the manager without testing for null and needs a live one.
    manager = new GPreferenceManager;
}

}  // namespace
