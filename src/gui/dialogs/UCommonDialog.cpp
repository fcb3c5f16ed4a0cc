#include "gui/dialogs/UCommonDialog.h"

#include <cstring>
#include <deque>
#include <string.h>

#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/UComboBox.h"
#include "gui/controls/UPasswordDisplay.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UValueBox.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UFrame.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValueProxy.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDialog.h"
#include "skin/FViewNode.h"
#include "skin/UIWizard.h"

namespace {

UTranslatableString textName("Name");
UTranslatableString textPassword("Password");

// Login fields hold at most this many characters, as the dialog's fields do.
constexpr int32 kFieldLength = 150;
constexpr int32 kLabelWidth = 150;

struct ScriptedLogin
{
    bool confirm;
    FString name;
    FString password;
};

struct LoginScript
{
    std::deque<ScriptedLogin> answers;
    int32 shown = 0;
    FString lastTitle;
};

LoginScript& script()
{
    static LoginScript state;
    return state;
}

// Overwrites the text in place, so that a password typed into a dialog
// does not linger in freed memory.
void wipe(FString& text)
{
    if (text.length() > 0)
        explicit_bzero(const_cast<char*>(text.text()), size_t(text.length()));
    text = "";
}

void wipeField(UTextEdit* field)
{
    if (!field)
        return;
    if (UValue* value = field->getValue(); value && value->isKindOf("UStringValue")) {
        auto* string = static_cast<UStringValue*>(value);
        FString& held = const_cast<FString&>(string->getString());
        wipe(held);
    }
}

struct Metrics
{
    int32 m;
    int32 fh;
    int32 bh;
};

Metrics dialogMetrics()
{
    UScheme* scheme = UDialog::getDialogScheme();
    auto metric = [scheme](const char* name, int32 fallback) {
        return scheme ? scheme->getMetric(UScheme::getMetricId(name)) : fallback;
    };
    return {metric("margin", 8), metric("datafieldheight", 18), metric("buttonheight", 20)};
}

URect inset(URect rect, int32 by)
{
    rect.left += by;
    rect.top += by;
    rect.right -= by;
    rect.bottom -= by;
    return rect;
}

// Whether a login prompt answers from the script instead of a window.
bool useScript()
{
    if (!script().answers.empty())
        return true;
    return !UController::getController() || !UDesktop::getDesktop();
}

}  // namespace

UCommonDialog::UCommonDialog(const URect& frameRect, const char* title, uint32 dialogStyle, int32 type,
                             const char* prompt)
    : UModalDialog(frameRect, getTemplateStyle(dialogStyle), title)
{
    values.newStringValue(nullptr, kTitleTag, "title")->setText(title ? title : "");
    UValue* typeValue = values.newIntValue(0, 6, nullptr, kTypeTag, "type");
    typeValue->setValue(type);
    values.newStringValue(nullptr, kPromptTag, "prompt")->setText(prompt ? prompt : "");
    values.newValueProxy(nullptr, kInputTag, "userinput");

    UIWizard* wizard = UIWizard::getGlobal();
    if (UView* view = wizard ? wizard->createTemplateView("CommonDialog", this, nullptr) : nullptr) {
        addSubView(view);
        sizeToContent(0, 0);
        moveOnScreen();
    }
}

UCommonDialog::~UCommonDialog() = default;

bool UCommonDialog::isA(const char* className) const
{
    return className && std::strcmp(className, "UCommonDialog") == 0;
}

bool UCommonDialog::isKindOf(const char* className) const
{
    return UCommonDialog::isA(className) || UModalDialog::isKindOf(className);
}

uint32 UCommonDialog::getTemplateStyle(uint32 requested)
{
    // The skin's template decides the window; without one the dialog is a
    // dialog that remembers its place.
    uint32 style = 0;
    if (UIWizard::findTemplateStyle("CommonDialog", style))
        return style | 0x80000000u;
    return requested | 0x800420F2u;
}

void UCommonDialog::update(CmObject* changedObject, int32)
{
    if (!changedObject || !changedObject->isKindOf("UValue"))
        return;
    const int32 tag = static_cast<UValue*>(changedObject)->getTag();
    if (tag == 1) {
        confirmed = true;
        close();
    } else if (tag == -1) {
        close();
    }
}

UValue* UCommonDialog::findValue(const char* valueName)
{
    return values.findValue(valueName);
}

UView* UCommonDialog::onViewCreated(UView* view, FViewNode* node)
{
    if (node && node->getName() && std::strcmp(node->getName(), "userinput") == 0)
        inputView = view;
    return view;
}

void UCommonDialog::setInput(UValue* value)
{
    if (UValue* proxy = values.findValue("userinput"))
        static_cast<UValueProxy*>(proxy)->setTarget(value);
    if (inputView)
        setFocusView(inputView);
}

