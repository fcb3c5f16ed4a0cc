#pragma once
// Tools and a skin for the tool-button and tool pop-up tests: a tool whose
// icon is a bitmap of its own, and a global skin holding the button bitmaps
// the editor's tool buttons are made of.
#include <string>
#include <vector>

#include "editing/GTool.h"
#include "gui/bitmaps/BitmapTestSupport.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace tooltest {

// A tool with an icon of its own and a title.
class IconTool : public GTool
{
public:
    explicit IconTool(const char* toolTitle, UBitmap* toolIcon = nullptr) : title(toolTitle), icon(toolIcon) {}
    UBitmap* getIcon() override { return icon; }
    const char* getTitle() override { return title.empty() ? nullptr : title.c_str(); }

    std::string title;
    UBitmap* icon;
};

// A square of one colour.
inline UBitmap* makeSquare(int32 side, DrawTestBitmap::Pixel colour)
{
    return makeTestBitmap(side, side, colour);
}

// The global skin with the tool-box bitmaps: four states stacked, each
// width × stateHeight, the off states light, the on states dark.
struct ToolSkin
{
    explicit ToolSkin(int32 width = 33, int32 stateHeight = 25, bool withPopupBitmap = true)
    {
        wizard = new UIWizard;
        description = new UIDescription;
        UBitmap* strip = makeTestBitmap(width, stateHeight * 4 + 1, {255, 220, 220, 220});
        for (int32 y = stateHeight * 2; y < stateHeight * 4; ++y)
            for (int32 x = 0; x < width; ++x)
                setTestPixel(strip, x, y, {255, 60, 60, 120});
        strip->invalidate();
        if (withPopupBitmap)
            description->addBitmap("bmOnOffButtonToolBox", strip, nullptr, false);
        description->addBitmap("bmToolButton", strip, nullptr, false);
        strip->release();
        wizard->setDescription(description);
    }
    ~ToolSkin()
    {
        description->release();
        wizard->release();
    }
    ToolSkin(const ToolSkin&) = delete;
    ToolSkin& operator=(const ToolSkin&) = delete;

    UIWizard* wizard;
    UIDescription* description;
};

}  // namespace tooltest
