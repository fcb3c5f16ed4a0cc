#include "gui/controls/UPathController.h"

#include <memory>

#include "gui/dialogs/UFileSelector.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"

FNPath* UPathController::makePath(const char* text, int16 kind)
{
    auto* made = new FNPath(kind);
    if (text && *text)
        made->setFullPath(text, kind);
    return made;
}

bool UPathController::exists(FPath* candidate, bool asFolder)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    if (!candidate || !files)
        return false;
    return asFolder ? files->folderExists(candidate) : files->fileExists(candidate);
}

UPathController::UPathController(int16 kind) : folder(kind == FPath::kFolder)
{
    pathString = newStringValue(this, kPathStringTag, "pathString");
    newValue(this, kBrowseTag, "browse");
    path = new FNPath(kind);
    showPath();
}

UPathController::UPathController(FPath* given)
{
    pathString = newStringValue(this, kPathStringTag, "pathString");
    newValue(this, kBrowseTag, "browse");
    if (given)
        given->addRef();
    else
        given = new FNPath(FPath::kFile);
    path = given;
    folder = path->isFolder();
    showPath();
}

UPathController::~UPathController()
{
    removeAll();
    path->release();
}

CmObject* UPathController::clone() const
{
    auto* copy = new UPathController(path);
    copy->mustExist = mustExist;
    return copy;
}

void UPathController::setPath(FPath* newPath)
{
    if (!newPath)
        return;
    if (newPath != path) {
        newPath->addRef();
        path->release();
        path = newPath;
    }
    showPath();
}

void UPathController::showPath()
{
    FString text;
    path->getFullPath(text);
    // The owner is not told: the text follows the path, not the user.
    if (!(text == pathString->getString()))
        pathString->setString(text.text());
}

bool UPathController::checkPath(FPath* candidate) const
{
    return !(mustExist & kMustExist) || exists(candidate, folder);
}

void UPathController::applyText()
{
    FNPath* typed = makePath(pathString->getString().text(), folder ? FPath::kFolder : FPath::kFile);
    if (!checkPath(typed)) {
        typed->release();
        showPath();
        return;
    }
    *path = *typed;
    typed->release();
    path->changed(1);
}

void UPathController::update(CmObject* subject, int32 message)
{
    if (message != 1 || !subject || !subject->isKindOf("UValue"))
        return;
    auto* value = static_cast<UValue*>(subject);
    if (value->getTag() == kPathStringTag) {
        applyText();
        return;
    }
    if (value->getTag() != kBrowseTag || value->getValue() == 0)
        return;
    applyText();
    std::unique_ptr<UFileSelector> selector(
        folder ? new UFileSelector(UFileSelector::kChooseExistingFolder, nullptr, path)
               : new UFileSelector(UFileSelector::kOpen, nullptr, nullptr, 0, path));
    if (UDesktop* desktop = UDesktop::getDesktop())
        selector->setParentWindow(desktop->findWindowByController(this));
    if (selector->run() <= 0)
        return;
    FNPath* chosen = selector->getSelectedPath(0);
    if (!chosen || !checkPath(chosen))
        return;
    *path = *chosen;
    showPath();
    path->changed(1);
}
