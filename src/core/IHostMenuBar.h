#pragma once
#include "core/FUnknown.h"

// Lets a component put command items into the application's menus and take
// them out again: each item is tagged with the component's owner id.
// Results: 0 success, 2 no menu of that title, 4 the application has no
// menu bar. Main thread.
class IHostMenuBar : public FUnknown
{
public:
    // Inserts before the separator ("~-~") with the given position in the
    // menu titled menuTitle (0 = the first separator), or at the end when
    // the menu has fewer separators.
    virtual int32 insertCommandItem(uint32 ownerId, const char* menuTitle, const char* itemTitle,
                                    int32 separatorPosition, const char* category, const char* commandName) = 0;
    virtual int32 removeCommandItems(uint32 ownerId) = 0;

    static const FUID iid;

protected:
    ~IHostMenuBar() = default;
};
