#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/FTypes.h"
#include "platform/window/EventManager.h"
#include "platform/window/WindowGeometry.h"

namespace tw::platform {

struct Drag;
using DragRef = Drag*;
using DragItemRef = uint32;
using FlavorType = uint32;

// Drag and drop between views, windows and programs. A drag holds numbered
// items, each with typed flavours (four-character codes) whose bytes are
// either given at once or promised: a promised flavour is produced on demand
// by the drag's send procedure, which answers with setDragItemFlavorData.
//
// Our own drags: newDrag, flavours added, trackDrag runs the modal loop of
// the backend (headless: the script set with HeadlessDrag; X11: XDND with
// the pointer grabbed), during which the window under the pointer gets the
// control drag events (kEventControlDragEnter, Within, Leave, Receive) on
// its root view with kEventParamDragRef, the global mouse location and the
// key modifiers. Drags from other programs arrive the same way with a drag
// that the backend made and disposes of; its items are read here.
//
// Sizes: no flavour is larger than kDragFlavorMaxBytes; bigger data is
// refused before anything is allocated. A DragRef that is not a live drag
// answers as a drag without items. Main thread only.
inline constexpr size_t kDragFlavorMaxBytes = size_t(16) << 20;
inline constexpr uint32 kFlavorSenderOnly = 1;  // never offered to other programs
inline constexpr int32 kBadDragFlavorErr = -1852;
inline constexpr int32 kBadDragRefErr = -1850;
inline constexpr int32 kBadDragItemErr = -1851;
inline constexpr int32 kCantGetFlavorErr = -1854;
inline constexpr int32 kDuplicateFlavorErr = -1853;
inline constexpr int32 kUserCanceledErr = -128;

inline constexpr FlavorType kFlavorFileURL = 0x6675726C;   // 'furl'
inline constexpr FlavorType kFlavorHFS = 0x68667320;       // 'hfs '
inline constexpr FlavorType kFlavorData = 0x44415441;      // 'DATA'
inline constexpr FlavorType kFlavorText = 0x54455854;      // 'TEXT'
inline constexpr FlavorType kFlavorUnicode = 0x75747874;   // 'utxt'

// Produces a promised flavour: calls setDragItemFlavorData and answers 0, or
// answers an error.
using DragSendDataProc = int32 (*)(FlavorType type, void* refCon, DragItemRef item, DragRef drag);

DragRef newDrag();
void disposeDrag(DragRef drag);
bool isLiveDrag(DragRef drag);
void setDragSendProc(DragRef drag, DragSendDataProc proc, void* refCon);
// Adds a flavour to the item (made when new); data null means promised.
int32 addDragItemFlavor(DragRef drag, DragItemRef item, FlavorType type, const void* data, size_t size, uint32 flags);
int32 setDragItemFlavorData(DragRef drag, DragItemRef item, FlavorType type, const void* data, size_t size,
                            size_t offset);
uint16 countDragItems(DragRef drag);
// index is 1-based, in the order the items were made.
int32 getDragItemReferenceNumber(DragRef drag, uint16 index, DragItemRef* item);
uint16 countDragItemFlavors(DragRef drag, DragItemRef item);
int32 getFlavorType(DragRef drag, DragItemRef item, uint16 index, FlavorType* type);
uint32 getFlavorFlags(DragRef drag, DragItemRef item, FlavorType type);
// A promised flavour is produced first through the send procedure.
int32 getFlavorDataSize(DragRef drag, DragItemRef item, FlavorType type, size_t* size);
int32 getFlavorData(DragRef drag, DragItemRef item, FlavorType type, void* buffer, size_t* size, size_t offset);
// The pointer (global) and the key modifiers (EventCodes' bits) last seen.
bool getDragMouse(DragRef drag, FloatPoint& global);
uint32 getDragModifiers(DragRef drag);
void setDragMouse(DragRef drag, FloatPoint global, uint32 modifiers);
// The image shown under the pointer for the whole drag: premultiplied
// ARGB32 pixels (rows of width × 4 bytes), the pointer at offset from its
// top-left corner. Empty pixels: no image.
void setDragImage(DragRef drag, std::vector<uint32> pixels, int32 width, int32 height, ShortPoint offset);
int32 getDragImageWidth(DragRef drag);
// Runs the drag to its end; noErr when it was dropped on a target that took
// it, kUserCanceledErr otherwise.
int32 trackDrag(DragRef drag);

// One step of the scripted drags of the headless backend, at a global point
// with the key modifiers held (EventCodes' bits).
struct DragStep
{
    enum class Kind
    {
        Enter,   // the pointer enters the window
        Within,  // moves within it
        Tick,    // rests for 10 ms: timers and idle run
        Leave,   // leaves it
        Drop,    // the button goes up: a drop, then the leave
        Cancel,  // the drag ends without a drop (Escape)
    };
    Kind kind;
    WindowRef window = nullptr;
    ShortPoint where;
    uint32 modifiers = 0;
};

// The headless backend's drag driver for tests: a script of steps that the
// next trackDrag runs (or that runForeign runs for a drag from another
// program), foreign drags built from a table of items and flavours, and a
// record of the flavour data read from and sent by our drags. Main thread.
class HeadlessDrag
{
public:
    // A foreign item: its flavours in order, each a type and its bytes.
    using Item = std::vector<std::pair<FlavorType, std::string>>;

    static void reset();
    // The script of the next trackDrag; without one trackDrag cancels at once.
    static void setScript(std::vector<DragStep> steps);
    // A drag from another program over our windows; the result is what
    // trackDrag answers. The drag is made and disposed of here.
    static int32 runForeign(const std::vector<Item>& items, const std::vector<DragStep>& steps);
    // Another program reads a flavour of the item (1-based) of the drag
    // being tracked, as a drop target would; false when missing.
    static bool readAsOtherClient(DragRef drag, uint16 index, FlavorType type, std::string& bytes);
    // "get TYPE item" for each flavour read from a foreign drag and "send
    // TYPE item" for each promised flavour our send procedure produced.
    static const std::vector<std::string>& flavorCalls();
    static void clearFlavorCalls();
    // Runs the steps with the drag (used by trackDrag and runForeign).
    static int32 run(DragRef drag, const std::vector<DragStep>& steps);
};

}  // namespace tw::platform
