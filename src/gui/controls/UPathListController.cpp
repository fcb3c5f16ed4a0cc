#include "gui/controls/UPathListController.h"

#include <cstring>

#include "core/IList.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValue.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/IPath.h"

namespace {

// The entry's path text read through its IPath face, bounded; false, the
// text empty, for an entry that is no path. The object behind the entry is
// never reached: a component's entry is only ever spoken to as a path.
bool readEntry(FUnknown* entry, FString& text)
{
    text = "";
    void* face = nullptr;
    if (!entry || entry->queryInterface(IPath::iid.bytes(), &face) != 0 || !face)
        return false;
    auto* path = static_cast<IPath*>(face);
    char buffer[UPathListController::kMaxPathText + 1] = {};
    if (path->getFullPath(buffer, UPathListController::kMaxPathText) == 0) {
        buffer[UPathListController::kMaxPathText] = 0;
        text = buffer;
    }
    path->release();
    return true;
}

}  // namespace

UPathListController::UPathListController()
{
    values.newValue(this, kAddPathTag, "addPath");
    values.newValue(this, kRemovePathTag, "removePath");
    listValue = values.newStringListValue(this, kPathListTag, "pathList");
}

UPathListController::~UPathListController()
{
    values.removeAll();
    if (pathList)
        pathList->release();
}

bool UPathListController::isA(const char* name) const
{
    return name && std::strcmp(name, "UPathListController") == 0;
}

bool UPathListController::isKindOf(const char* name) const
{
    return UPathListController::isA(name) || FController::isKindOf(name);
}

CmObject* UPathListController::clone() const
{
    auto* copy = new UPathListController;
    copy->setPathList(pathList);
    return copy;
}

UValue* UPathListController::findValue(const char* name)
{
    return values.findValue(name);
}

void UPathListController::setPathList(IList* list)
{
    if (list != pathList) {
        if (list)
            list->addRef();
        if (pathList)
            pathList->release();
        pathList = list;
    }
    listValue->enableChanges(false);
    listValue->removeAllStrings();
    const int32 count = pathList ? pathList->getCount() : 0;
    for (int32 i = 0; i < count; ++i) {
        FString text;
        readEntry(pathList->getAt(i), text);
        listValue->addString(text.text());
    }
    listValue->enableChanges(true);
    listValue->changed(1);
}

bool UPathListController::containsPath(FPath* path)
{
    if (!path || !pathList)
        return false;
    const int32 count = pathList->getCount();
    for (int32 i = 0; i < count; ++i) {
        FString text;
        if (!readEntry(pathList->getAt(i), text))
            continue;
        FNPath entry(path->getKind());
        entry.setFullPath(text.text(), path->getKind());
        if (entry.isEqual(path))
            return true;
    }
    return false;
}

void UPathListController::paramChanged(UValue* value)
{
    if (!value || value->getValue() == 0)
        return;
    if (value->getTag() == kAddPathTag) {
        FNFileSystem* files = FNFileSystem::getInstance();
        FNPath* folder = files ? files->browseForExistingFolder(nullptr, nullptr) : nullptr;
        if (!folder)
            return;
        if (pathList && !containsPath(folder) && pathList->add(static_cast<CmObject*>(folder)) == 0) {
            FString text;
            folder->getFullPath(text);
            listValue->addString(text.text());
        }
        folder->release();
    } else if (value->getTag() == kRemovePathTag) {
        const int32 index = listValue->getValue();
        if (index < 0 || index >= listValue->countStrings())
            return;
        listValue->removeStringAt(index);
        if (pathList && index < pathList->getCount())
            pathList->remove(pathList->getAt(index));
    }
}

void UPathListController::update(CmObject* subject, int32 message)
{
    if (message == 1 && subject && subject->isKindOf("UValue"))
        paramChanged(static_cast<UValue*>(subject));
}
