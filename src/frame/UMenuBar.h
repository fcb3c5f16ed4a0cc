#pragma once
#include "containers/CmArray.h"
#include "core/CmObject.h"

class UMenu;

// The application's menu bar: the ordered top menus, one reference each.
// The controller holds the application's bar (UController::getMenuBar).
// Main thread.
// TODO: the application menu, installation on the platform menus, the
// Window and Help menus, shortcuts, the modal state and rebuilding.
class UMenuBar : public CmObject
{
    CM_CLASS(UMenuBar, CmObject)

public:
    UMenuBar();
    ~UMenuBar() override;

    // Takes over the caller's reference; before null or not in the bar
    // appends. True.
    bool insertMenu(UMenu* menu, UMenu* before);
    bool addMenu(UMenu* menu) { return insertMenu(menu, nullptr); }
    // Takes the menu out without releasing it: the caller gets the bar's
    // reference back. True.
    bool removeMenu(UMenu* menu);

    // The first top menu whose title equals the text without regard to case;
    // null when none.
    UMenu* findMenu(const char* title) const;
    int32 getMenuCount() const;
    UMenu* getMenu(int32 index) const;

private:
    CmArray menus;
};
