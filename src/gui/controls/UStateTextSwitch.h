#pragma once
#include "core/FString.h"
#include "gui/controls/USwitch.h"
#include "gui/graphics/UFont.h"

// A film-strip switch with one text for each state drawn over it (the on
// text as the strip shows on, the off text otherwise), in its own font
// each, within a text rectangle. No text while the value is disabled.
// Main thread.
class UStateTextSwitch : public USwitch
{
    CM_CLASS(UStateTextSwitch, USwitch)

public:
    UStateTextSwitch(const URect& frame, CmObject* image, const char* offText, const char* onText, UValue* value,
                     int32 style);
    UStateTextSwitch(const URect& frame, CmObject* image, const char* offText, const char* onText, int32 style);

    void setTextRect(const URect& rect) { textRect = rect; }
    const URect& getTextRect() const { return textRect; }
    void setOnFont(const UFont& font) { onFont = font; }
    void setOffFont(const UFont& font) { offFont = font; }
    // The text the switch shows now; null for a mode that shows none.
    const FString* getShownText() const;

    bool draw(const URect& rect) override;

private:
    bool showsOn() const;

    UFont onFont;
    UFont offFont;
    FString onText;
    FString offText;
    URect textRect;
};
