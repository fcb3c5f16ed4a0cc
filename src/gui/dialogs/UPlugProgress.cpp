#include "gui/dialogs/UPlugProgress.h"

#include "core/FHostClasses.h"
#include "frame/UController.h"
#include "gui/dialogs/UProgressBar.h"
#include "gui/dialogs/UProgressDialog.h"
#include "gui/dialogs/UProgressHook.h"
#include "gui/values/UValue.h"

constinit const FUID IProgress::iid(0xEC01E581, 0xCC4E4A06, 0xAFD4AD62, 0xBDBDBE15);

namespace {
struct ProgressStartup
{
    ProgressStartup()
    {
        addStartupFunction([] {
            FHostClasses::addClass(IProgress::iid,
                                   []() -> FUnknown* { return (new UPlugProgress)->asIProgress(); });
        });
    }
} progressStartup;
}  // namespace

UPlugProgress::~UPlugProgress()
{
    if (dialog)
        finish();
}

CmObject* UPlugProgress::clone() const
{
    return new UPlugProgress;
}

int32 UPlugProgress::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid && IProgress::iid.equals(iid)) {
        addRef();
        *obj = asIProgress();
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 UPlugProgress::start(int32 kind, const char* title, bool* stopFlag)
{
    if (UController::isQuitRequested() || dialog)
        return kResultBusy;
    switch (kind) {
    case 1:
        dialog = new UProgressDialog(title, stopFlag, UProgressDialog::kTimeRemaining);
        break;
    case 3:
        dialog = new UProgressDialog(title, stopFlag, UProgressDialog::kIndeterminate);
        break;
    case 2:
        dialog = new UMultiStepProgressDialog(title, stopFlag, 0);
        break;
    default:
        return kResultUnknown;
    }
    multiStep = kind == 2;
    return kResultOk;
}

int32 UPlugProgress::setMin(int32 value)
{
    if (!dialog)
        return kResultNoDialog;
    if (multiStep)
        dialog->setStepMin(value);
    else
        dialog->setProgressMin(value);
    return kResultOk;
}

int32 UPlugProgress::setMax(int32 value)
{
    if (!dialog)
        return kResultNoDialog;
    if (multiStep)
        dialog->setStepMax(value);
    else
        dialog->setProgressMax(value);
    return kResultOk;
}

int32 UPlugProgress::setValue(int32 value)
{
    if (!dialog)
        return kResultNoDialog;
    if (multiStep)
        dialog->setStepValue(value);
    else
        dialog->setProgress(value);
    return kResultOk;
}

int32 UPlugProgress::setText(const char* text)
{
    if (!dialog)
        return kResultNoDialog;
    if (multiStep)
        dialog->setStepText(text);
    else
        dialog->setInfoText(text);
    return kResultOk;
}

int32 UPlugProgress::setSubMax(int32 value)
{
    if (!dialog)
        return kResultNoDialog;
    if (!multiStep)
        return kResultUnknown;
    dialog->setProgressMax(value);
    return kResultOk;
}

int32 UPlugProgress::advanceSub(int32 delta)
{
    if (!dialog)
        return kResultNoDialog;
    const int32 current = dialog->getBar() ? dialog->getBar()->getValue()->getValue() : 0;
    dialog->setProgress(current + delta);
    return kResultOk;
}

int32 UPlugProgress::setSubText(const char* text)
{
    if (!dialog)
        return kResultNoDialog;
    if (!multiStep)
        return kResultUnknown;
    dialog->setInfoText(text);
    return kResultOk;
}

int32 UPlugProgress::show()
{
    if (!dialog)
        return kResultNoDialog;
    dialog->show();
    return kResultOk;
}

int32 UPlugProgress::finish()
{
    if (!dialog)
        return kResultNoDialog;
    UProgressDialog* ending = dialog;
    dialog = nullptr;
    // Closing gives back the window's own reference: the dialog goes.
    ending->close();
    return kResultOk;
}
