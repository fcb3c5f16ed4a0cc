#pragma once
#include "editing/GTool.h"
#include "gui/graphics/URect.h"

// The tool that sizes an object by dragging one or two of its edges: the
// press selects the object under the mouse and sizes it within the viewer.
// Which edges it drags is fixed at construction (any combination of kLeft,
// kTop, kRight, kBottom); with both edges of an axis, the half of the
// object under the mouse decides.
class GSizeTool : public GTool
{
    CM_CLASS(GSizeTool, GTool)

public:
    static constexpr int32 kLeft = 1;
    static constexpr int32 kTop = 2;
    static constexpr int32 kRight = 4;
    static constexpr int32 kBottom = 8;

    explicit GSizeTool(GViewer* viewer = nullptr, int32 edges = 0);
    GSizeTool(const GSizeTool& other) = default;
    GSizeTool& operator=(const GSizeTool&) = delete;

    GManipulator* createManipulator(GViewer* viewer, const UPoint& point) override;
    UCursor* getCursor(const UPoint& point) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;

    int32 getEdges() const { return edges; }
    // The edge (or two edges, a corner) a press at point would drag on an
    // object of that rectangle; 0 for none.
    int32 getEdgeAt(const UPoint& point, const URect& bounds) const;

private:
    int32 edges = 0;
};
