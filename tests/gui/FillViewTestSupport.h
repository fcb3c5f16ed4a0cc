#pragma once
// A view that fills its whole content area in one colour, optionally framed
// in black, then draws its sub-views: the coloured blocks of the drawing tests
// and the boxes of the window benchmarks.
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/views/UView.h"

class FillView : public UView
{
public:
    FillView(const URect& frameRect, uint32 packed, const char* viewName = nullptr)
        : UView(frameRect, viewName), color(packed)
    {
    }
    FillView(const URect& frameRect, const UColor& fill, bool withFrame)
        : UView(frameRect), color(fill), framed(withFrame)
    {
    }
    CmObject* clone() const override { return nullptr; }
    bool draw(const URect& updateRect) override
    {
        {
            UDrawPort port(this);
            port.setBrush(UBrush(color));
            URect all;
            getLocalRect(all);
            port.fillRect(all);
            if (framed)
            {
                port.setPenColor(UColor::kBlack);
                port.drawRect(all);
            }
        }
        return UView::draw(updateRect);
    }
    UColor color;
    bool framed = false;
};
