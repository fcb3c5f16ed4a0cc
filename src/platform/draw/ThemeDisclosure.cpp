/*
 * Paints a white box with a one-pixel frame and, inside it, a grey triangle that points along x
 * when closed and along y when open, all between saveState and restoreState so that the colours
 * and line width set here do not outlive the call.
 */
#include "platform/draw/DrawTheme.h"
#include "platform/draw/CairoDraw.h"

namespace tw::platform {

void drawThemeDisclosureTriangle(DrawContext& context, const DrawRect& box, ThemeState state, bool open,
                                 const DeviceColor& frame)
{
    context.impl().logCall("themeDisclosure",
                           {box.x, box.y, box.width, box.height, double(state), open ? 1.0 : 0.0});
    // The call is logged above this test, so a box too small to draw still shows up in the log.
    if (box.width < 3 || box.height < 3)
        return;
    context.saveState();
    context.setShouldAntialias(false);
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(box);
    context.setStrokeColor(frame);
    context.setLineWidth(1);
    // Half a pixel in, a one-wide line fills whole pixels: for x 0 and width 11 it is centred on
    // 0.5 and 10.5 and covers 0 to 1 and 10 to 11.
    context.strokeRect({box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1});

    // The triangle keeps a pixel free inside the frame, so a closed and an
    // open one differ in every row and column they cover.
    const double inset = 2;
    const double left = box.x + inset;
    const double top = box.y + inset;
    const double right = box.x + box.width - inset;
    const double bottom = box.y + box.height - inset;
    const double grey = state == ThemeState::Active ? 0.2 : 0.6;
    context.setShouldAntialias(true);
    context.setFillColor({grey, grey, grey, 1});
    context.beginPath();
    if (open)
    {
        context.moveToPoint(left, top + 1);
        context.addLineToPoint(right, top + 1);
        context.addLineToPoint((left + right) / 2, bottom);
    }
    else
    {
        context.moveToPoint(left + 1, top);
        context.addLineToPoint(right, (top + bottom) / 2);
        context.addLineToPoint(left + 1, bottom);
    }
    context.closePath();
    context.fillPath();
    context.restoreState();
}

}  // namespace tw::platform
