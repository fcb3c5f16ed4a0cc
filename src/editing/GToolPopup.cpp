#include "editing/GToolPopup.h"

#include "editing/GEditController.h"

CmObject* GToolPopup::clone() const
{
    return nullptr;
}

GToolPopup::GToolPopup(GEditController* editor, bool pick) : GToolPopup(editor, pick, nullptr) {}

GToolPopup::GToolPopup(GEditController* editor, bool pick, CmContainer* tools)
    : UPopupWindow(URect(0, 0, 1, 1), 0x10000200, nullptr), controller(editor), pickOnRelease(pick)
{
    build(tools);
}

GToolPopup::~GToolPopup() = default;

int32 GToolPopup::getColumnCount(int32 toolCount)
{
    return toolCount < 0 ? 4 : 4;
}

void GToolPopup::update(CmObject* subject, int32 message)
{
    UPopupWindow::update(subject, message);
}

bool GToolPopup::onMouseUp(const UPoint&)
{
    return true;
}

bool GToolPopup::onMouseMove(const UPoint&)
{
    return true;
}

bool GToolPopup::onMouseEnter()
{
    return true;
}

bool GToolPopup::onMouseLeave()
{
    return true;
}

void GToolPopup::build(CmContainer*) {}

void GToolPopup::hiliteAt(const UPoint&, bool) {}
