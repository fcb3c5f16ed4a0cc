#pragma once
#include <functional>

#include "gui/views/UWindow.h"

class IController;
class UControl;
class UIWizard;
class UScheme;

// The base of every dialog window: runModal shows it on the desktop's modal
// plane and runs the controller's nested loop (events, timers and deferred
// work go on inside) until the window closes. The dialog keys: Return and
// Enter press the default button; Escape, and Command-"." or Command-"w"
// with Command alone, ask the dialog to close; other keys press the first
// control whose shortcut they are. While a dialog exists the dialog scheme
// is the current scheme; when the last living dialog dies the scheme that
// was current before the first comes back, in whatever order they die. The
// creator keeps its reference and releases the dialog after runModal;
// closing ends the loop but leaves the window to its creator, who reads the
// answer from the dialog's values, controller or fields (runModal answers 1
// however the dialog ended) and may run it again. Main thread only.
class UModalDialog : public UWindow
{
public:
    // Virtual key codes of the keys the dialog handles itself.
    static constexpr uint8 kReturnKey = 4;
    static constexpr uint8 kEscapeKey = 6;
    static constexpr uint8 kEnterKey = 19;
    // Style words: the dialog bits (every dialog adds them to the style it
    // is given, so the theme background is never lost); "noframe" drops the title bar
    // and the frame bits 0xF0; the style -2 asks for a plain titled dialog.
    static constexpr uint32 kDialogStyle = 0x400F2;
    static constexpr uint32 kNoFrame = 0x10000000;
    static constexpr uint32 kSkinStyle = 0x10008200;
    static constexpr uint32 kPlainStyle = uint32(-2);
    static constexpr uint32 kPlainStoredStyle = 0x40040;

    UModalDialog(const URect& frame, uint32 style, const char* title);
    // No native window.
    UModalDialog();
    ~UModalDialog() override;

    const char* getClassName() const override { return "UModalDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    // The dialog colour scheme, whatever the parent's.
    UScheme* getScheme() override;
    bool onKeyDown(const UKeyCode& key) override;
    // Dialogs may close while their own loop runs.
    bool canClose() override { return true; }
    // Stores the window state, closes the child windows and ends the modal
    // loop; neither hides, disposes nor releases the dialog.
    void close() override;
    // The owner of the window's controller hears of the dialog's values.
    void update(CmObject* changedObject, int32 code) override;

    // Shows the dialog (moved onto a screen unless a stored state placed it)
    // and runs the modal loop until the window closes; answers 1, whichever
    // button ended it. A dialog without a native window or without a
    // controller is closed at once.
    virtual int32 runModal();
    // The dialog's keys (see the class comment); true when handled.
    virtual bool key(const UKeyCode& key);
    // Called once before each pass of the modal loop; false ends the loop
    // as if the window had closed. The base does nothing and answers true.
    virtual bool onModalPass();

    // The previous default button is told and released, the new one
    // retained and told.
    void setDefaultButton(UControl* control);
    UControl* getDefaultButton() const { return defaultButton; }
    // The bottom row: Cancel (unless cancelTag is -2) and OK at the right,
    // each bound to the dialog with its tag unless the controller offers an
    // "ok" or "cancel" value; OK becomes the default button. A controller
    // that answers "hasOwnButtons" gets no row. The dialog widens so that
    // 4 margins stay free beside the row. firstButton receives the row's
    // first button's position in the dialog.
    void addStandardButtons(int32 okTag, int32 cancelTag, UPoint* firstButton = nullptr);
    // A Help button for the topic at the bottom left, when there is online help.
    void addHelpButton(const char* topic);

    int32 getModalResult() const { return modalResult; }
    void setModalResult(int32 value) { modalResult = value; }
    bool isModalRunning() const { return modalRunning; }
    // close has run (the dialog may still be alive).
    bool isClosed() const { return closed; }
    // Presses a control: its value is edited to its maximum so that its
    // controller hears of it as of a click. false for null.
    static bool pressControl(UControl* control);
    // The control whose value has the tag, searched in the whole tree.
    UControl* findControlWithTag(int32 tag);
    // The first control with the tag in the view's sub-view tree, depth
    // first in sub-view order; null when none.
    static UControl* findControl(UView* view, int32 tag);

    // Runs the named skin template as a standard dialog for the controller
    // (title, style, Cancel and Help from the template when it has them);
    // true when the user confirmed it. False when the template makes no view.
    static bool runTemplate(const char* templateName, IController* controller, uint32 style = 0,
                            const char* title = nullptr, UIWizard* wizard = nullptr, const char* stateKey = nullptr,
                            UScheme* scheme = nullptr);
    // Runs the view in a standard dialog; true unless a Cancel button (when
    // hasCancel) or the cancel keys ended it.
    static bool runView(UView* content, uint32 style, bool hasCancel, const char* title = nullptr);

    // Tests and the headless backend: called with each dialog as its loop
    // begins (shown, before the first event). Null removes the hook.
    using BeginHook = std::function<void(UModalDialog* dialog)>;
    static void setBeginHook(BeginHook hook);

protected:
    // The controls of the whole sub-view tree, in sub-view order.
    void collectControls(std::vector<UControl*>& controls);

private:
    void forgetScheme();

    UScheme* savedScheme = nullptr;
    // Only a dialog that made the dialog scheme current takes part in
    // handing the saved scheme back.
    bool schemeReplaced = false;
    UControl* defaultButton = nullptr;
    int32 modalResult = 0;
    bool modalRunning = false;
};
