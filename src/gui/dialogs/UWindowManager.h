#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"

class UMenu;

// The window manager: window layouts (named arrangements of the open
// windows) and the menus that list them. getInstance makes it on first use;
// it lives to the end of the run. Main thread.
// TODO: the layouts themselves (storing, recalling, their settings and
// their menu items) come with the window manager of the dialogs; until then
// there are none.
class UWindowManager : public CmObject
{
    CM_CLASS(UWindowManager, CmObject)

public:
    static UWindowManager* getInstance();

    // Bit 0 of the flag word: the manager is rearranging windows.
    static constexpr uint32 kBusy = 0x1;
    uint32 getFlags() const { return flags; }

    bool hasLayouts() const { return false; }
    // A new menu (flag 0x100: never condensed) listing the layouts; the
    // manager keeps it in its list of menus until removeObject.
    UMenu* createLayoutMenu();
    void removeObject(CmObject* object);
    int32 countLayoutMenus() const { return layoutMenus.getCount(); }

private:
    UWindowManager();

    CmLinkedList layoutMenus;  // not counted: their bars hold them
    uint32 flags = 0;
};
