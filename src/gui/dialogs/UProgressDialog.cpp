#include "gui/dialogs/UProgressDialog.h"

#include <algorithm>
#include <cstring>

#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextView.h"
#include "gui/dialogs/UProgressBar.h"
#include "gui/dialogs/UProgressHook.h"
#include "gui/dialogs/UProgressIntValue.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValue.h"
#include "skin/FViewNode.h"
#include "skin/UIWizard.h"

namespace {

UTranslatableString textProgress("Progress");
UTranslatableString textAbort("Abort");
UTranslatableString textEstimate("Estimated Time Remaining:");
UTranslatableString textHour("hour");
UTranslatableString textMinutes("minutes");
UTranslatableString textSeconds("sec");

constexpr int32 kWidth = 400;
constexpr int32 kHeight = 140;
constexpr int32 kMultiStepHeight = 210;
constexpr int32 kAbortWidth = 100;
// The remaining-time line holds at most this many characters.
constexpr int32 kTimeTextLength = 255;

const char* titleOr(const char* title)
{
    return title ? title : textProgress.getText();
}

int32 dialogMetric(UScheme* scheme, const char* name, int32 fallback)
{
    return scheme ? scheme->getMetric(UScheme::getMetricId(name)) : fallback;
}

UTextView* addLine(UView* dialog, const URect& rect, int32 style, UValue* value)
{
    auto* line = new UTextView(rect, "", style, value);
    dialog->addSubView(line);
    return line;
}

UProgressBar* addBar(UView* dialog, const URect& rect, UValue* value, int32 flags)
{
    auto* made = new UProgressBar(rect, value, flags | UNativeProgressBar::kBorder);
    made->setControlMax(100);
    dialog->addSubView(made);
    return made;
}

}  // namespace

UProgressDialog::UProgressDialog(const URect& frameRect, const char* title, bool* flag)
    : UModalDialog(frameRect, getTemplateStyle(), titleOr(title)), cancelFlag(flag)
{
    startTime = UController::getCurrentTicks();
    if (cancelFlag)
        *cancelFlag = false;
}

UProgressDialog::UProgressDialog(const char* title, bool* flag, int32 flags)
    : UProgressDialog(URect(0, 0, kWidth, kHeight), title, flag)
{
    dialogFlags = flags;
    values.newStringValue(nullptr, kTitleTag, "title")->setText(name.text());
    values.newStringValue(nullptr, kInfoTag, "info");
    values.newStringValue(nullptr, kTimeTag, "time");
    values.newValue(this, kAbortTag, "abort");
    values.addValue(new UProgressIntValue, nullptr, kProgressTag, "progress");

    UIWizard* wizard = UIWizard::getGlobal();
    if (UView* view = wizard ? wizard->createTemplateView("ProgressDialog", this, nullptr) : nullptr) {
        addSubView(view);
        sizeToContent(0, 0);
        moveOnScreen();
        return;
    }
    UScheme* scheme = getScheme();
    const int32 m = dialogMetric(scheme, "margin", 8);
    const int32 w = getWidth();
    addLine(this, URect(m, 30, w - m, 50), 0x2001, values.findValue("info"));
    bar = addBar(this, URect(m, 50, w - m, 75), values.findValue("progress"), dialogFlags);
    if (dialogFlags & kTimeRemaining) {
        addLine(this, URect(m, 85, w - m, 105), 1, values.findValue("time"));
        resetEstimate();
    }
    if (cancelFlag)
        addAbortButton();
    moveOnScreen();
}

UProgressDialog::~UProgressDialog()
{
    if (blocking)
        if (UController* app = UController::getController())
            app->endBlockingWindow(this);
    values.removeAll();
}

bool UProgressDialog::isA(const char* className) const
{
    return className && std::strcmp(className, "UProgressDialog") == 0;
}

bool UProgressDialog::isKindOf(const char* className) const
{
    return UProgressDialog::isA(className) || UModalDialog::isKindOf(className);
}

uint32 UProgressDialog::getTemplateStyle()
{
    uint32 style = 0;
    return UIWizard::findTemplateStyle("ProgressDialog", style) ? style : kPlainStyle;
}