bool UCommonDialog::askString(const char* title, const char* prompt, const char* initial, FString& result,
                              bool password)
{
    auto* dialog = new UCommonDialog(URect(0, 0, 350, 90), title, 0, password ? kPasswordPrompt : kTextPrompt,
                                     prompt);
    dialog->setSizeLimits(URect(300, dialog->getHeight(), 1000, dialog->getHeight()));
    dialog->setSizeMode(kAttachAll);
    bool answer = false;
    if (dialog->getFirstSubView()) {
        auto* text = new UStringValue(initial ? initial : "");
        dialog->setInput(text);
        dialog->addStandardButtons(1, -1);
        dialog->runModal();
        if (dialog->confirmed)
            text->getText(result);
        answer = dialog->confirmed;
        dialog->setInput(nullptr);
        if (password)
            wipe(const_cast<FString&>(text->getString()));
        text->release();
    } else {
        const Metrics k = dialogMetrics();
        auto* frame = new UFrame(inset(URect(0, 0, 350, 90 - k.bh - k.m), k.m), 3, nullptr);
        frame->setSizeMode(kAttachAll);
        dialog->addSubView(frame);
        const int32 fw = frame->getWidth();
        const URect fieldRect(k.m, (frame->getHeight() - k.fh) / 2, k.m + fw - 2 * k.m,
                              (frame->getHeight() - k.fh) / 2 + k.fh);
        UTextEdit* field = password
            ? static_cast<UTextEdit*>(new UPasswordDisplay(fieldRect, 0x11, "", prompt, kLabelWidth))
            : new UTextEdit(fieldRect, 0x11, "", prompt, kLabelWidth);
        field->setAlignment(1);
        if (initial)
            field->setText(initial);
        field->setSizeMode(kAttachAll);
        frame->addSubView(field);
        dialog->addStandardButtons(1, -1);
        dialog->setFocusView(field);
        dialog->runModal();
        if (dialog->confirmed)
            field->getText(result);
        answer = dialog->confirmed;
        if (password)
            wipeField(field);
    }
    dialog->release();
    return answer;
}

bool UCommonDialog::askPassword(const char* title, const char* prompt, const char* initial, FString& result)
{
    return askString(title, prompt, initial, result, true);
}

bool UCommonDialog::askNameAndPassword(const char* title, const char* message, const char* initialName,
                                       const char* initialPassword, FString& name, FString& password)
{
    LoginScript& state = script();
    ++state.shown;
    state.lastTitle = title ? title : "";
    if (useScript()) {
        if (state.answers.empty())
            return false;
        ScriptedLogin answer = state.answers.front();
        state.answers.pop_front();
        if (answer.confirm) {
            name = FString(answer.name.text(), answer.name.length() > kFieldLength ? kFieldLength : -1);
            password = FString(answer.password.text(), answer.password.length() > kFieldLength ? kFieldLength : -1);
        }
        wipe(answer.password);
        return answer.confirm;
    }

    const Metrics k = dialogMetrics();
    URect start(0, 0, 350, 180);
    start.offset(150, 150);
    auto* dialog = new UCommonDialog(start, title, 0, 0, nullptr);
    URect sized(dialog->getFrame());
    sized.right = sized.left + 350;
    sized.bottom = sized.top + 3 * k.fh + 7 * k.m + k.bh;
    dialog->setFrame(sized, false);
    URect frameRect(0, 0, dialog->getWidth(), dialog->getHeight() - (k.bh + k.m));
    auto* frame = new UFrame(inset(frameRect, k.m), 3, nullptr);
    dialog->addSubView(frame);
    URect row(k.m, 0, frame->getWidth() - 2 * k.m, k.fh);
    if (message) {
        auto* label = new ULabel(row, message, 1, 1);
        frame->addSubView(label);
    }
    const int32 step = k.m + k.fh;
    row.offset(0, step);
    auto* nameField = new UTextEdit(row, 1, "", textName.getText(), kLabelWidth);
    nameField->setAlignment(1);
    if (initialName)
        nameField->setText(initialName);
    frame->addSubView(nameField);
    row.offset(0, step);
    auto* passwordField = new UPasswordDisplay(row, 1, "", textPassword.getText(), kLabelWidth);
    passwordField->setAlignment(1);
    if (initialPassword)
        passwordField->setText(initialPassword);
    frame->addSubView(passwordField);
    dialog->addStandardButtons(1, -1);
    dialog->setFocusView(nameField);
    dialog->runModal();
    const bool answer = dialog->confirmed;
    if (answer) {
        nameField->getText(name);
        passwordField->getText(password);
    }
    wipeField(passwordField);
    dialog->release();
    return answer;
}

