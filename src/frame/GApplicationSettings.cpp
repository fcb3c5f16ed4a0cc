// GApplication: the settings group "GApplication" (defaults, start-up
// reading, the save hook) and the application's preferences.
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "commands/GActionProcessor.h"
#include "core/FInitializer.h"
#include "frame/GApplication.h"
#include "frame/GRecentDocumentPaths.h"
#include "frame/UController.h"
#include "gui/controls/UKnob.h"
#include "gui/controls/USlider.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"

namespace {

constexpr const char* kSettingsGroup = "GApplication";
constexpr const char* kAutoSaveStateKey = "Auto Save State";
constexpr const char* kAutoSaveIntervalKey = "Auto Save Interval";
constexpr const char* kAutoSaveFilesKey = "Auto Save Files";
constexpr const char* kStartupActionKey = "Startup Action";
constexpr const char* kUsageProfileKey = "Usage Profile";
// The drag delay the "Drag Delay" preference starts from.
constexpr int32 kPreferenceDragDelay = 200;

const FInitializer applicationSettingsInitializer(GApplication::initializeSettings, "GApplication", nullptr);
[[maybe_unused]] const bool applicationSaveHookAdded =
    (FDefaultPool::addSaveHook(GApplication::storeSettings), true);

// Bits 0x2, 0x10, 0x20, 0x40, 0x80, 0x100 and 0x200 bring "Live Window Resize".
constexpr int32 kLiveResizeMask = 0x3F2;

const GApplication::PreferenceEntry kApplicationPreferences[] = {
    {0x1, "Knob Mode", 2, GApplication::kKnobModeTag},
    {0x80, "Slider Mode", 2, GApplication::kSliderModeTag},
    {0x2, "Show Tips", 0, GApplication::kShowTipsTag},
    {0x40, "Drag Delay", 3, GApplication::kDragDelayTag},
    {kLiveResizeMask, "Live Window Resize", 0, GApplication::kLiveResizeTag},
    {0x4, "Maximum Undo", 3, GApplication::kMaximumUndoTag},
    {0x8, "Auto Save", 0, GApplication::kAutoSaveTag},
    {0x8, "Auto Save Interval", 3, GApplication::kAutoSaveIntervalTag},
    {0x18, "Maximum Backup Files", 3, GApplication::kBackupFilesTag},
    {0x20, "On Startup", 2, GApplication::kStartupActionTag},
    {0x100, "Usage Profile", 0, GApplication::kUsageProfileTag},
    {0x100, "Send Usage Profile to Korvalund", 6, GApplication::kSendUsageProfileTag},
    {0x100, "Usage Profiling Info", -1, 0},
};

}  // namespace

bool GApplication::initializeSettings()
{
    if (!UController::getController())
        return true;
    FDefaultPool* pool = FDefaultPool::instance();
    if (!pool)
        return true;
    pool->addAutoSaver(GRecentDocumentPaths::instance());
    if (FDefaults* group = pool->getGroup(kSettingsGroup, 0, true)) {
        group->setIntDefault(kAutoSaveStateKey, 0);
        group->setIntDefault(kAutoSaveIntervalKey, 600000);
        group->setIntDefault(kStartupActionKey, controllerKind() == 1 ? kShowOpenOptions : kDoNothing);
        group->setIntDefault(kUsageProfileKey, 0);
    }
    return true;
}

void GApplication::storeSettings()
{
    GApplication* application = getGApplication();
    FDefaultPool* pool = FDefaultPool::instance();
    if (!application || !pool)
        return;
    if (!pool->getGroup(kSettingsGroup, 0, true))
        return;
    pool->setInt(kSettingsGroup, kAutoSaveStateKey, application->isAutoSave() ? 1 : 0);
    pool->setInt(kSettingsGroup, kAutoSaveIntervalKey, application->getAutoSaveInterval());
    pool->setInt(kSettingsGroup, kAutoSaveFilesKey, application->getAutoSaveFiles());
    pool->setInt(kSettingsGroup, kStartupActionKey, application->getStartupAction());
    pool->setInt(kSettingsGroup, kUsageProfileKey, application->isUsageProfiling() ? 1 : 0);
    application->saveUsageProfile();
}