void UProgressDialog::addAbortButton()
{
    UScheme* scheme = getScheme();
    if (!scheme)
        return;
    const int32 m = dialogMetric(scheme, "margin", 8);
    const int32 bh = dialogMetric(scheme, "buttonheight", 20);
    const int32 w = getWidth();
    const int32 h = getHeight();
    UControl* button = scheme->createControl(UScheme::kTextButton, URect(w - m - kAbortWidth, h - m - bh, w - m, h - m),
                                             0, values.findValue("abort"), textAbort.getText());
    if (!button)
        return;
    addSubView(button);
}

bool UProgressDialog::show()
{
    if (isVisible())
        return true;
    UWindow::show();
    if (UController* app = UController::getController()) {
        app->beginBlockingWindow(this);
        blocking = true;
    }
    UProgressHook::processEvents();
    return true;
}

void UProgressDialog::close()
{
    if (blocking) {
        blocking = false;
        if (UController* app = UController::getController())
            app->endBlockingWindow(this);
    }
    UWindow::close();
}

void UProgressDialog::cancel()
{
    if (!cancelFlag)
        return;
    *cancelFlag = true;
    cancelRequested = true;
}

bool UProgressDialog::onKeyDown(const UKeyCode& keyCode)
{
    if (cancelFlag &&
        ((keyCode.character == '.' && keyCode.modifiers == UKeyCode::kCommand) || keyCode.virtualKey == kEscapeKey))
        cancel();
    return true;
}

void UProgressDialog::update(CmObject* changedObject, int32)
{
    if (changedObject && changedObject->isKindOf("UValue") &&
        static_cast<UValue*>(changedObject)->getTag() == kAbortTag)
        cancel();
}

UValue* UProgressDialog::findValue(const char* valueName)
{
    return values.findValue(valueName);
}

bool UProgressDialog::checkCondition(const char* condition)
{
    return condition && std::strcmp(condition, "canCancel") == 0 && cancelFlag != nullptr;
}

UView* UProgressDialog::onViewCreated(UView* view, FViewNode* node)
{
    const char* nodeName = node ? node->getName() : nullptr;
    if (!view || !nodeName)
        return view;
    if (std::strcmp(nodeName, "progress") == 0 && view->isKindOf("UProgressBar")) {
        bar = static_cast<UProgressBar*>(view);
        bar->setFlags(dialogFlags);
        bar->invalidateAll();
    } else if (std::strcmp(nodeName, "abort") == 0 && view->isKindOf("UControl")) {
        abortControl = static_cast<UControl*>(view);
        abortControl->hide();
    }
    return view;
}

void UProgressDialog::setCancelFlag(bool* flag)
{
    if (!cancelFlag && flag) {
        if (abortControl)
            abortControl->show();
        else
            addAbortButton();
    }
    cancelFlag = flag;
}

void UProgressDialog::setInfoText(const char* text)
{
    if (UValue* value = values.findValue("info")) {
        value->setText(text);
        UProgressHook::processEvents();
    }
}

void UProgressDialog::setStepText(const char* text)
{
    if (UValue* value = values.findValue("step")) {
        value->setText(text);
        UProgressHook::processEvents();
    }
}

void UProgressDialog::getText(FString& out)
{
    out = "";
    if (UValue* value = values.findValue("info"))
        value->getText(out);
}

void UProgressDialog::setProgress(int32 value)
{
    if (setNamed("progress", &UValue::setValue, value))
        updateTimeRemaining();
}

bool UProgressDialog::setNamed(const char* valueName, void (UValue::*setter)(int32), int32 value)
{
    UValue* named = values.findValue(valueName);
    if (named)
        (named->*setter)(value);
    return named != nullptr;
}

void UProgressDialog::setProgressMin(int32 value)
{
    setNamed("progress", &UValue::setMin, value);
}

void UProgressDialog::setProgressMax(int32 value)
{
    setNamed("progress", &UValue::setMax, value);
}

void UProgressDialog::setStepValue(int32 value)
{
    if (setNamed("progressstepbar", &UValue::setValue, value))
        updateTimeRemaining();
}

int32 UProgressDialog::getStepValue()
{
    UValue* steps = values.findValue("progressstepbar");
    return steps ? steps->getValue() : 0;
}

void UProgressDialog::setStepMin(int32 value)
{
    setNamed("progressstepbar", &UValue::setMin, value);
}

void UProgressDialog::setStepMax(int32 value)
{
    setNamed("progressstepbar", &UValue::setMax, value);
}

