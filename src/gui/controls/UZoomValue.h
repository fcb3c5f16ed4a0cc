#pragma once
#include "gui/values/UIntValue.h"

// An integer value (0 to 10000) that stands for a zoom factor: the position
// maps onto the zoom by a quadratic law, so it moves quickly at small factors
// and slowly at large ones. A ready value for zoom controls. Main thread.
class UZoomValue : public UIntValue
{
    CM_CLASS(UZoomValue, UIntValue)

public:
    // The zoom starts at 1.0 and the position at 0: the two agree only after
    // the first setZoom or setValue.
    UZoomValue(double minZoom, int32 maxZoom);
    UZoomValue(const UZoomValue& other) = default;

    // Limited; a new position sets the zoom by the law and is announced.
    void setValue(int32 value) override;
    // Clamped to the range; a new zoom moves the position (unclamped).
    void setZoom(double zoom);
    double getZoom() const { return zoom; }
    // Ignored unless lo < hi; re-clamps the zoom and always announces.
    void setZoomRange(double lo, double hi);

    // The law shared with UScale: the zoom at the fraction t (0..1) of the
    // range, and the fraction of the range a zoom stands at. An empty or
    // reversed range gives the fraction 0 instead of dividing by nothing.
    static double zoomAt(double t, double minZoom, double maxZoom);
    static double fractionOf(double zoom, double minZoom, double maxZoom);

private:
    void positionFromZoom();

    double zoom = 1.0;
    double minZoom;
    double maxZoom;
};
