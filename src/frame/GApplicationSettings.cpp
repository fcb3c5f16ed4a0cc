// GApplication: the settings group "GApplication" (defaults, start-up
// reading, the save hook) and the application's preferences.
#include <iterator>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "commands/GActionProcessor.h"
#include "core/FInitializer.h"
#include "frame/GApplication.h"
#include "frame/GMaxUndoValue.h"
#include "frame/GPrefLink.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceManager.h"
#include "frame/GRecentDocumentPaths.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UKnob.h"
#include "gui/controls/USlider.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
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

UTranslatableString kPrefTextGeneral("General");
UTranslatableString kPrefTextEditing("Editing");
UTranslatableString kPrefTextControls("Controls");

UTranslatableString kPrefTextKnobMode("Knob Mode");
UTranslatableString kPrefTextSliderMode("Slider Mode");
UTranslatableString kPrefTextShowTips("Show Tips");
UTranslatableString kPrefTextDragDelay("Drag Delay");
UTranslatableString kPrefTextLiveResize("Live Window Resize");
UTranslatableString kPrefTextMaximumUndo("Maximum Undo");
UTranslatableString kPrefTextAutoSave("Auto Save");
UTranslatableString kPrefTextAutoSaveInterval("Auto Save Interval");
UTranslatableString kPrefTextBackupFiles("Maximum Backup Files");
UTranslatableString kPrefTextOnStartup("On Startup");
UTranslatableString kPrefTextUsageProfile("Usage Profile");
UTranslatableString kPrefTextSendUsageProfile("Send Usage Profile to Korvalund");
UTranslatableString kPrefTextUsageProfilingInfo("Usage Profiling Info");

UTranslatableString kPrefTextCircular("Circular");
UTranslatableString kPrefTextRelativeCircular("Relative Circular");
UTranslatableString kPrefTextLinear("Linear");
UTranslatableString kPrefTextJump("Jump");
UTranslatableString kPrefTextTouch("Touch");
UTranslatableString kPrefTextRamp("Ramp");
UTranslatableString kPrefTextRelative("Relative");
UTranslatableString kPrefTextDoNothing("Do Nothing");
UTranslatableString kPrefTextOpenLastProject("Open Last Project");
UTranslatableString kPrefTextOpenDefaultTemplate("Open 'Default' Template");
UTranslatableString kPrefTextShowOpenDialog("Show Open Dialog");
UTranslatableString kPrefTextShowTemplateDialog("Show Template Dialog");
UTranslatableString kPrefTextShowOpenOptions("Show Open Options Dialog");

UTranslatableString* const kKnobModeTexts[] = {&kPrefTextCircular, &kPrefTextRelativeCircular, &kPrefTextLinear};
UTranslatableString* const kSliderModeTexts[] = {&kPrefTextJump, &kPrefTextTouch, &kPrefTextRamp, &kPrefTextRelative};
// By stored start-up action; kind 1 has no "Do Nothing" (its values are one
// less than the actions).
UTranslatableString* const kStartupActionTexts[] = {&kPrefTextDoNothing,         &kPrefTextOpenLastProject,
                                                &kPrefTextOpenDefaultTemplate, &kPrefTextShowOpenDialog,
                                                &kPrefTextShowTemplateDialog, &kPrefTextShowOpenOptions};

constexpr const char* kAutoSaveSort = "autoSave";
constexpr int32 kInGeneral = GApplication::kGeneralCategory;

