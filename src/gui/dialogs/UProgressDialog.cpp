#include "gui/dialogs/UProgressDialog.h"

#include <cstring>

#include "frame/UController.h"
#include "frame/UTranslator.h"
#include "gui/controls/UTextButton.h"
#include "gui/controls/UTextView.h"
#include "gui/values/UValue.h"

namespace {

constexpr int32 kProgressWidth = 360;
constexpr int32 kProgressHeight = 100;
constexpr int32 kProgressMargin = 12;

}  // namespace

UProgressDialog::UProgressDialog(const char* title, bool* flag, int32 optionValue)
    : UModalDialog(URect(0, 0, kProgressWidth, kProgressHeight), 0, title), cancelFlag(flag), option(optionValue)
{
    textView = new UTextView(URect(kProgressMargin, kProgressMargin, kProgressWidth - kProgressMargin, 50), "", 1,
                             nullptr);
    addSubView(textView);
    auto* cancel = new UTextButton(URect(kProgressWidth - kProgressMargin - 90, kProgressHeight - kProgressMargin - 22,
                                         kProgressWidth - kProgressMargin, kProgressHeight - kProgressMargin),
                                   1, nullptr, kTextCancel.getText());
    cancel->getValue()->setController(this, kCancelTag);
    addSubView(cancel);
}

UProgressDialog::~UProgressDialog() = default;

bool UProgressDialog::isA(const char* name) const
{
    return name && std::strcmp(name, "UProgressDialog") == 0;
}

bool UProgressDialog::isKindOf(const char* name) const
{
    return UProgressDialog::isA(name) || UModalDialog::isKindOf(name);
}

void UProgressDialog::open()
{
    show();
    if (UController* controller = UController::getController()) {
        controller->beginBlockingWindow(this);
        blocking = true;
    }
}

void UProgressDialog::close()
{
    if (blocking) {
        blocking = false;
        if (UController* controller = UController::getController())
            controller->endBlockingWindow(this);
    }
    UModalDialog::close();
}

void UProgressDialog::setText(const char* text)
{
    if (textView)
        textView->setName(text);
}

void UProgressDialog::getText(FString& out) const
{
    out = "";
    if (textView)
        out = textView->getName();
}

void UProgressDialog::update(CmObject* changedObject, int32 code)
{
    if (!changedObject || code == 2 || !changedObject->isKindOf("UValue"))
        return;
    auto* value = static_cast<UValue*>(changedObject);
    if (value->getTag() == kCancelTag && value->getValue() != 0 && cancelFlag)
        *cancelFlag = true;
}
