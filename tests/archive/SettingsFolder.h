#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/system/StandardFolders.h"

// For the tests of the settings pool: the settings folder ($XDG_CONFIG_HOME
// / application name) and the Contents folder point into a fresh temporary
// folder, so documents are real files that vanish with the test.
class SettingsFolderTest : public ::testing::Test
{
protected:
    void SetUp() override { pointSettingsInto(folder, environment, settings); }

public:
    // Points the settings and Contents folders into the temporary folder for
    // as long as the environment scope lives; settings gets the settings
    // folder. Usable from fixtures of other kinds.
    static void pointSettingsInto(const FileTestFolder& folder, EnvironmentScope& environment,
                                  std::filesystem::path& settings)
    {
        ASSERT_TRUE(folder.isValid());
        environment.set("XDG_CONFIG_HOME", (folder.path() / "config").string());
        environment.set(tw::platform::kContentsFolderVariable, (folder.path() / "Contents").string());
        std::filesystem::create_directories(folder.path() / "Contents");
        char application[256];
        ASSERT_TRUE(tw::platform::getApplicationName(application, sizeof application));
        settings = folder.path() / "config" / application;
        std::filesystem::create_directories(settings);
    }

protected:

    std::string settingsFile(const std::string& name) const { return (settings / name).string(); }
    bool exists(const std::string& name) const { return std::filesystem::exists(settings / name); }
    std::string readFile(const std::string& name) const
    {
        std::ifstream in(settingsFile(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeFile(const std::string& name, const std::string& content) const
    {
        std::ofstream(settingsFile(name), std::ios::binary) << content;
    }

    FileTestFolder folder;
    EnvironmentScope environment;
    std::filesystem::path settings;
};
