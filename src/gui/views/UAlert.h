#pragma once
#include "core/FUnknown.h"
#include "gui/dialogs/UModalDialog.h"

class FMessage;
class UFont;

// Errors and simple questions for the user. Every subsystem calls the static
// show (a note: up to three buttons, the first the default) or
// askSaveChanges (a caution; with the translated "Don't Save" as second
// button the save-changes dialog with "Save", "Don't Save" and "Cancel");
// both answer the pressed button's number, 1 to 3, or 0 when the alert was
// closed without a button or could not be shown. Alerts are small modal
// windows built from our own views: the standard form (Escape presses the
// cancel button), the skin alert (a UAlert with the check box "Do not show
// this message again" when the caller passes dontShowAgain; Escape closes it
// without a button) and the skin-template alert (UCustomAlert). Other
// threads are handed to the main thread (UThreadUI) and wait there.
//
// Runs without a user: the next alerts take queued answers (scriptAnswer),
// else the default answer; the text of the last alert is kept. Without a
// window layer (no controller) nothing is shown and the default answer,
// limited to the buttons offered, stands. Main thread, except show and
// askSaveChanges, which any thread may call, and the test hooks.
class UAlert : public UModalDialog
{
public:
    // The forms an alert took (getLastForm).
    enum Form : int32
    {
        kNoWindow = 0,
        kNoteAlert = 1,
        kCautionAlert = 2,
        kSaveChangesDialog = 3,
        kSkinAlert = 4,
        kCustomAlert = 5,
    };
    // Tags of the alert's controls.
    static constexpr int32 kCheckBoxTag = 4;
    // A scripted answer that presses the Escape key instead of a button.
    static constexpr int32 kScriptEscape = -1;
    // The style every alert window has on top of the caller's.
    static constexpr uint32 kAlertStyle = 0x20F2;

    // Builds the skin alert window and its views; writes 0 to *result. The
    // texts are not copied and must outlive the alert; button1 null means
    // the translated "OK"; dontShowAgain adds the check box.
    UAlert(int32* result, const char* message, const char* button1, const char* button2, const char* button3,
           bool* dontShowAgain, uint32 style);
    UAlert();
    UAlert(const UAlert&) = delete;
    UAlert& operator=(const UAlert&) = delete;
    ~UAlert() override;

    const char* getClassName() const override { return "UAlert"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;
    // A pressed button writes its tag to *result and closes the alert; the
    // check box writes its state to *dontShowAgain.
    void update(CmObject* changedObject, int32 message) override;
    bool key(const UKeyCode& key) override;
    bool onModalPass() override;

    // The window's own show: the alert comes up where the last one was left
    // (its stored location), moved onto the screen where this one, wider or
    // taller, would reach past the screen's edge there.
    bool show() override;
    static int32 show(const char* message, const char* button1 = nullptr, const char* button2 = nullptr,
                      const char* button3 = nullptr, bool* dontShowAgain = nullptr);
    static int32 askSaveChanges(const char* message, const char* button1, const char* button2,
                                const char* button3 = nullptr, bool* dontShowAgain = nullptr);
    // Alerts without the check box use the standard form (true, the
    // default) or the skin alerts.
    static bool useStandardAlerts;

    // Dressing by a skin template (UCustomAlert).
    void insertCustomView(UView* view);
    void adoptTemplateView(UView* templateView);

    // Layout: the button widths (stored per button) and the row width, at
    // least 350; the message's rectangle in the font, never so wide that the
    // alert would not fit the screen (the text wraps, long words broken);
    // the icon.
    int32 getButtonRowWidth();
    void calcTextRect(UView* view, const char* text, const UFont& font, URect& rect);
    void addIcon(const URect& rect, bool caution);
    // Centres the window on the screen.
    void placeOnScreen();
    int32 getButtonWidth(int32 index) const;
    const char* getMessage() const { return message; }
    const char* getButtonText(int32 index) const;
    // The tag Escape presses in the standard form (0: Escape closes the
    // alert without a button, as in the skin alert).
    void setCancelTag(int32 tag) { cancelTag = tag; }
    int32 getCancelTag() const { return cancelTag; }

    // Runs a built skin alert: idle blocked, modal loop, released; answers
    // what the alert wrote to *result.
    static int32 runAlert(UAlert* alert, int32* result);

    // ---- runs without a user -------------------------------------------------
    // Queues the answer of the next alert: a button number (0: closed without
    // a button, kScriptEscape: the Escape key) and, unless -1, the state the
    // check box is given first. Thread-safe.
    static void scriptAnswer(int32 button, int32 checkBox = -1);
    static void clearScript();
    static int32 countScriptedAnswers();
    // The answer alerts take when no answer is queued and no user can answer
    // (the headless window system); 1 at start.
    static void setDefaultAnswer(int32 button);
    static int32 getDefaultAnswer();
    // The message, form and number of the last alert; "" before any.
    static const char* getLastMessage();
    static int32 getLastForm();
    static int32 countAlerts();

private:
    void build(bool caution);

    int32* result = nullptr;
    const char* message = nullptr;
    const char* button1 = nullptr;
    const char* button2 = nullptr;
    const char* button3 = nullptr;
    int32 width1 = 0;
    int32 width2 = 0;
    int32 width3 = 0;
    bool* dontShowAgain = nullptr;
    int32 cancelTag = 0;
    bool scriptChecked = false;  // the script was asked for this alert's answer
    bool scripted = false;       // the answer is still to be given from the script
    int32 scriptButton = 0;
    int32 scriptCheckBox = -1;
};

// The alert interface offered to components through the host-class table.
// Interface operations answer the pressed button.
class IAlert : public FUnknown
{
public:
    virtual int32 showAlert(const char* message, const char* button1, const char* button2,
                            const char* button3) = 0;
    virtual int32 showAlertWithFlag(const char* message, const char* button1, const char* button2,
                                    const char* button3, bool* dontShowAgain) = 0;

    static const FUID iid;

protected:
    ~IAlert() = default;
};

// The one IAlert of the process; not reference counted (addRef and release
// answer 1). showAlert is UAlert::show without the check box,
// showAlertWithFlag UAlert::askSaveChanges with it.
class UAlertImp final : public IAlert
{
public:
    static UAlertImp& instance();

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    int32 showAlert(const char* message, const char* button1, const char* button2, const char* button3) override;
    int32 showAlertWithFlag(const char* message, const char* button1, const char* button2, const char* button3,
                            bool* dontShowAgain) override;
};

// Asks for the user's attention (the application's icon) for one second
// when an alert comes up while the application is in the background.
// Main thread.
class StopNotification : public CmObject
{
    CM_CLASS(StopNotification, CmObject)

public:
    StopNotification() = default;
    StopNotification(const StopNotification&) = delete;
    StopNotification& operator=(const StopNotification&) = delete;

    static StopNotification& instance();
    static void notifyUser();
    // "Timer": the request ends and the timer is destroyed.
    int32 notify(FMessage* message) override;
};
