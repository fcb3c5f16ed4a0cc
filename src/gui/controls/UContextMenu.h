#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "frame/UMenu.h"

class FMessage;
class UView;
class UWindow;

// The pop-up menu of a secondary click: made with a title and a target,
// filled by the caller, then by the view under the mouse and each of its
// ancestors ("ContextMenu": 1 ends the search, -1 cancels the menu), each
// view's entries set off by a separator, and popped up. Action entries
// carry an object that a pick sends to the target in one "Interpret".
// Lives for one click. Main thread.
class UContextMenu : public CmObject
{
    CM_CLASS(UContextMenu, CmObject)

public:
    // The target is not counted: its creator keeps it alive.
    UContextMenu(const char* title, CmObject* target);
    UContextMenu(const UContextMenu&) = delete;
    UContextMenu& operator=(const UContextMenu&) = delete;
    ~UContextMenu() override;

    int32 countItems() const;
    // A new command entry at the end, owned by the menu; null for a null title.
    UMenuItem* appendItem(const char* title, int32 tag, CmObject* target, CmObject* icon, uint32 flags);
    UMenuItem* appendCommand(const char* category, const char* name, const char* title);
    UMenuItem* insertCommand(int32 index, const char* category, const char* name, const char* title);
    // An entry whose pick sends the action to the target in "Interpret";
    // the menu keeps a reference on the action.
    UMenuItem* appendAction(CmObject* action, const char* title, uint32 flags = 0);
    // Takes over the caller's reference; nothing for null.
    void addItem(UMenuItem* item);
    // The other menu's entries as a sub-menu (shared).
    void addSubMenu(UContextMenu* other);
    // Asks the view and its ancestors for entries and pops the menu up;
    // true when something was shown or a view took the click.
    bool popup(UView* view, bool atMouse = true);
    // "MenuSelect" of an action entry: the action to the target.
    int32 notify(FMessage* message) override;

    const UMenu& getItems() const { return *menu; }
    UMenu* getMenu() const { return menu; }
    const FString& getName() const { return name; }
    CmObject* getTarget() const { return target; }
    // The target's window, or null.
    UWindow* getWindow() const;
    int32 countActions() const { return actions.getCount(); }

private:
    FString name;
    CmObject* target = nullptr;
    UMenu* menu = nullptr;
    CmLinkedList actions;
};
