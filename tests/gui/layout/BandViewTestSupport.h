#pragma once
// Content for the scrolling tests: horizontal bands of 10 pixels, each of its
// own colour (bandColor of its top row), drawn only where the update asks;
// the areas asked for are logged.
#include <algorithm>
#include <vector>

#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/views/UView.h"

class BandView : public UView
{
public:
    explicit BandView(const URect& frameRect) : UView(frameRect) {}
    CmObject* clone() const override { return nullptr; }
    static uint32 bandColor(int32 v) { return 0x000080u | (uint32((v / 10) * 7 % 256) << 16); }
    bool draw(const URect& updateRect) override
    {
        drawn.push_back(updateRect);
        UDrawPort port(this);
        for (int32 top = updateRect.top / 10 * 10; top < updateRect.bottom; top += 10)
        {
            port.setBrush(UBrush(UColor(bandColor(top))));
            port.fillRect(URect(updateRect.left, std::max(top, updateRect.top), updateRect.right,
                                std::min(top + 10, updateRect.bottom)));
        }
        return true;
    }
    std::vector<URect> drawn;
};
