#pragma once
#include "core/FString.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/values/IController.h"
#include "gui/values/UValueContainer.h"

class UTextEdit;

// The ready-made prompts: a line of text (plain or hidden), a name with a
// password, a text with suggestions, an integer or a number with decimals.
// Each static call builds a dialog, runs it and answers what the user
// confirmed; results are written only after OK. The text prompt uses the
// skin's "CommonDialog" template when there is one (the template finds the
// values "title", "type", "prompt" and "userinput" through the dialog's
// controller face) and lays itself out otherwise. Texts typed into hidden
// fields are wiped from the dialog's memory once copied out, and are never
// logged. Main thread only.
class UCommonDialog : public UModalDialog, public IController
{
public:
    // Prompt types of the "type" value.
    static constexpr int32 kTextPrompt = 2;
    static constexpr int32 kPasswordPrompt = 4;
    // Tags of the named values.
    static constexpr int32 kTitleTag = 2000;
    static constexpr int32 kTypeTag = 2001;
    static constexpr int32 kPromptTag = 2002;
    static constexpr int32 kInputTag = 2003;

    UCommonDialog(const URect& frame, const char* title, uint32 style, int32 type, const char* prompt);
    ~UCommonDialog() override;

    const char* getClassName() const override { return "UCommonDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override { return nullptr; }
    // The dialog lives by its own count; its controller face, which the
    // views of its template keep, counts nothing, so they hold no cycle.
    using UModalDialog::addRef;
    using UModalDialog::release;
    int32 notify(FMessage* message) override { return UModalDialog::notify(message); }

    // OK (tag 1) confirms and closes; Cancel (tag -1) closes.
    void update(CmObject* changedObject, int32 code) override;
    UValue* findValue(const char* name) override;
    UView* onViewCreated(UView* view, FViewNode* node) override;

    // The style a common dialog gets: the skin's "CommonDialog" template's
    // own with 0x80000000, else the asked one with 0x800420F2.
    static uint32 getTemplateStyle(uint32 style);
    // Points "userinput" at the value and focuses the template's input view.
    void setInput(UValue* value);
    bool isConfirmed() const { return confirmed; }
    UValueContainer& getValues() { return values; }
    UView* getInputView() const { return inputView; }

    static bool askString(const char* title, const char* prompt, const char* initial, FString& result,
                          bool password = false);
    static bool askPassword(const char* title, const char* prompt, const char* initial, FString& result);
    static bool askNameAndPassword(const char* title, const char* message, const char* initialName,
                                   const char* initialPassword, FString& name, FString& password);
    static bool askCombo(const char* title, const char* prompt, const char* initial, FString& result,
                         UValue* listValue);
    // A text prompt whose field offers the texts of the list (count of them)
    // to choose from; the user may type another.
    static bool askStringWithList(const char* title, const char* prompt, const char* initial, FString& result,
                                  const char* const* list, int32 count);
    // The entered number, 0 when cancelled; confirmed (when given) tells
    // a cancelled prompt from an entered 0.
    static int32 askInteger(const char* title, const char* prompt, int32 value, int32 minimum, int32 maximum,
                            bool* confirmed = nullptr);
    static float askFloat(const char* title, const char* prompt, float value, float minimum, float maximum,
                          bool* confirmed = nullptr);

    // The name the network code calls askNameAndPassword by.
    static bool askLogin(const char* title, const char* prompt, const char* initialName,
                         const char* initialPassword, FString& name, FString& password);

    // ---- the script, for code tested without windows ----
    // With answers queued, or without a controller and a desktop, a login
    // prompt answers from the script (one answer per prompt, first in first
    // out; an empty script cancels) instead of showing the dialog.
    static void scriptLogin(bool confirm, const char* name = "", const char* password = "");
    static void clearScript();
    static int32 getLoginCount();
    static FString getLastLoginTitle();

private:
    bool confirmed = false;
    UValueContainer values;
    UView* inputView = nullptr;
};
