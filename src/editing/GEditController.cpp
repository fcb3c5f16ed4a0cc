#include "editing/GEditController.h"

CmObject* GEditController::clone() const
{
    return nullptr;  // one editor per editor window
}

void GEditController::setManipulating(bool state)
{
    // Brackets nest: a drag inside a manipulation keeps it open.
    manipulating += state ? 1 : (manipulating > 0 ? -1 : 0);
}
