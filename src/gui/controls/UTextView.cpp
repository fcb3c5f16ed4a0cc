#include "gui/controls/UTextView.h"

#include "gui/controls/UFormatString.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"

UTextView::UTextView(const URect& frame, const char* viewText, int32 viewStyle, UValue* viewValue)
    : UControl(frame, viewStyle, viewValue), text(viewText ? viewText : "")
{
}

UTextView::~UTextView() = default;

CmObject* UTextView::clone() const
{
    auto* copy = new UTextView(getFrame(), text.text(), getStyle(), getValue());
    copy->setFont(font);
    return copy;
}

void UTextView::setFont(const UFont& newFont)
{
    font = newFont;
    invalidateAll();
}

void UTextView::getText(FString& out) const
{
    UValue* value = getValue();
    if (value && value->isKindOf("UStringValue"))
        value->getText(out);
    else
        out = text;
}

void UTextView::setText(const char* newText)
{
    text = newText ? newText : "";
    invalidateAll();
}

bool UTextView::draw(const URect&)
{
    FString shown;
    getText(shown);
    if (shown.length() == 0)
        return true;
    UDrawPort port(this);
    UFont drawn(font);
    if (UScheme* scheme = getScheme())
        drawn.setColor(scheme->getColor(UScheme::kText));
    drawn.setMode(0);
    port.setFont(drawn);
    const int32 height = UFormatString::lineHeight(drawn);
    URect line(0, 0, getWidth(), height);
    for (const std::string& each : UFormatString::breakLines(shown.text(), getWidth(), drawn))
    {
        port.drawString(each.c_str(), line, UDrawDevice::kAlignLeft | UDrawDevice::kAlignTop, 0);
        line.offset(0, height);
    }
    return true;
}
