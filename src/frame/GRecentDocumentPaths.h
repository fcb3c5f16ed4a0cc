#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"

class FPath;
class GApplication;

// The documents opened or saved last, the most recent first: at most
// maximum - 1 paths (FNPath, owned). One instance (instance()) lives for the
// whole process and is stored with the settings document as an auto-saver
// (the list "Paths"); paths of files that no longer exist are dropped when
// it is restored. It is the target of the recent-documents menus: a chosen
// item opens its path through the application. Main thread.
class GRecentDocumentPaths : public CmObject
{
    CM_REGISTERED_CLASS(GRecentDocumentPaths, CmObject)

public:
    static constexpr int32 kDefaultMaximum = 10;

    GRecentDocumentPaths();
    GRecentDocumentPaths(const GRecentDocumentPaths& other);
    ~GRecentDocumentPaths() override;

    static GRecentDocumentPaths* instance();

    // Puts a copy of the path first (moves an equal one there); the oldest
    // paths go while the list is full. True when the list changed.
    bool add(FPath* path);
    // Drops the oldest paths while the list holds n or more.
    void setMaximum(int32 n);
    int32 getMaximum() const { return maximum; }
    CmLinkedList& getPaths() { return paths; }
    // The application that opens a chosen path (the GApplication, or null).
    void setApplication(GApplication* owner) { application = owner; }
    GApplication* getApplication() const { return application; }

    // "MenuSelect" opens the path at "Tag"; "MenuCanSelect" answers 1.
    int32 notify(FMessage* message) override;
    bool storeAttributes(FAttributes& attributes) override;
    // Empties the list, then keeps the stored paths whose files exist.
    bool restoreAttributes(FAttributes& attributes) override;
    bool writeArchive(FArchive& archive) override;
    // Replaces the list with the stored paths whose files exist.
    bool readArchive(FArchive& archive) override;

private:
    CmLinkedList paths;
    int32 maximum = kDefaultMaximum;
    GApplication* application = nullptr;
};
