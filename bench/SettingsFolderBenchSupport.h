#pragma once
// Points the settings folder (and the Contents folder) at a fresh temporary
// folder for the run of a benchmark that writes settings documents; the
// folder goes with the object.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class SettingsFolder
{
public:
    SettingsFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-settings-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            root = pattern;
        ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
        ::setenv("TONEWRIGHT_CONTENTS_DIR", root.c_str(), 1);
    }
    ~SettingsFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

private:
    std::string root;
};
