#include "editing/GToolButton.h"

#include "editing/GTool.h"
#include "gui/bitmaps/UBitmap.h"

CM_REGISTER_CLASS(GToolButton, CmObject, 1);

void getToolButtonFrame(UBitmap*, URect& rect)
{
    rect = URect(0, 0, 30, 30);
}

CmObject* GToolButton::clone() const
{
    return nullptr;
}

GToolButton::GToolButton() : GToolButton(URect(), nullptr, nullptr, 0, nullptr) {}

GToolButton::GToolButton(const URect& frame, CmObject* image, GTool* buttonTool, int32 style, UValue* value)
    : UIconSwitch(frame, image, nullptr, style | kToolButtonStyle, value), tool(buttonTool)
{
}

GToolButton::~GToolButton()
{
    if (tool)
        tool->release();
}

void GToolButton::update(CmObject* subject, int32 message)
{
    UIconSwitch::update(subject, message);
}

bool GToolButton::onMouseDown(const UPoint& point)
{
    return UIconSwitch::onMouseDown(point);
}

void GToolButton::chooseOption() {}
