#include "platform/window/DragInternals.h"

namespace tw::platform {

int32 x11TrackDrag(DragRef)
{
    return kUserCanceledErr;
}

}  // namespace tw::platform
