#pragma once
#include "containers/CmArray.h"
#include "editing/GManipulator.h"

// Drags one edge of an object's rectangle, or a left or right edge together
// with a top or bottom one (a corner), or the same edges of every selected
// object at once, with a rubber band per rectangle. Optional snapping, a
// limit for the horizontal coordinate, scrolling, and a common-position mode
// (the "Size Objects" "Common Position" keys) in which every band's edge
// meets the mouse. Finishing sends an "Edit" "Size" action with the old and
// new rectangle to the viewer.
class GSizeManipulator : public GManipulator
{
    CM_CLASS(GSizeManipulator, GManipulator)

public:
    // Flags (the size tool passes its edge setting).
    static constexpr int32 kLeftEdge = 0x1;
    static constexpr int32 kTopEdge = 0x2;
    static constexpr int32 kRightEdge = 0x4;         // ignored with kLeftEdge
    static constexpr int32 kBottomEdge = 0x8;        // ignored with kTopEdge
    static constexpr int32 kSizeSelection = 0x10;    // one band per selected object
    static constexpr int32 kAlternative = 0x20;      // the action is marked "Alternative"
    static constexpr int32 kNeverSnap = 0x40;
    static constexpr int32 kEdgesAfterSnap = 0x80;   // edges take the point after snapping and limiting
    static constexpr int32 kCancelable = 0x100;      // the user-cancel keys end it as cancelled

    GSizeManipulator() = default;
    // rect is the object's rectangle now; limit keeps the horizontal
    // coordinate (the common-position limit starts as the same). With the
    // cross-hair preference on, a cross-hair hook is added.
    GSizeManipulator(GViewer* view, const UPoint& point, int32 flags, const URect& rect, const URect& limit,
                     CmObject* object);
    GSizeManipulator& operator=(const GSizeManipulator&) = delete;

    bool track() override;
    bool finish() override;
    bool snapEnabled() override;
    // The new rectangle and the rectangle at the start.
    virtual void getRect(URect& rect) const;
    virtual void getOldRect(URect& rect) const;

    void setCommonLimit(const URect& rect) { commonLimit = rect; }
    // Objects handed on with the action; not counted.
    void addAdditionalObject(CmObject* object);
    // How far the moving left or right (top or bottom) edge went; 0 when
    // neither moves.
    int32 getHorizontalDelta() const;
    int32 getVerticalDelta() const;
    // The "Size Objects" "Common Position" keys are held now.
    static bool isCommonPositionActive();

    int32 getFlags() const { return flags; }
    const UPoint& getOffset() const { return offset; }
    void setOffset(const UPoint& point) { offset = point; }
    const URect& getLimit() const { return limit; }
    const URect& getCommonLimit() const { return commonLimit; }
    CmObject* getObject() const { return object; }
    const CmArray& getAdditionalObjects() const { return additionalObjects; }

protected:
    GSizeManipulator(const GSizeManipulator& other);

private:
    int32 flags = 0;
    UPoint offset;
    UPoint ownStart;
    URect oldRect{0, 0, 0, 0};
    URect newRect{0, 0, 0, 0};
    URect limit{0, 0, 0, 0};
    URect commonLimit{0, 0, 0, 0};
    CmObject* object = nullptr;
    CmArray additionalObjects{0, 10};
};
