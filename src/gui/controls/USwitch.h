#pragma once
#include "gui/controls/UControl.h"

class GAction;
class UBitmap;
class UDrawPort;

// Turns clicks and the Return key into edits of its value by a style word:
// one of ten modes (push, on/off, repeat, menu, ...) in bits 0-7 and flags
// above (act on the press, modified clicks only, click-through, hover look,
// a command fired at every change). Holds a reference on its film-strip
// image and owns its command. The tracking loops poll the live mouse and
// run the controller's idle step between polls. Main thread.
class USwitchBase : public UControl
{
    CM_CLASS(USwitchBase, UControl)

public:
    enum Mode : int32
    {
        kPush = 0, kOnOff, kOn, kOff, kButton, kMenu, kCommandMenu, kRepeat, kMultiple, kNotify
    };
    static constexpr int32 kModeMask = 0xFF;
    static constexpr int32 kImmediate = 0x100;
    static constexpr int32 kNoTextWhenDisabled = 0x200;
    static constexpr int32 kRollover = 0x400;
    static constexpr int32 kNoDraw = 0x800;
    static constexpr int32 kModifiedClick = 0x1000;
    static constexpr int32 kClickThrough = 0x2000;
    static constexpr int32 kShaped = 0x4000;
    static constexpr int32 kScheme = 0x8000;
    static constexpr int32 kAction = 0x10000;

    // The time Return holds a pushed look, and the repeat intervals.
    static constexpr int32 kReturnHold = 130;
    static constexpr int32 kFirstRepeat = 650;
    static constexpr int32 kRepeatInterval = 50;

    USwitchBase(const URect& frame, CmObject* image, int32 style);
    USwitchBase(const URect& frame, UValue* value, CmObject* image, int32 style);
    USwitchBase(const USwitchBase&) = delete;
    USwitchBase& operator=(const USwitchBase&) = delete;
    ~USwitchBase() override;

    void setStyle(int32 newStyle) override { UControl::setStyle(newStyle); }
    int32 getStyle() const override { return UControl::getStyle(); }
    virtual void setImage(CmObject* newImage);
    virtual void setCommand(const char* category, const char* name);

    // The object as a bitmap when it is one, else null.
    static UBitmap* bitmapOf(CmObject* object);
    CmObject* getImage() const { return image; }
    GAction* getCommand() const { return command; }
    int32 getMode() const { return getStyle() & kModeMask; }
    int32 getStateCount() const;
    int32 getFramesPerState() const;
    int32 getFrameHeight() const;
    int32 getPressedFrame() const;
    int32 getStateIndex() const;
    int32 getFrameIndex() const;
    bool sendSwitchMouseDown();

    void update(CmObject* subject, int32 code) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint&) override { return true; }
    bool onMouseEnter() override;
    bool onMouseLeave() override;
    bool onKeyDown(const UKeyCode& key) override;
    void drawFocus(bool on) override;

protected:
    // Polls until the button goes up, one idle step a pass; repeat is the
    // mode 7 re-edit.
    void waitForRelease(bool repeat);
    void redrawWhole();
    void setPressed(bool on);

private:
    bool track();

    CmObject* image = nullptr;
    GAction* command = nullptr;
};

// A switch drawn as one frame of its film strip, chosen by the value's
// state and the pressed and hover looks. Main thread.
class USwitch : public USwitchBase
{
    CM_CLASS(USwitch, USwitchBase)

public:
    USwitch(const URect& frame, CmObject* image, int32 style);
    USwitch(const URect& frame, UValue* value, CmObject* image, int32 style);

    void sizeToFrame();
    void drawFrame(UDrawPort& port, int16 mode);

    int32 notify(FMessage* message) override;
    bool draw(const URect& rect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
};
