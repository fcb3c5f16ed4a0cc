#include "gui/bitmaps/ULabel.h"

#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"

ULabel::ULabel(const URect& frame, const char* text, int32 textAlignment, int32 flags)
    : UView(frame, text), alignment(textAlignment), labelFlags(flags)
{
    if (labelFlags & kSizeToText)
        sizeToContent(0, 0);
}

ULabel::~ULabel() = default;

CmObject* ULabel::clone() const
{
    auto* copy = new ULabel(getFrame(), getName().text(), alignment, labelFlags);
    if (ownFont)
        copy->setFont(font);
    return copy;
}

const UFont& ULabel::getFont()
{
    if (!ownFont)
        if (UScheme* scheme = getScheme())
            font = scheme->getFont(UScheme::kLabelFont);
    return font;
}

void ULabel::setFont(const UFont& newFont)
{
    font = newFont;
    ownFont = true;
    if (labelFlags & kSizeToText)
        sizeToContent(0, 0);
    invalidateAll();
}

void ULabel::setName(const char* text)
{
    UView::setName(text);
    if (labelFlags & kSizeToText)
        sizeToContent(0, 0);
    invalidateAll();
}

void ULabel::sizeToContent(int32 marginH, int32 marginV)
{
    FTypes::Rect extent;
    UFont::getStringRect(getFont(), getName().text(), extent);
    URect frame = getFrame();
    frame.right = frame.left + extent.getWidth() + 2 * marginH;
    frame.bottom = frame.top + extent.getHeight() + 2 * marginV;
    setFrame(frame, true);
}

bool ULabel::draw(const URect&)
{
    if (getName().isEmpty())
        return true;
    UDrawPort port(this);
    UFont drawn(getFont());
    if (!ownFont)
        if (UScheme* scheme = getScheme())
            drawn.setColor(scheme->getColor(UScheme::kLabelColor));
    drawn.setMode(0);
    port.setFont(drawn);
    URect area;
    getLocalRect(area);
    port.drawString(getName().text(), area, alignment, 0);
    return true;
}
