#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"

class UMenu;

// The keeper of window layouts: it rearranges the application's windows and
// lists menus of layouts. While it rearranges, bit 0 of its flag word (busy)
// tells the controller to leave the keyboard focus alone. One per process,
// made on first use by getInstance; findInstance answers it without making
// one. Main thread.
// TODO: the dialogs layer adds the layouts themselves, storing and
// restoring them, and their menus.
class UWindowManager : public CmObject
{
    CM_CLASS(UWindowManager, CmObject)

public:
    static constexpr uint32 kBusy = 0x1;

    UWindowManager();
    ~UWindowManager() override;
    UWindowManager(const UWindowManager&) = delete;
    UWindowManager& operator=(const UWindowManager&) = delete;

    static UWindowManager* getInstance();
    static UWindowManager* findInstance();
    // The global instance goes (application shut-down).
    static void deleteInstance();

    uint32 getFlags() const { return flags; }
    void setBusy(bool state) { flags = state ? (flags | kBusy) : (flags & ~kBusy); }
    bool isBusy() const { return (flags & kBusy) != 0; }
    bool hasLayouts() const { return false; }
    // A new menu (never condensed) listing the layouts, kept among the
    // manager's objects until removeObject; the caller holds its reference.
    UMenu* createLayoutMenu();
    // Objects (menus) the manager keeps; removeObject takes one out.
    void addObject(CmObject* object);
    void removeObject(CmObject* object);
    int32 countObjects() const { return objects.getCount(); }

private:
    uint32 flags = 0;
    CmLinkedList objects;
};