void UProgressDialog::setBarFlags(int32 flags)
{
    if (bar)
        bar->setFlags(flags);
}

void UProgressDialog::resetEstimate()
{
    startTime = UController::getCurrentTicks();
    shownSeconds = kNoTimeShown;
}

void UProgressDialog::updateTimeRemaining()
{
    if (UValue* progress = values.findValue("progress"))
        showEstimate(progress->getNormalized());
}

void UProgressDialog::showEstimate(float fraction)
{
    const uint32 now = UController::getCurrentTicks();
    if (fraction == 0.0f) {
        startTime = now;
        return;
    }
    fraction = std::min(fraction, 1.0f);
    const double elapsed = double(now - startTime) / 1000.0;
    if (elapsed < 0.5)
        return;
    auto remaining = uint32(std::max(0.0, elapsed / double(fraction) + 0.5 - elapsed));
    if (remaining > 60) {
        if (fraction < 0.01f)
            remaining -= remaining % 10;
        else if (fraction < 0.03f)
            remaining -= remaining % 5;
    }
    if (remaining == shownSeconds)
        return;
    if (shownSeconds != kNoTimeShown && remaining > shownSeconds &&
        remaining - shownSeconds <= std::max<uint32>(5, remaining / 100))
        return;
    shownSeconds = remaining;
    const int32 hours = int32(remaining / 3600);
    const int32 minutes = int32((remaining % 3600) / 60);
    const int32 seconds = int32(remaining % 60);
    // The translated words go in as arguments: the format itself is fixed.
    FString text;
    if (hours > 0)
        text.format("%s %d%s %02d%s", textEstimate.getText(), hours, textHour.getText(), minutes,
                    textMinutes.getText());
    else if (minutes > 0)
        text.format("%s %d%s %02d%s", textEstimate.getText(), minutes, textMinutes.getText(), seconds,
                    textSeconds.getText());
    else
        text.format("%s %d%s", textEstimate.getText(), seconds, textSeconds.getText());
    if (text.length() > kTimeTextLength)
        text = FString(text.text(), kTimeTextLength);
    if (UValue* time = values.findValue("time"))
        time->setText(text.text());
}

// ---- UMultiStepProgressDialog -----------------------------------------------------------------

UMultiStepProgressDialog::UMultiStepProgressDialog(const char* title, bool* flag, int32 flags)
    : UProgressDialog(URect(0, 0, kWidth, kMultiStepHeight), title, flag)
{
    values.addValue(new UProgressIntValue, nullptr, kProgressTag, "progress");
    values.newStringValue(nullptr, kStepTag, "step");
    values.addValue(new UProgressIntValue, nullptr, kStepBarTag, "progressstepbar");
    values.newValue(this, kAbortTag, "abort");
    values.newStringValue(nullptr, kTimeTag, "time");
    values.newStringValue(nullptr, kInfoTag, "info");

    UScheme* scheme = getScheme();
    const int32 m = dialogMetric(scheme, "margin", 8);
    const int32 w = getWidth();
    addLine(this, URect(m, 30, w - m, 50), 0x2001, values.findValue("info"));
    bar = addBar(this, URect(m, 50, w - m, 75), values.findValue("progress"), flags);
    if (flags & kTimeRemaining) {
        addLine(this, URect(m, 85, w - m, 105), 1, values.findValue("time"));
        resetEstimate();
    }
    addLine(this, URect(m, 110, w - m, 130), 1, values.findValue("step"));
    stepBar = addBar(this, URect(m, 130, w - m, 155), values.findValue("progressstepbar"), flags);
    if (cancelFlag)
        addAbortButton();
    moveOnScreen();
}

bool UMultiStepProgressDialog::isA(const char* className) const
{
    return className && std::strcmp(className, "UMultiStepProgressDialog") == 0;
}

bool UMultiStepProgressDialog::isKindOf(const char* className) const
{
    return UMultiStepProgressDialog::isA(className) || UProgressDialog::isKindOf(className);
}

void UMultiStepProgressDialog::updateTimeRemaining()
{
    UValue* steps = values.findValue("progressstepbar");
    if (!steps || !bar)
        return;
    const int32 count = steps->getMax() != 0 ? steps->getMax() : 1;
    showEstimate((float(steps->getValue()) + bar->getValue()->getNormalized()) / float(count));
}
