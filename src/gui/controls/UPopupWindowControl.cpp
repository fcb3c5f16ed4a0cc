/*
 * A click in UPopupWindowControl runs the palette popup until a cell is chosen or the mouse gives
 * none, then writes that cell into the value as an edit. The control holds one palette reference
 * from construction to destruction. UOptionPopup checks that its value is enabled and leaves the
 * popup itself to a subclass.
 */
#include "gui/controls/UPopupWindowControl.h"

#include <cstring>

#include "gui/controls/USubRectView.h"
#include "gui/values/UValue.h"

namespace {

constexpr int32 kPopupWindowControlStyle = 0x10;

}  // namespace

UPopupWindowControl::UPopupWindowControl(const URect& frame, const char* title, USubRectView* palette,
                                         UValue* value)
    : UOptionMenu(frame, kPopupWindowControlStyle, value, title, 0), palette(palette)
{
    getValue()->setMin(0);
    // Cells count from 0, so a palette of 12 cells gives the range 0 to 11; without a palette only
    // 0 is left.
    getValue()->setMax(palette ? palette->getCellCount() - 1 : 0);
}

UPopupWindowControl::~UPopupWindowControl()
{
    if (palette)
        palette->release();
}

CmObject* UPopupWindowControl::clone() const
{
    // The constructor takes over a reference, so the copy is given one of its own; otherwise two
    // destructors would release the same one.
    if (palette)
        palette->addRef();
    return new UPopupWindowControl(getFrame(), getName().text(), palette, getValue());
}

bool UPopupWindowControl::drawBackground(const URect& rect)
{
    return UOptionMenu::drawBackground(rect);
}

bool UPopupWindowControl::redraw(const URect& rect)
{
    return UView::redraw(rect);
}

bool UPopupWindowControl::onMouseDown(const UPoint&)
{
    if (!palette)
        return true;
    UPoint where(0, kPopupOffset);
    localToGlobal(where);
    const int16 chosen = USubRectView::trackPopup(palette, where);
    // Cell 0 is a valid choice; a negative answer leaves the value alone.
    if (chosen >= 0)
        getValue()->edit(chosen);
    return true;
}

UOptionPopup::UOptionPopup(const URect& frame, int32 style, UValue* value, const char* title, int32 extra)
    : UOptionMenu(frame, style, value, title, extra)
{
}

UOptionPopup::~UOptionPopup() = default;

bool UOptionPopup::isA(const char* name) const
{
    return name && std::strcmp(name, "UOptionPopup") == 0;
}

bool UOptionPopup::isKindOf(const char* name) const
{
    return UOptionPopup::isA(name) || UOptionMenu::isKindOf(name);
}

bool UOptionPopup::redraw(const URect& rect)
{
    return UTextDisplay::redraw(rect);
}

bool UOptionPopup::onMouseDown(const UPoint&)
{
    if (getValue()->isEnabled())
        return popup();
    return true;
}
