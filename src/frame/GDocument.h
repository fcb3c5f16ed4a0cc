#pragma once
#include "core/CmObject.h"

class FNPath;

// The base of the documents a derived application opens and saves: the
// application reads and writes them whole as objects of the simple object
// archive, so a document class is registered with the class registry under
// its own name and writes its content in writeArchive. The base keeps the
// document's path and whether it is modified. Main thread.
class GDocument : public CmObject
{
    CM_REGISTERED_CLASS(GDocument, CmObject)

public:
    GDocument() = default;
    GDocument(const GDocument& other);
    ~GDocument() override;

    // Whether the document has changes that are not saved.
    virtual bool needsSaving() { return modified; }
    // The path is copied; null clears it.
    virtual void setPath(const FNPath* path);
    // Null when the document has none.
    virtual FNPath* getPath() const { return path; }
    // The path a save dialog starts with for a document without one.
    virtual void getDefaultPath(FNPath& result);
    // Closes the document's windows; the base does nothing.
    virtual void close() {}
    // Called after reading; false refuses the document.
    virtual bool prepare() { return true; }
    // Marks the document as saved (flag 0) or as modified (any other).
    virtual void setModified(int32 flag) { modified = flag != 0; }

private:
    FNPath* path = nullptr;
    bool modified = false;
};
