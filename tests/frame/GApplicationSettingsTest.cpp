// The settings group "GApplication", the preferences a mask selects, the
// preference callback and the undo-limit value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/FDefaultPool.h"
#include "commands/GActionProcessor.h"
#include "core/FMessenger.h"
#include "frame/GApplication.h"
#include "frame/GMaxUndoValue.h"
#include "frame/UController.h"
#include "gui/AlertTestSupport.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"

namespace {

class SettingsApplication : public GApplication
{
public:
    SettingsApplication() : GApplication(1, "Settings", false) {}
};

class GApplicationSettingsTest : public AlertFixture
{
protected:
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
        int32 value = -12345;
        FDefaultPool::instance()->getInt("GApplication", key, &value);
        return value;
    }
};

TEST_F(GApplicationSettingsTest, DefaultsAreWrittenOnlyWhereAbsent)
{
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
    SettingsApplication application;
    EXPECT_EQ(application.getAutoSaveInterval(), 600000);
    EXPECT_EQ(application.getAutoSaveFiles(), 1);
    int dialogs = 0;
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
    EXPECT_EQ(application.getStartupAction(), 4);
    EXPECT_FALSE(application.isAutoSave());

    application.setAutoSave(true);
    application.setStartupAction(2);
    application.setUsageProfiling(true);
    GApplication::storeSettings();
    EXPECT_EQ(stored("Auto Save State"), 1);
    EXPECT_EQ(stored("Startup Action"), 2);
    EXPECT_EQ(stored("Usage Profile"), 1);
    application.setUsageProfiling(false);
    application.setAutoSave(false);
}

std::vector<std::string> selected(int32 mask)
{
    std::vector<std::string> names;
    for (const GApplication::PreferenceEntry* entry : GApplication::selectPreferences(mask))
        names.push_back(entry->name);
    return names;
}

TEST(GApplicationPreferencesTest, TheMaskSelectsInRegistrationOrder)
{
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
    GMaxUndoValue value(1, 100000);
    value.setValue(100000);
    FString text;
    value.getText(text);
    EXPECT_STREQ(text.text(), "\xB0");
    value.setValue(25);
    value.getText(text);
    EXPECT_STREQ(text.text(), "25");
    const struct
    {
        const char* typed;
        int32 result;
    } cases[] = {{"12", 12}, {"unlimited", 100000}, {"\xB0", 100000}, {"", 100000}, {"7", 7}};
    for (const auto& c : cases) {
        value.setText(c.typed);
        EXPECT_EQ(value.getValue(), c.result) << c.typed;
    }
    auto* copy = static_cast<GMaxUndoValue*>(value.clone());
    EXPECT_TRUE(copy->isA("GMaxUndoValue"));
    copy->release();
}

TEST_F(GApplicationSettingsTest, PreferenceValuesMoveTheProgramsState)
{
    SettingsApplication application;
    const int32 savedSteps = GActionProcessorBase::maxUndoSteps;

    GMaxUndoValue undo(1, 100000);
    undo.setTag(GApplication::kMaximumUndoTag);
    undo.setValue(100000);
    GApplication::onPreference(&undo, true);
    EXPECT_EQ(GActionProcessorBase::maxUndoSteps, -1);
    undo.setValue(5);
    GApplication::onPreference(&undo, false);
    EXPECT_EQ(undo.getValue(), 100000);
    undo.setValue(40);
    GApplication::onPreference(&undo, true);
    EXPECT_EQ(GActionProcessorBase::maxUndoSteps, 40);
    GActionProcessorBase::maxUndoSteps = savedSteps;

    UFloatValue interval(0.5f, 60.0f);
    interval.setTag(GApplication::kAutoSaveIntervalTag);
    interval.setFloatValue(2.5f, false);
    GApplication::onPreference(&interval, true);
    EXPECT_EQ(application.getAutoSaveInterval(), 150000);
    application.setAutoSaveInterval(600000);
    GApplication::onPreference(&interval, false);
    EXPECT_FLOAT_EQ(interval.getFloatValue(), 10.0f);

    UIntValue send(0, 1);
    send.setTag(GApplication::kSendUsageProfileTag);
    send.setValue(1);
    GApplication::onPreference(&send, true);  // too little data: the alert
    EXPECT_EQ(send.getValue(), 0);

    UIntValue profiling(0, 1);
    profiling.setTag(GApplication::kUsageProfileTag);
    profiling.setValue(1);
    GApplication::onPreference(&profiling, true);
    EXPECT_TRUE(application.isUsageProfiling());
    application.setUsageProfiling(false);
    GApplication::onPreference(&profiling, false);
    EXPECT_EQ(profiling.getValue(), 0);

    UIntValue startup(0, 5);
    startup.setTag(GApplication::kStartupActionTag);
    startup.setValue(3);
    GApplication::onPreference(&startup, true);
    EXPECT_EQ(application.getStartupAction(), 3);
}

}  // namespace
