#pragma once
#include "editing/UDataPackage.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"
#include "gui/layout/UScroller.h"

class FMessage;
class IDragFeedback;
class IModifierCallback;
class UBitmap;
class UView;
class UWindow;

namespace tw::platform {
struct Drag;
}

// The data package of one drag and drop, and the one current drag of the
// process.
//
// Dragging out: build one on the stack with the object and the view it
// comes from, set the dragged rectangle (setRect), optionally an image and a
// modifier callback, and call trackDrag, which runs the platform's modal
// drag and answers the drop's result (0 nothing, 1 moved, 2 copied). While
// it runs the package is current: our own windows are handed the package
// itself, other programs get its flavours (a file path as a file URL; other
// objects in the file types the converter exports them to).
//
// Dragging in: when a drag from another program enters a window, the
// window's root view makes a foreign package from its items (paths for
// files, text objects for data) and hands it on like an own one.
//
// Over a window the package finds the view under the mouse that accepts
// the drag (onDragEnter), keeps asking it (onDragOver), tells it when the
// mouse leaves (onDragLeave) and delivers the drop (onDrop); points are in
// the view's coordinates. It keeps the feedback shown, moved and hidden,
// keeps the movement to one axis inside the source view when asked, and
// scrolls the enclosing scroll view while the mouse rests near its edge.
// Main thread only; one drag at a time.
class UDragPack : public UDataPackage
{
    CM_CLASS(UDragPack, UDataPackage)

public:
    // Construction options.
    enum Options : int32
    {
        kConstrain = 0x1,        // the movement may keep to one axis in the source view
        kConstrainToo = 0x2,     // the same
        kAlwaysConstrain = 0x4,  // the axis is decided afresh on every move, whatever the keys
        kAllowCopy = 0x8,        // isCopy may answer true
    };
    // State flags.
    enum State : uint32
    {
        kForeign = 0x1,
        kCanConstrain = 0x2,
        kVerticalOnly = 0x4,
        kCanConstrainToo = 0x8,
        kHorizontalOnly = 0x10,
        kAccepted = 0x20,
        kFeedbackShown = 0x40,
        kCopyAllowed = 0x80,
        kConstrainAlways = 0x100,
        kCopyShown = 0x200,
        kOutlineShown = 0x400,
    };

    // An empty package without a platform drag.
    UDragPack();
    // Starts a drag of object (may be null) from sourceView (may be null).
    UDragPack(CmObject* object, UView* sourceView, int32 options);
    // A foreign package of the items of a drag from another program.
    explicit UDragPack(tw::platform::Drag* drag);
    // Copies the objects (each gains a reference) and the drag's geometry;
    // the copy has no platform drag, feedback, callback or target of its
    // own, and never becomes the current drag.
    UDragPack(const UDragPack& other);
    UDragPack& operator=(const UDragPack&) = delete;
    ~UDragPack() override;

    static UDragPack* getCurrent();

    // ---- starting a drag ----
    bool add(CmObject* object) override;
    bool setRect(const URect& rect);
    // The bitmap shown under the mouse for the whole drag, the mouse at
    // offset from its top-left (null: 0, 0); only with a platform drag.
    void setDragImage(UBitmap* bitmap, const UPoint* offset);
    void setModifierCallback(IModifierCallback* callback);
    int32 trackDrag();
    CmObject* refObject = nullptr;  // the object the drag started on; not owned

    // ---- receiving (the window's root view) ----
    static void beginReceive(tw::platform::Drag* drag, UWindow* window);
    void dragWithin(const UPoint& global);
    void dragLeave(const UPoint& global);
    void findTarget(UView* view, const UPoint& point);
    int32 notify(FMessage* message) override;
    void update(CmObject* changedObject, int32 message) override;
    // Older name of dragWithin.
    void dragOver(const UPoint& global) { dragWithin(global); }

    // ---- flavours of other programs ----
    // The object for the item at a 0-based index of the platform drag, or
    // null; the caller owns it. The items' classic file records find their
    // folders within one count of directory entries for the whole drag.
    CmObject* readDragItem(int32 index, int32& folderSearchEntries);
    // Produces a promised flavour of an own drag: the requested item's
    // object exported in the flavour's file type.
    static int32 sendFlavorData(uint32 flavorType, void* package, uint32 itemReference, tw::platform::Drag* drag);
    static void setResolvePaths(bool on);
    static bool getResolvePaths();

    // ---- queries ----
    bool isForeign() const { return (state & kForeign) != 0; }
    bool isSourceView(UView* view) const { return view == sourceView; }
    const URect& getRect() const { return dragRect; }
    const UPoint& getGrabOffset() const { return grabOffset; }
    void getMousePosition(UPoint& point) const { point = mousePosition; }
    const UPoint& getStartPositionLocal() const { return startPositionLocal; }
    UView* getTargetView() const { return targetView; }
    UView* getSourceView() const { return sourceView; }
    UWindow* getTargetWindow() const { return targetWindow; }
    bool isAccepted() const { return (state & kAccepted) != 0; }
    // Older name: accepted by a target under the mouse.
    bool canDrop() const { return isAccepted() && targetView != nullptr; }
    int32 getDropResult() const { return dropResult; }
    void setDropResult(int32 value) { dropResult = value; }
    int32 countDragItems() const;
    bool isCopy(int32 modifierBits) const;
    bool isConstrained(int32 modifierBits) const;
    void setTargetView(UView* view);
    void updateMousePosition();
    int32 getModifiers() const { return modifiers; }
    void setModifiers(int32 bits) { modifiers = bits; }
    uint32 getState() const { return state; }
    tw::platform::Drag* getDragRef() const { return dragRef; }

    // ---- feedback ----
    void setFeedback(IDragFeedback* newFeedback);
    void removeFeedback();
    IDragFeedback* getFeedback() const { return feedback; }
    void showFeedback();
    void hideFeedback();
    // Set or clear the shown flag also without a feedback.
    void setFeedbackShown();
    void setFeedbackHidden();

    // ---- the outline drawn without a feedback ----
    enum DrawMessage : int32
    {
        kDrawBegin = 0,
        kDrawIdle = 1,
        kDrawShow = 2,
        kDrawHide = 3,
        kDrawEnd = 4,
    };
    static int32 drawDragRegion(int32 message, const UPoint& showOrigin, const UPoint& hideOrigin, void* package);

private:
    static void setCurrent(UDragPack* pack);
    void initialize(UView* source, int32 options);
    void leaveTarget(const UPoint& global, bool dropped);
    void constrain(UPoint& global);
    void autoScroll(const UPoint& global);
    void drawOutline(const UPoint& point);
    void addFlavors(CmObject* object, int32 index);

    int32 modifiers = 0;
    IDragFeedback* feedback = nullptr;               // owned
    IModifierCallback* modifierCallback = nullptr;  // owned
    URect dragRect;
    UPoint mousePosition;
    UPoint startPosition;
    UPoint grabOffset;
    UPoint startPositionLocal;
    UView* targetView = nullptr;   // the package is its dependent while set
    UView* sourceView = nullptr;   // not referenced
    UWindow* targetWindow = nullptr;
    tw::platform::Drag* dragRef = nullptr;
    UScroller scroller{20};
    uint32 state = 0;
    int32 dropResult = 0;
    bool ownsDrag = false;
};
