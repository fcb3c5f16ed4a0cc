#include "gui/bitmaps/USkinBitmap.h"

// TODO: the skin manager loads the current skin's image of this name into
// the bitmap (and reloads it when the skin changes) once skins are loaded;
// until then a skin bitmap has no pixels and hasImage answers false.

CmObject* USkinBitmap::clone() const
{
    return new USkinBitmap(*this);
}

USkinBitmap::USkinBitmap(const char* name) : UDIBitmap(), name(name ? name : "") {}

USkinBitmap::USkinBitmap(const USkinBitmap& other) : UDIBitmap(other), name(other.name), imageLoaded(other.imageLoaded)
{
}
