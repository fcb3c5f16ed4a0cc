// The file dialogs' runner slot and the package rule.
#include "platform/window/FileDialogs.h"

#include <cstring>
#include <sys/stat.h>

namespace tw::platform {

namespace {
FileDialogRunner fileDialogRunner = nullptr;
}

void setFileDialogRunner(FileDialogRunner runner)
{
    fileDialogRunner = runner;
}

FileDialogRunner getFileDialogRunner()
{
    return fileDialogRunner;
}

bool runFileDialog(const FileDialogRequest& request, FileDialogReply& reply)
{
    reply = FileDialogReply();
    return fileDialogRunner && fileDialogRunner(request, reply);
}

bool isPackageFolder(const char* path)
{
    if (!path || !*path)
        return false;
    struct stat info{};
    if (::stat(path, &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    const char* dot = std::strrchr(name, '.');
    // ".hidden" has no extension; "a." has an empty one.
    return dot && dot != name && dot[1] != '\0';
}

}  // namespace tw::platform
