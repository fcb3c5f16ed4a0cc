#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UPoint.h"

class UView;
class UWindow;

// The drag that is over one of the program's windows: at most one is current
// in the process. A window's root view begins receiving it when the drag
// enters (making it current, or adding a reference to the current one),
// moves it with dragOver, which finds the view under the mouse and sends it
// onDragEnter, onDragOver and onDragLeave as the target changes, and lets it
// go with dragLeave, which drops one reference; the last reference ends the
// current drag. A target that answered onDragEnter with true accepts the drop.
// Main thread only.
// TODO: drag sources, the dragged data and the native drag join with the
// editing tools; this is what the window's root view needs of the drag.
class UDragPack : public CmObject
{
    CM_CLASS(UDragPack, CmObject)

public:
    UDragPack(void* nativeDrag, UWindow* window);
    ~UDragPack() override;
    UDragPack(const UDragPack&) = delete;
    UDragPack& operator=(const UDragPack&) = delete;

    static UDragPack* getCurrent();
    // Makes a pack for the drag current, or adds a reference to the current one.
    static void beginReceive(void* nativeDrag, UWindow* window);

    void dragOver(const UPoint& global);
    void dragLeave(const UPoint& global);
    bool canDrop() const { return accepted && target != nullptr; }
    UView* getTargetView() const { return target; }
    void commitTarget() { committed = true; }
    bool isTargetCommitted() const { return committed; }
    void setDropResult(int32 result) { dropResult = result; }
    int32 getDropResult() const { return dropResult; }
    // Whether the drag counts as a copy with these modifier bits (option).
    bool acceptsModifiers(int32 bits) const { return (bits & 2) != 0; }
    int32 getModifiers() const { return modifiers; }
    void setModifiers(int32 bits) { modifiers = bits; }
    void* getNativeDrag() const { return drag; }
    UWindow* getWindow() const { return window; }

private:
    void setTarget(UView* view);

    void* drag = nullptr;
    UWindow* window = nullptr;
    UView* target = nullptr;
    bool accepted = false;
    bool committed = false;
    int32 dropResult = 0;
    int32 modifiers = 0;
};