bool UCommonDialog::askLogin(const char* title, const char* prompt, const char* initialName,
                             const char* initialPassword, FString& name, FString& password)
{
    return askNameAndPassword(title, prompt && *prompt ? prompt : nullptr, initialName, initialPassword, name,
                              password);
}

bool UCommonDialog::askCombo(const char* title, const char* prompt, const char* initial, FString& result,
                             UValue* listValue)
{
    const Metrics k = dialogMetrics();
    URect start(0, 0, 350, 90);
    start.offset(150, 150);
    auto* dialog = new UCommonDialog(start, title, 0, 0, nullptr);
    auto* text = new UStringValue(initial ? initial : "");
    const int32 top = (90 - k.fh - k.bh - k.m) / 2;
    auto* combo = new UComboBox(URect(k.m, top, 350 - k.m, top + k.fh), 1, text, listValue, prompt, 0);
    if (UTextEdit* edit = combo->getTextEdit())
        edit->setAlignment(1);
    dialog->addSubView(combo);
    dialog->addStandardButtons(1, -1);
    dialog->setFocusView(combo);
    dialog->runModal();
    const bool answer = dialog->confirmed;
    if (answer)
        text->getText(result);
    dialog->release();
    text->release();
    return answer;
}

bool UCommonDialog::askStringWithList(const char* title, const char* prompt, const char* initial, FString& result,
                                     const char* const* list, int32 count)
{
    auto* choices = new UStringListValue;
    for (int32 i = 0; list && i < count; ++i)
        if (list[i])
            choices->addString(list[i]);
    const bool answer = askCombo(title, prompt, initial, result, choices);
    choices->release();
    return answer;
}

int32 UCommonDialog::askInteger(const char* title, const char* prompt, int32 value, int32 minimum, int32 maximum,
                                bool* confirmed)
{
    const Metrics k = dialogMetrics();
    URect start(0, 0, 250, 100);
    start.offset(150, 150);
    auto* dialog = new UCommonDialog(start, title, 0, 0, nullptr);
    auto* frame = new UFrame(inset(URect(0, 0, 250, 100 - k.bh - k.m), k.m), 3, nullptr);
    dialog->addSubView(frame);
    auto* number = new UIntValue(minimum, maximum);
    number->setValue(value);
    const int32 top = (frame->getHeight() - k.fh) / 2;
    auto* box = new UValueBox(URect(k.m, top, frame->getWidth() - k.m, top + k.fh), 1, number, prompt, 45);
    frame->addSubView(box);
    dialog->addStandardButtons(1, -1);
    dialog->setFocusView(box);
    dialog->runModal();
    const bool answer = dialog->confirmed;
    const int32 entered = answer ? box->getControlValue() : 0;
    if (confirmed)
        *confirmed = answer;
    number->release();
    dialog->release();
    return entered;
}

float UCommonDialog::askFloat(const char* title, const char* prompt, float value, float minimum, float maximum,
                              bool* confirmed)
{
    const Metrics k = dialogMetrics();
    auto* number = new UFloatValue(minimum, maximum);
    number->setPrecision(3);
    number->setFloat(value);
    URect start(0, 0, 250, 100);
    start.offset(150, 150);
    auto* dialog = new UCommonDialog(start, title, 0, 0, nullptr);
    auto* frame = new UFrame(inset(URect(0, 0, 250, 100 - k.bh - k.m), k.m), 3, nullptr);
    dialog->addSubView(frame);
    const int32 top = (frame->getHeight() - k.fh) / 2;
    auto* box = new UValueBox(URect(k.m, top, k.m + 60, top + k.fh), 1, number, prompt, 60);
    frame->addSubView(box);
    frame->sizeToContent(k.m, k.m);
    dialog->addStandardButtons(1, -1);
    dialog->sizeToContent(k.m, k.m);
    dialog->setFocusView(box);
    dialog->runModal();
    const bool answer = dialog->confirmed;
    const float entered = answer ? number->getFloat() : 0.0f;
    if (confirmed)
        *confirmed = answer;
    dialog->release();
    number->release();
    return entered;
}

void UCommonDialog::scriptLogin(bool confirm, const char* name, const char* password)
{
    script().answers.push_back({confirm, FString(name ? name : ""), FString(password ? password : "")});
}

void UCommonDialog::clearScript()
{
    LoginScript& state = script();
    for (ScriptedLogin& answer : state.answers)
        wipe(answer.password);
    state.answers.clear();
    state.shown = 0;
    state.lastTitle = "";
}

int32 UCommonDialog::getLoginCount()
{
    return script().shown;
}

FString UCommonDialog::getLastLoginTitle()
{
    return script().lastTitle;
}
