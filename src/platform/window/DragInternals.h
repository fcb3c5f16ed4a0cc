#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/window/DragAndDrop.h"

// The record behind a DragRef and what the drag backends share; nothing
// outside src/platform/window/ includes this.
namespace tw::platform {

struct DragFlavor
{
    FlavorType type = 0;
    uint32 flags = 0;
    bool promised = false;  // no bytes yet: the send procedure or the peer makes them
    std::string bytes;
};

struct DragItem
{
    DragItemRef reference = 0;
    std::vector<DragFlavor> flavors;
};

struct Drag
{
    std::vector<DragItem> items;
    DragSendDataProc sendProc = nullptr;
    void* sendRefCon = nullptr;
    // A drag from another program fetches promised flavours from its peer;
    // false when the peer does not deliver (the bytes are capped by it).
    std::function<bool(DragItemRef, FlavorType, std::string&)> fetch;
    FloatPoint mouse{0, 0};
    uint32 modifiers = 0;
    // The last point at which a view of a window took the drag's events:
    // a leave or drop outside every view goes to the view there.
    FloatPoint lastInside{0, 0};
    std::vector<uint32> image;
    int32 imageWidth = 0;
    int32 imageHeight = 0;
    ShortPoint imageOffset;
};

DragItem* findDragItem(DragRef drag, DragItemRef item);
DragFlavor* findDragFlavor(DragRef drag, DragItemRef item, FlavorType type);
// Sends one control drag event (enter, within, leave, receive) to the root
// view of the window; the status of its handler. accepted (may be null)
// tells whether the handler said a drop there would be taken.
EventStatus sendDragEvent(WindowRef window, EventKind kind, DragRef drag, bool* accepted = nullptr);
// The modal drag of each backend (HeadlessDrag.cpp, X11Drag.cpp).
int32 headlessTrackDrag(DragRef drag);
int32 x11TrackDrag(DragRef drag);
// Notes a flavour call for HeadlessDrag::flavorCalls.
void recordFlavorCall(const char* what, FlavorType type, DragItemRef item);

}  // namespace tw::platform