const GApplication::PreferenceEntry kApplicationPreferences[] = {
    {0x1, "Knob Mode", 2, GApplication::kKnobModeTag, GApplication::kControlsCategory, "z Controls", "Knob Mode",
     nullptr, nullptr, &kPrefTextKnobMode},
    {0x80, "Slider Mode", 2, GApplication::kSliderModeTag, GApplication::kControlsCategory, "z Controls",
     "Slider Mode", nullptr, nullptr, &kPrefTextSliderMode},
    {0x2, "Show Tips", 0, GApplication::kShowTipsTag, kInGeneral, nullptr, "Show Tips", nullptr, nullptr,
     &kPrefTextShowTips},
    {0x40, "Drag Delay", 3, GApplication::kDragDelayTag, GApplication::kEditingCategory, nullptr, "Drag Delay",
     nullptr, "ms", &kPrefTextDragDelay},
    {kLiveResizeMask, "Live Window Resize", 0, GApplication::kLiveResizeTag, kInGeneral, nullptr,
     "Window Live Resize", nullptr, nullptr, &kPrefTextLiveResize},
    {0x4, "Maximum Undo", 3, GApplication::kMaximumUndoTag, kInGeneral, nullptr, "Maximum Undo", nullptr, nullptr,
     &kPrefTextMaximumUndo},
    {0x8, "Auto Save", 0, GApplication::kAutoSaveTag, kInGeneral, kAutoSaveSort, nullptr,
     "GApplication - AutosaveOnOff", nullptr, &kPrefTextAutoSave},
    {0x8, "Auto Save Interval", 3, GApplication::kAutoSaveIntervalTag, kInGeneral, kAutoSaveSort, nullptr,
     "GApplication - AutosaveInterval", "min", &kPrefTextAutoSaveInterval},
    {0x18, "Maximum Backup Files", 3, GApplication::kBackupFilesTag, kInGeneral, kAutoSaveSort, nullptr,
     "GApplication - AutosaveVersions", nullptr, &kPrefTextBackupFiles},
    {0x20, "On Startup", 2, GApplication::kStartupActionTag, kInGeneral, nullptr, nullptr,
     "GApplication - StartupAction", nullptr, &kPrefTextOnStartup},
    {0x100, "Usage Profile", 0, GApplication::kUsageProfileTag, kInGeneral, nullptr, "Usage Profile", nullptr,
     nullptr, &kPrefTextUsageProfile},
    {0x100, "Send Usage Profile to Korvalund", 6, GApplication::kSendUsageProfileTag, kInGeneral, nullptr, nullptr,
     nullptr, nullptr, &kPrefTextSendUsageProfile},
    {0x100, "Usage Profiling Info", GApplication::kLinkPreference, 0, kInGeneral, nullptr, nullptr, nullptr, nullptr,
     &kPrefTextUsageProfilingInfo},
};

// The callback's mode that puts a value into effect (0 loads the program's
// state into it).
constexpr int32 kPreferenceApplyMode = 1;

UStringListValue* makeTextList(UTranslatableString* const* texts, size_t count)
{
    auto* list = new UStringListValue;
    for (size_t i = 0; i < count; ++i)
        list->addString(texts[i]->getText());
    return list;
}

// The value an entry shows; null lets the preference make its on/off or
// button value.
UValue* makeApplicationValue(const GApplication::PreferenceEntry& entry)
{
    switch (entry.tag) {
        case GApplication::kKnobModeTag:
            return makeTextList(kKnobModeTexts, std::size(kKnobModeTexts));
        case GApplication::kSliderModeTag:
            return makeTextList(kSliderModeTexts, std::size(kSliderModeTexts));
        case GApplication::kDragDelayTag:
            return new UIntValue(0, 500);
        case GApplication::kMaximumUndoTag:
            return new GMaxUndoValue(1, 100000);
        case GApplication::kAutoSaveIntervalTag: {
            auto* minutes = new UFloatValue(0.5f, 60.0f);
            minutes->setPrecision(1);
            return minutes;
        }
        case GApplication::kBackupFilesTag:
            return new UIntValue(1, 25);
        case GApplication::kStartupActionTag: {
            const size_t first = GApplication::controllerKind() == 1 ? 1 : 0;
            return makeTextList(kStartupActionTexts + first, std::size(kStartupActionTexts) - first);
        }
        default:
            return nullptr;
    }
}

GPreference* makeApplicationPreference(const GApplication::PreferenceEntry& entry)
{
    const char* name = entry.title->getText();
    if (entry.kind == GApplication::kLinkPreference) {
        FDefaultPool* pool = FDefaultPool::instance();
        const char* address = pool ? pool->getString(kSettingsGroup, GApplication::kUsageInfoAddressKey) : nullptr;
        return new GPrefLink(name, address);
    }
    auto callback = [](UValue* value, int32 mode) { GApplication::onPreference(value, mode == kPreferenceApplyMode); };
    auto* preference = new GPreferenceValue(entry.kind, name, callback, entry.tag, makeApplicationValue(entry));
    if (entry.defaultsKey)
        preference->setDefaultsKey(kSettingsGroup, entry.defaultsKey);
    if (entry.identifier)
        preference->setIdentifier(entry.identifier);
    if (entry.unit)
        preference->setUnit(entry.unit);
    return preference;
}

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
    GPreferenceManager* manager = GPreferenceManager::instance();
    if (!manager)
        return;
    const char* general[] = {kPrefTextGeneral.getText(), nullptr};
    const char* editing[] = {kPrefTextEditing.getText(), nullptr};
    const char* controls[] = {kPrefTextEditing.getText(), kPrefTextControls.getText(), nullptr};
    for (const PreferenceEntry* entry : selectPreferences(mask)) {
        if (entry->tag == kDragDelayTag)
            if (UController* controller = UController::getController())
                controller->setDragDelay(kPreferenceDragDelay);
        const char* const* path = entry->category == kControlsCategory  ? controls
                                  : entry->category == kEditingCategory ? editing
                                                                        : general;
        manager->addValue(makeApplicationPreference(*entry), path, entry->sortKey);
    }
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
