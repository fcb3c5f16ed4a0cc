#pragma once
#include "gui/controls/UControl.h"
#include "gui/graphics/UPoint.h"

class FControlNode;
class IController;
class UFont;
class UTextEdit;
class UUpDownBox;

// A text field with an arrow button at its right edge. The field edits the
// combo box's own value; the arrow, Down Arrow or popup() offers the texts
// of a second value, the menu value, and writes the chosen text into the
// field's value: the menu value's own menu when it is a menu value with one,
// else a pop-up list of the text of every number in its range. Holds one
// reference on the menu value. Main thread.
class UComboBox : public UControl
{
    CM_CLASS(UComboBox, UControl)

public:
    // A choice from the list is written through the value's normal path,
    // so its owner hears of it; "noTargetUpdateOnSelect" clears it.
    static constexpr uint32 kUpdateTargetOnSelect = 0x1;
    // The arrow button's width at the right edge, and its value's tag.
    static constexpr int32 kArrowWidth = 13;
    static constexpr int32 kArrowTag = 100;
    static constexpr int32 kDefaultPopupHeight = 100;
    // The pop-up list shows at most this many numbers of the menu value's
    // range, from its minimum on: a range of millions would otherwise build
    // millions of rows before the list could show.
    static constexpr int32 kMaxListRows = 4096;

    // A new text edit over the field, made with style, value, name and extra.
    UComboBox(const URect& frame, int32 style, UValue* value, UValue* menuValue, const char* name, int32 extra);
    // A ready text edit (the caller's reference passes to the combo box).
    UComboBox(const URect& frame, UValue* value, UValue* menuValue, UTextEdit* edit);
    UComboBox(const UComboBox&) = delete;
    UComboBox& operator=(const UComboBox&) = delete;
    ~UComboBox() override;

    UTextEdit* getTextEdit() const { return textEdit; }
    UUpDownBox* getArrowButton() const { return arrow; }
    UValue* getMenuValue() const { return menuValue; }
    uint32 getComboFlags() const { return comboFlags; }
    void setComboFlags(uint32 flags) { comboFlags = flags; }
    int32 getPopupHeight() const { return popupHeight; }
    void setPopupHeight(int32 height) { popupHeight = height; }

    // Replaces the field; the old one is released, edit's reference taken.
    void setTextEdit(UTextEdit* edit);
    void setMenuValue(UValue* value);
    virtual void setFont(const UFont& font);
    void setAlignment(int32 bits);

    // The chosen row or menu index, -1 when nothing was chosen.
    int32 popup();
    int32 popupList();
    int32 popupMenu();

    // The arrow's value switching on pops up.
    void update(CmObject* subject, int32 code) override;
    bool onKeyDown(const UKeyCode& key) override;
    void onFocusGained() override;

    // The "combobox" control of skins.
    static UView* create(FControlNode* node, IController* controller);
    static bool registerControlClass();

private:
    void init();
    // Writes text into the field's value, telling its owner or not.
    void writeChoice(const char* text, bool throughOwner);
    void focusTextEdit();
    // The bottom-left corner in global coordinates, where pop-ups open.
    UPoint popupAnchor();

    UValue* menuValue = nullptr;
    UTextEdit* textEdit = nullptr;
    UUpDownBox* arrow = nullptr;
    int32 popupHeight = kDefaultPopupHeight;
    uint32 comboFlags = 0;
};