void GApplication::readStartupSettings()
{
    FDefaultPool* pool = FDefaultPool::instance();
    bool autoSaveState = autoSave;
    int32 value = 0;
    if (pool) {
        if (pool->getInt(kSettingsGroup, kAutoSaveStateKey, &value))
            autoSaveState = value != 0;
        if (pool->getInt(kSettingsGroup, kAutoSaveIntervalKey, &value))
            autoSaveInterval = value;
        if (pool->getInt(kSettingsGroup, kAutoSaveFilesKey, &value))
            autoSaveFiles = value;
        if (pool->getInt(kSettingsGroup, kStartupActionKey, &value))
            startupAction = value;
    }
    setAutoSave(autoSaveState);
    value = 0;
    if (pool && !pool->getInt(kSettingsGroup, kUsageProfileKey, &value))
        value = 0;
    setUsageProfiling(value != 0);
    loadUsageProfile();
}

std::vector<const GApplication::PreferenceEntry*> GApplication::selectPreferences(int32 mask)
{
    std::vector<const PreferenceEntry*> selected;
    for (const PreferenceEntry& entry : kApplicationPreferences)
        if ((entry.mask & mask) != 0)
            selected.push_back(&entry);
    return selected;
}

void GApplication::registerPreferences(int32 mask)
{
    if ((mask & 0x40) != 0)
        if (UController* controller = UController::getController())
            controller->setDragDelay(kPreferenceDragDelay);
    // TODO: the preference manager (GPreferenceManager::addValue) takes each
    // selected entry as a GPreferenceValue calling onPreference, under the
    // categories General, Editing and Editing/Controls.
    (void)selectPreferences(mask);
}

void GApplication::onPreference(UValue* value, bool apply)
{
    if (!value)
        return;
    GApplication* application = getGApplication();
    UController* controller = UController::getController();
    const int32 number = value->getValue();
    switch (value->getTag()) {
        case kShowTipsTag:
            if (apply)
                UController::enableToolTips(number != 0);
            else
                value->setValue(UController::areToolTipsEnabled() ? 1 : 0);
            return;
        case kMaximumUndoTag:
            if (apply)
                GActionProcessorBase::maxUndoSteps = number >= value->getMax() ? -1 : number;
            else
                value->setValue(GActionProcessorBase::maxUndoSteps == -1 ? value->getMax()
                                                                         : GActionProcessorBase::maxUndoSteps);
            return;
        case kAutoSaveTag:
            if (application) {
                if (apply)
                    application->setAutoSave(number != 0);
                else
                    value->setValue(application->isAutoSave() ? 1 : 0);
            }
            return;
        case kAutoSaveIntervalTag:
            if (!application)
                return;
            if (!apply)
                value->setFloatValue(static_cast<float>(application->getAutoSaveInterval()) / 60000.0f, false);
            else if (value->isKindOf("UFloatValue"))
                application->setAutoSaveInterval(static_cast<int32>(value->getFloatValue() * 60000.0f));
            return;
        case kBackupFilesTag:
            if (application) {
                if (apply)
                    application->setAutoSaveFiles(number);
                else
                    value->setValue(application->getAutoSaveFiles());
            }
            return;
        case kStartupActionTag:
            if (application) {
                if (apply)
                    application->setStartupAction(number);
                else
                    value->setValue(application->getStartupAction());
            }
            return;
        case kKnobModeTag:
            if (apply) {
                UKnob::setKnobMode(static_cast<int16>(number));
                if (application)
                    application->onSettingsChanged(number);
            } else {
                value->setValue(UKnob::getKnobMode());
            }
            return;
        case kDragDelayTag:
            if (controller) {
                if (apply)
                    controller->setDragDelay(number);
                else
                    value->setValue(controller->getDragDelay());
            }
            return;
        case kSliderModeTag:
            if (apply)
                USlider::setSliderMode(static_cast<int16>(number));
            else
                value->setValue(USlider::getSliderMode());
            return;
        case kUsageProfileTag:
            if (application) {
                if (apply)
                    application->setUsageProfiling(number != 0);
                else
                    value->setValue(application->isUsageProfiling() ? 1 : 0);
            }
            return;
        case kLiveResizeTag:
            if (apply)
                UWindow::setLiveResize(number != 0);
            else
                value->setValue(UWindow::isLiveResize() ? 1 : 0);
            return;
        case kSendUsageProfileTag:
            if (apply && application)
                application->sendUsageProfile();
            value->setValue(0);
            return;
        default:
            return;
    }
}
