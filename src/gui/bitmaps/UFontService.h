#pragma once
#include <string>
#include <vector>

#include "core/FTypes.h"

// What the font table needs of the platform's fonts: activating the fonts
// of a folder for this process, the installed fonts with a stable
// identifier each, their full display names, and the face the platform
// would use for a name that no installed font has (0: none). The process's
// service goes to the text engine; tests install a fake one. Main thread.
class UFontService
{
public:
    virtual ~UFontService() = default;
    virtual bool activateFolder(const char* path) = 0;
    virtual std::vector<int32> listFonts() = 0;
    // The full display name; japanese asks for a Japanese name where the
    // font has one. Empty when the font has no usable name.
    virtual std::string fontName(int32 font, bool japanese) = 0;
    virtual int32 nearestFont(const char* name) = 0;

    // The service in use: the text engine's unless one was set.
    static UFontService& get();
    // Sets the service (not owned; null: the text engine's again).
    static void set(UFontService* service);
};
