#pragma once
// Points the controller's Contents folder at another folder for one test and
// puts the old one back when it goes out of scope, so that the host finds its
// plug-in bundle wherever the test laid it. Main thread only.
#include <string>

#include "frame/UController.h"
#include "io/FNPath.h"

namespace tw::test {

class ContentsFolder
{
public:
    explicit ContentsFolder(const std::string& folder) : saved(UController::getContentsFolder())
    {
        FNPath& contents = UController::getContentsFolder();
        contents.setDirectory(folder.c_str());
        contents.setName("");
    }
    ~ContentsFolder() { UController::getContentsFolder() = saved; }
    ContentsFolder(const ContentsFolder&) = delete;
    ContentsFolder& operator=(const ContentsFolder&) = delete;

private:
    FNPath saved;
};

}  // namespace tw::test
