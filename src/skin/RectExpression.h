#pragma once
#include "core/FTypes.h"

class FViewNode;
namespace FTypes {
struct Rect;
}

// Rect expressions: the "size" of a view element given as four comma-
// separated sums (left, top, width, height) of integers, the node's own
// geometry words ("left", "top", "right", "bottom", "width", "height"),
// "scheme.<metric>" of the default scheme, "def.<name>" of the skin's
// definitions and "<view>.<word>" of another view of the same template.
// Terms combine strictly from left to right (2+3*4 is 20); division by 0 is
// skipped. Arithmetic runs in 64 bits and every step is saturated to 32.
// A referenced view is evaluated first, one level deeper; a chain (or a
// cycle) of references fails after kMaxRectDepth levels. Main thread.
constexpr int32 kMaxRectDepth = 10;

// While one lives (nested ones count as the outermost), the views that
// expressions name are found in an index of each template, made once at its
// first reference, instead of a walk of the template per reference. The
// tree must not change meanwhile, as while it is resolved.
class RectResolveScope
{
public:
    RectResolveScope();
    RectResolveScope(const RectResolveScope&) = delete;
    RectResolveScope& operator=(const RectResolveScope&) = delete;
    ~RectResolveScope();
};

// Evaluates text for node into rect (left, top, right, bottom). False, rect
// unchanged, for an empty text, a depth above kMaxRectDepth or a referenced
// view that cannot be evaluated.
bool evalRectExpression(FViewNode* node, const char* text, FTypes::Rect& rect, int32 depth);
