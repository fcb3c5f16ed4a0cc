#pragma once
// A scratch folder with one file in it for the path views and controllers,
// and the file selector's script cleared around each test.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/dialogs/UFileSelector.h"

class PathFixture : public controltest::ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        UFileSelector::clearScript();
        root = std::filesystem::temp_directory_path() / ("tw-paths-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "existing");
        std::ofstream(root / "file.txt") << "x";
    }
    void TearDown() override
    {
        UFileSelector::clearScript();
        std::filesystem::remove_all(root);
        ControlFixture::TearDown();
    }
    std::string at(const char* name) const { return (root / name).string(); }

    std::filesystem::path root;
};
