#include "frame/GRecentDocumentPaths.h"

#include "archive/FAttributes.h"
#include "core/FMessage.h"
#include "frame/GApplication.h"
#include "frame/GDocument.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"

CM_REGISTER_CLASS(GRecentDocumentPaths, CmObject, 0);

namespace {

constexpr const char* kRecentPathsList = "Paths";

bool recentFileExists(CmObject* object)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    return object && object->isKindOf("FPath") && files && files->fileExists(static_cast<FPath*>(object));
}

}  // namespace

GRecentDocumentPaths::GRecentDocumentPaths()
{
    paths.setOwnership(CmContainer::kOwned);
}

GRecentDocumentPaths::GRecentDocumentPaths(const GRecentDocumentPaths& other)
    : CmObject(other), maximum(other.maximum), application(other.application)
{
    paths.setOwnership(CmContainer::kOwned);
    for (int32 i = 0; i < other.paths.getCount(); ++i)
        if (CmObject* path = other.paths.at(i))
            paths.append(path->clone());
}

GRecentDocumentPaths::~GRecentDocumentPaths() = default;

CmObject* GRecentDocumentPaths::clone() const
{
    return new GRecentDocumentPaths(*this);
}

GRecentDocumentPaths* GRecentDocumentPaths::instance()
{
    static GRecentDocumentPaths recent;
    return &recent;
}

bool GRecentDocumentPaths::add(FPath* path)
{
    if (!path)
        return false;
    bool changed = false;
    // The oldest goes first, even when the path is in the list already.
    while (paths.getCount() >= maximum - 1 && paths.getCount() > 0) {
        paths.removeAt(paths.getCount() - 1);
        changed = true;
    }
    const int32 index = paths.indexOfEqual(path);
    if (index == 0)
        return changed;
    if (index > 0) {
        CmObject* found = paths.at(index);
        found->addRef();
        paths.removeAt(index);
        paths.prepend(found);
        return true;
    }
    paths.prepend(new FNPath(*path));
    return true;
}

void GRecentDocumentPaths::setMaximum(int32 n)
{
    maximum = n;
    while (paths.getCount() > 0 && paths.getCount() >= maximum)
        paths.removeAt(paths.getCount() - 1);
}

int32 GRecentDocumentPaths::notify(FMessage* message)
{
    if (message && message->is("MenuSelect")) {
        if (!application)
            return 1;
        CmObject* path = paths.at(static_cast<int32>(message->getIntAttr("Tag")));
        if (path) {
            auto* copy = static_cast<FPath*>(path->clone());
            if (GDocument* document = application->openDocumentFile(copy, false))
                document->release();
            copy->release();
        }
        return 1;
    }
    if (message && message->is("MenuCanSelect"))
        return 1;
    return 0;
}

bool GRecentDocumentPaths::storeAttributes(FAttributes& attributes)
{
    for (int32 i = 0; i < paths.getCount(); ++i) {
        CmObject* path = paths.at(i);
        if (path && path->isA("FNPath"))
            attributes.storeObjectInList(kRecentPathsList, path);
    }
    return true;
}

bool GRecentDocumentPaths::restoreAttributes(FAttributes& attributes)
{
    paths.removeAll();
    const int32 count = attributes.countList(kRecentPathsList);
    attributes.resetList(kRecentPathsList);
    for (int32 i = 0; i < count; ++i) {
        auto* path = new FNPath(FPath::kFile);
        if (attributes.restoreNextObject(kRecentPathsList, path) && recentFileExists(path) &&
            paths.getCount() < maximum - 1)
            paths.append(path);
        else
            path->release();
    }
    return true;
}

bool GRecentDocumentPaths::writeArchive(FArchive& archive)
{
    return paths.writeArchive(archive);
}

bool GRecentDocumentPaths::readArchive(FArchive& archive)
{
    // The stored list names its own ownership mode and may hold any object,
    // whole or cut short: it is read aside, and the list takes a reference
    // of its own to each path of a file that exists, up to the maximum.
    CmLinkedList stored;
    const bool whole = stored.readArchive(archive);
    paths.removeAll();
    for (int32 i = 0; i < stored.getCount(); ++i) {
        CmObject* path = stored.at(i);
        if (path && path->isA("FNPath") && recentFileExists(path)) {
            path->addRef();
            paths.append(path);
        }
    }
    setMaximum(maximum);
    return whole;
}
