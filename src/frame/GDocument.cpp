/*
 * Each document owns a private copy of its path, which setPath replaces and the destructor
 * releases.
 */
#include "frame/GDocument.h"

#include "io/FNPath.h"

CM_REGISTER_CLASS(GDocument, CmObject, 0);

GDocument::GDocument(const GDocument& other) : CmObject(other), modified(other.modified)
{
    // path is still null here from its initializer, so setPath releases nothing.
    setPath(other.path);
}

GDocument::~GDocument()
{
    if (path)
        path->release();
}

CmObject* GDocument::clone() const
{
    return new GDocument(*this);
}

void GDocument::setPath(const FNPath* newPath)
{
    if (newPath == path)
        return;
    FNPath* copy = newPath ? new FNPath(*newPath) : nullptr;
    if (path)
        path->release();
    path = copy;
}

void GDocument::getDefaultPath(FNPath& result)
{
    result = FNPath(FNPath::kFile);
    result.setName("Untitled");
}
