#pragma once
#include "gui/controls/USwitch.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPoint.h"

class UStringValue;
class UTextEdit;

// A switch that shows a text (its name, kept equal to its text value): a
// button face from the colour scheme, or a film strip, with the text on it.
// The base of the help switch. Without a value it makes its own. Main thread.
// With "edit" a double click opens an edit field over it on its text value;
// the field's first change notice closes it on a later pass of the main
// loop and the switch shows the edited text.
class UTextSwitch : public USwitch
{
    CM_CLASS(UTextSwitch, USwitch)

public:
    // Shows the text of a string value that others may hold too.
    UTextSwitch(const URect& frame, CmObject* image, int32 style, UValue* value, UStringValue* text);
    UTextSwitch(const URect& frame, CmObject* image, const char* text, int32 style, UValue* value);
    // The help switch's form: the switch style word comes last.
    UTextSwitch(const URect& frame, int32 style, UValue* value, const char* name, int32 switchStyle = 0);
    UTextSwitch(const UTextSwitch&) = delete;
    UTextSwitch& operator=(const UTextSwitch&) = delete;
    ~UTextSwitch() override;

    int32 getSwitchStyle() const { return getStyle(); }
    void setFont(const UFont& newFont) { font = newFont; }
    void setTextOffset(const UPoint& offset) { textOffset = offset; }
    void setAlignment(int32 newAlignment) { alignment = newAlignment; }
    int32 getAlignment() const { return alignment; }
    // Pressed or on, as the face shows it.
    bool isLit() const;

    // The open in-place edit field, else null.
    UTextEdit* getEditField() const { return editField; }

    void update(CmObject* subject, int32 code) override;
    int32 notify(FMessage* message) override;
    bool onMouseDown(const UPoint& where) override;
    bool draw(const URect& rect) override;
    bool redraw(const URect& rect) override;
    void setName(const char* text) override;
    void sizeToContent(int32 marginH, int32 marginV) override;

private:
    UFont font;
    UPoint textOffset;
    UStringValue* textValue = nullptr;
    UTextEdit* editField = nullptr;
    int32 alignment = 0;
};
