#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "frame/UMenu.h"

class UView;
class UWindow;

// A menu that pops up at a view (a secondary click that no one else took).
// Built with a name and the window it belongs to; popup shows it at the
// view and answers whether an item was chosen. Main thread only.
// Views that get "ContextMenu" append their items (appendItem).
// TODO: the menu's skin and the native pop-up join with the controls; until
// then nothing can be chosen.
class UContextMenu : public CmObject
{
    CM_CLASS(UContextMenu, CmObject)

public:
    UContextMenu(const char* name, UWindow* window);
    UContextMenu(const UContextMenu&) = delete;
    UContextMenu& operator=(const UContextMenu&) = delete;

    // A new command item at the end, owned by the menu; null for a null title.
    UMenuItem* appendItem(const char* title, int32 tag, CmObject* target, CmObject* icon, uint32 flags);
    const UMenu& getItems() const { return items; }
    bool popup(UView* at);
    const FString& getName() const { return name; }
    UWindow* getWindow() const { return window; }

private:
    FString name;
    UWindow* window = nullptr;
    UMenu items;
};
