#pragma once
#include "gui/views/UWindow.h"

class UControl;

// A dialog that runs its own loop until it closes: runModal shows it on the
// desktop's modal plane, marks the controller's modal loop as running and
// passes events (and the posted messages) until the window is closed by one
// of its controls or by the cancel keys (Escape, Command-"." and Command-"w"
// close it without pressing a button; Return and Enter press the default
// button). While it exists the dialog scheme is the current scheme; the old
// one comes back with the destructor. The creator keeps its reference and
// releases the dialog after runModal; closing gives back the reference the
// modal plane held. Main thread only.
// TODO: the dialogs layer adds the shortcut keys of controls, the modal-state
// record of the desktop and the window manager's part.
class UModalDialog : public UWindow
{
public:
    // Virtual key codes of the keys the dialog handles itself.
    static constexpr uint8 kReturnKey = 4;
    static constexpr uint8 kEscapeKey = 6;
    static constexpr uint8 kEnterKey = 19;

    UModalDialog(const URect& frame, uint32 style, const char* title);
    // No native window.
    UModalDialog();
    ~UModalDialog() override;

    const char* getClassName() const override { return "UModalDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    // The dialog colour scheme (UDialog::getDialogScheme).
    UScheme* getScheme() override;
    bool onKeyDown(const UKeyCode& key) override;
    void close() override;

    // Shows the dialog and runs the modal loop until the window closes;
    // answers the result set with setModalResult (0 unless set). A dialog
    // without a native window or without a controller is closed at once.
    virtual int32 runModal();
    // The dialog's keys (see the class comment); true when handled.
    virtual bool key(const UKeyCode& key);
    // Called once before each pass of the modal loop; false ends the loop
    // as if the window had closed. The base does nothing and answers true.
    virtual bool onModalPass();

    // The previous default button is released, the new one retained.
    void setDefaultButton(UControl* control);
    UControl* getDefaultButton() const { return defaultButton; }
    // An OK button with okTag and, unless cancelTag is -2, a Cancel button,
    // at the lower right corner; each reports to the dialog through its tag.
    void addStandardButtons(int32 okTag, int32 cancelTag);

    int32 getModalResult() const { return modalResult; }
    void setModalResult(int32 value) { modalResult = value; }
    bool isModalRunning() const { return modalRunning; }
    // Presses a control: its value is edited to 1 so that its controller
    // hears of it as of a click. false for null.
    static bool pressControl(UControl* control);
    // The control whose value has the tag, searched in the whole tree.
    UControl* findControlWithTag(int32 tag);

private:
    UScheme* savedScheme = nullptr;
    // The current scheme (null too) comes back only from a dialog that set one.
    bool schemeReplaced = false;
    UControl* defaultButton = nullptr;
    int32 modalResult = 0;
    bool modalRunning = false;
};
