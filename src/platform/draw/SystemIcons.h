#pragma once
#include "platform/draw/DrawImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tw::platform {

// The desktop's icons as images: a system icon by four-character type code,
// the icon of a file type and the icon of a file, folder or volume by path.
// Icons come from the user's icon theme (the freedesktop icon theme layout:
// $TONEWRIGHT_ICON_THEME when set, else "Adwaita", then the themes it
// inherits, then "hicolor") under $HOME/.icons, $XDG_DATA_HOME/icons and each
// of $XDG_DATA_DIRS/icons; file types become MIME types through the shared
// MIME database (mime/globs2, aliases, icons, generic-icons in the same data
// folders). Only PNG files are read: an icon the theme has only as SVG, or
// whose file does not decode, counts as missing, which answers null. Images
// are premultiplied A,R,G,B of side × side pixels, scaled (keeping the
// aspect ratio, centred) when the file's size differs.
// Theme indexes and the MIME tables are read once, on first use, and read
// again only when one of the variables above changes. Icon names are checked
// (isValidIconName) before they become part of a file path. Any thread; the
// tables are guarded by a lock.

// What the lookup uses of a file type: extensions without the dot, MIME
// types and the Mac type code (0 for none).
struct IconFileType
{
    uint32_t macType = 0;
    std::string dosExtension;
    std::string unixExtension;
    std::string mimeType;
    std::string altMimeType;
};

// ---- the icons (each call counts as one request, see systemIconRequestCount) ----
// A system icon: 'fldr' folder, 'ofld' open folder, 'caut' warning, 'stop'
// error, 'note' information, and the volume kinds 'hdsk' hard disk, 'flpy'
// floppy, 'cddr' optical disc, 'rmov' removable medium, 'srvr' network
// volume. Other codes answer null.
std::shared_ptr<DrawImage> systemIconForTypeCode(uint32_t typeCode, int side);
// The icon of files of this type (see mimeTypeForFileType); a type with no
// identity at all answers null.
std::shared_ptr<DrawImage> systemIconForFileType(const IconFileType& type, int side);
// A folder's icon for a folder, the drive icon of its kind for the root of a
// mounted volume (platform/files/Volumes.h), else the icon of the file's
// type by its name. Null for a missing item.
std::shared_ptr<DrawImage> systemIconForPath(const char* path, int side);

// ---- the pieces of the lookup ----
// The theme icon names of a type code, first choice first; empty when the
// code has none.
std::vector<std::string> iconNamesForTypeCode(uint32_t typeCode);
// The MIME type whose globs match the file name: case-sensitive globs as
// written, the others ignoring case; the highest weight wins, then the
// longest pattern. Aliases are resolved. Empty when nothing matches.
std::string mimeTypeForFileName(const std::string& fileName);
// The file type's MIME type: by its extensions (DOS first), else its own
// MIME types, else a small table of well-known Mac type codes; "application/
// octet-stream" for a type that has an identity but no known MIME type, and
// empty for one without identity.
std::string mimeTypeForFileType(const IconFileType& type);
// The icon names to try for a MIME type, in order: the database's own icon,
// "media-subtype", its generic icon, "media-x-generic", "application-x-generic".
// Names that fail isValidIconName are left out.
std::vector<std::string> iconNamesForMimeType(const std::string& mimeType);
// The PNG file the theme chain gives the icon name at the size: in each
// theme the directory whose size matches, else the nearest one; then the
// next theme. Empty when no theme has a PNG of that name (or the name is
// refused).
std::string findIconFile(const std::string& iconName, int side);
// Reads a PNG icon file (at most 8 MiB and 2048 pixels a side) and scales
// it to side × side (1 to 2048); null when it cannot be read or decoded.
std::shared_ptr<DrawImage> loadIconFile(const std::string& file, int side);
// A name that may become a file name in a theme folder: 1 to 255 bytes, no
// '/', no "..", no leading '.', no control characters.
bool isValidIconName(const std::string& name);

// ---- test hook ----
// How many icon requests (the three calls above) were made since the start.
uint64_t systemIconRequestCount();

}  // namespace tw::platform
