// The shared setting of the icon theme and MIME database fuzz targets: the
// data folders are two temporary ones used by turns (the tables are read
// again whenever the folders change), with nothing of the machine's own.
#pragma once

#include <stdlib.h>

#include <string>

#include "FuzzFolder.h"

inline const FuzzFolder& dataRoot()
{
    static const FuzzFolder folder;
    return folder;
}

// Points the desktop folders at a fresh folder of this run and answers it
// (relative to dataRoot(): "a" or "b").
inline std::string nextDataFolder()
{
    const FuzzFolder& folder = dataRoot();
    static int turn = 0;
    const std::string name = (turn++ & 1) ? "b" : "a";
    folder.remove(name);
    const std::string data = folder.path() + "/" + name;
    ::setenv("HOME", data.c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", data.c_str(), 1);
    ::setenv("TONEWRIGHT_ICON_THEME", "fuzz", 1);
    return name;
}

