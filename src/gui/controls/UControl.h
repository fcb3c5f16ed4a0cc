#pragma once
#include "gui/views/UView.h"

class UValue;

// The base of every control: a view that shows and edits a value. The
// control holds one reference to its value; a control made without a value
// makes a plain switch value of its own. The style word is kept for the
// control kinds. Main thread.
// TODO: the base controls add the edit protocol, the controller and tag,
// enabling, wheel handling and drawing.
class UControl : public UView
{
    CM_CLASS(UControl, UView)

public:
    // A null value makes a new UValue; a given one gets a reference.
    UControl(const URect& frame, int32 style, UValue* value, const char* name = nullptr);
    UControl(const UControl&) = delete;
    UControl& operator=(const UControl&) = delete;
    ~UControl() override;

    UValue* getValue() const { return value; }
    int32 getStyle() const { return style; }

private:
    UValue* value = nullptr;
    int32 style = 0;
};
