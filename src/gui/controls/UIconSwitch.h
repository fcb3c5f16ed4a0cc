#pragma once
#include "gui/controls/USwitch.h"
#include "gui/graphics/UPoint.h"

// A film-strip switch with an icon drawn centred over it, moved by an
// offset; the icon greys out while the value is disabled. Holds a reference
// on the icon. The base of the editing tools' buttons. Main thread.
class UIconSwitch : public USwitch
{
    CM_CLASS(UIconSwitch, USwitch)

public:
    UIconSwitch();
    UIconSwitch(const URect& frame, CmObject* image, CmObject* icon, int32 style, UValue* value);
    UIconSwitch(const URect& frame, CmObject* image, CmObject* icon, int32 style);
    UIconSwitch(const UIconSwitch&) = delete;
    UIconSwitch& operator=(const UIconSwitch&) = delete;
    ~UIconSwitch() override;

    virtual void setIcon(CmObject* newIcon);
    virtual CmObject* getIcon() const { return icon; }
    void setIconOffset(const UPoint& offset) { iconOffset = offset; }
    const UPoint& getIconOffset() const { return iconOffset; }

    bool draw(const URect& rect) override;

private:
    UPoint iconOffset;
    CmObject* icon = nullptr;
};
