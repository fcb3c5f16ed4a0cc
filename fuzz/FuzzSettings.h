// For the fuzz targets that read the player's settings files: the settings
// folder ($XDG_CONFIG_HOME / application name) and the Contents folder point
// into a temporary folder of the process, and inputs become files there.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FXmlArchive.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"
#include "platform/system/StandardFolders.h"

inline const FuzzFolder& settingsRoot()
{
    static const FuzzFolder folder;
    static const bool pointed = [] {
        ::setenv("XDG_CONFIG_HOME", (folder.path() + "/config").c_str(), 1);
        ::setenv(tw::platform::kContentsFolderVariable, (folder.path() + "/Contents").c_str(), 1);
        return true;
    }();
    (void)pointed;
    return folder;
}

// The full path of a file of that name in the settings folder, made when
// missing.
inline std::string settingsFile(const char* name)
{
    settingsRoot();
    FNPath path(name, FNPath::kPreferencesFolder, FPath::kFile, nullptr, true);
    char text[FNPath::kPosixBufferSize] = {};
    path.getPosixPath(text, sizeof text);
    return text;
}

inline void writeSettingsFile(const char* name, const std::string& content)
{
    const std::string file = settingsFile(name);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

inline void removeSettingsFile(const char* name)
{
    std::error_code ignored;
    std::filesystem::remove(settingsFile(name), ignored);
}


// Reads the bytes as the settings pool reads its document, with its class
// filter, into document; true when it read whole.
inline bool readPoolDocument(const uint8_t* data, size_t size, FAttributes& document)
{
    FMemoryStream input(const_cast<uint8_t*>(data), static_cast<int32>(size));
    FXmlArchive archive(&input, false);
    archive.setClassFilter(FDefaultPool::isObjectClassAllowed);
    return archive.read(FDefaultPool::kDocumentName, document);
}
