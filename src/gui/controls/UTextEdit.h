#pragma once
#include <memory>

#include "core/FString.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/graphics/UBrush.h"

namespace tw::platform {
class EditField;
}

// Runs the one edit field of the program for a control: opened when the
// control gains the keyboard focus (its whole text selected), closed, and
// its text committed through the value's setText, when the focus leaves,
// the control moves or is detached, or on Return or Enter; Escape closes
// it leaving value and owner alone. Keys go to the control first (handleKey);
// what it does not take goes to the field. Main thread.
class UTextEditCell : public CmObject
{
    CM_CLASS(UTextEditCell, CmObject)

public:
    static constexpr uint32 kNoNavigation = 0x1;
    static constexpr uint32 kPassword = 0x2;
    static constexpr uint32 kClosing = 0x4;
    static constexpr uint32 kImmediate = 0x8;
    static constexpr uint32 kAlwaysNotify = 0x10;
    static constexpr uint32 kCloseWindow = 0x20;

    UTextEditCell();
    UTextEditCell(const UTextEditCell&) = delete;
    UTextEditCell& operator=(const UTextEditCell&) = delete;
    // An open field is closed (and committed).
    ~UTextEditCell() override;

    void attach(UTextDisplay* control, UValue* edited);
    void setValue(UValue* edited);
    void open(const UFont& font, const UBrush& fieldBrush, int32 alignment);
    void close();
    void getText(FString& out) const;
    void setText(const char* text);
    bool refresh();
    void setSelection(int32 start, int32 end);
    bool handleKey(const UKeyCode& key);
    void syncImmediate();
    void moveFocusAway();
    bool activateOnClick();
    bool onMouseEnter();
    int32 notify(FMessage* message) override;

    bool isOpen() const { return field != nullptr; }
    uint32 getFlags() const { return flags; }
    void setFlag(uint32 flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
    const UBrush& getBrush() const { return brush; }
    // The open field, for drawing and typing; null while closed.
    tw::platform::EditField* getField() const { return field.get(); }
    // A key the control did not take, given to the open field.
    bool typeKey(const UKeyCode& key);
    static bool isClosingByKey();
    // The cell whose field is open, or null.
    static UTextEditCell* getOpenCell();

private:
    void commit(const char* text);

    UTextDisplay* view = nullptr;
    UValue* value = nullptr;
    UBrush brush;
    std::unique_ptr<tw::platform::EditField> field;
    uint32 flags = 0;
    FString text;
    int32 maxLength = -1;
};

// The text display the user types into: "edit" in skins. While it has the
// keyboard focus its cell's field lies over the data field. Main thread.
class UTextEdit : public UTextDisplay
{
    CM_CLASS(UTextEdit, UTextDisplay)

public:
    static constexpr int32 kImmediate = 0x8000;      // "immediate"
    static constexpr int32 kAlwaysNotify = 0x10000;  // "always-notify"
    static constexpr int32 kCloseWindow = 0x20000;   // Return, Enter and Escape close the window

    UTextEdit(const URect& frame, int32 style, UValue* value, const char* title, int32 displayWidth);
    UTextEdit(const URect& frame, int32 style, const char* text, const char* title, int32 displayWidth);
    UTextEdit(const UTextEdit&) = delete;
    UTextEdit& operator=(const UTextEdit&) = delete;
    ~UTextEdit() override;

    int32 notify(FMessage* message) override;
    bool draw(const URect& rect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseEnter() override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    void onFocusGained() override;
    void onFocusLost() override;
    void onIdle(int64 ticks) override;
    bool onMoved() override;
    bool detached(UView* oldParent) override;
    bool attached(UView* newParent) override;
    void setValue(UValue* newValue) override;
    void setStyle(int32 newStyle) override;
    void getText(FString& out) override;
    void setText(const char* text) override;
    bool isEditable() const override { return true; }

    UTextEditCell& getCell() { return cell; }

private:
    void drawField(UDrawPort& port, const URect& rect);

    UTextEditCell cell;
};
