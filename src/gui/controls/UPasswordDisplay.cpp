#include "gui/controls/UPasswordDisplay.h"

#include "core/FString.h"

UPasswordDisplay::UPasswordDisplay(const URect& frame, int32 style, UValue* value, const char* title,
                                   int32 displayWidth)
    : UTextEdit(frame, style, value, title, displayWidth)
{
    getCell().setFlag(UTextEditCell::kPassword, true);
}

UPasswordDisplay::UPasswordDisplay(const URect& frame, int32 style, const char* text, const char* title,
                                   int32 displayWidth)
    : UTextEdit(frame, style, text, title, displayWidth)
{
    getCell().setFlag(UTextEditCell::kPassword, true);
}

UPasswordDisplay::~UPasswordDisplay() = default;

CmObject* UPasswordDisplay::clone() const
{
    auto* copy = new UPasswordDisplay(getFrame(), getStyle(), getValue(), nullptr, 0);
    copy->setName(getName().text());
    return copy;
}

void UPasswordDisplay::getText(FString& out)
{
    UTextEdit::getText(out);
    if (masking && !out.isEmpty())
        out.assignChars('*', out.length());
}

void UPasswordDisplay::drawText(UDrawPort& port, const URect& rect)
{
    masking = true;
    UTextEdit::drawText(port, rect);
    masking = false;
}
