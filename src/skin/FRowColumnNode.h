#pragma once
#include "core/FString.h"
#include "gui/graphics/UPoint.h"
#include "skin/FViewNode.h"
#include "skin/FlagWords.h"

// The "rowcol" element (kind 72): a row or column of sub-views. Its layout
// style holds the Row/column words ("vertical" 0x2, "horizontal" 0x1, ...);
// "spacing" gives four numbers a,b,c,d (the margins a,b and the spacing
// c,d) or a rect expression, evaluated at resolve; "rowheight" (vertical)
// or "colwidth" (otherwise) gives the cell size, -1 when new. "rack"
// (FRackViewNode) is the same element built as a rack view. Main thread.
class FRowColumnNode : public FViewNode
{
    TW_SKIN_ELEMENT(FRowColumnNode, FViewNode, 72)

public:
    static constexpr int32 kVertical = 0x2;
    static constexpr int32 kHorizontal = 0x1;
    // The "style" words, the two directions among them.
    static const FlagWord kRowColumnWords[];

    // "spacing" as this element reads it, for every element that lays its
    // views out in rows and columns: four numbers give margins and spacing
    // (the expression empty), else its text is kept as an expression;
    // absent leaves the points and empties the expression.
    static void readSpacing(const CmArray& attributes, UPoint& margins, UPoint& spacing, FString& expression);
    // Evaluates a spacing expression in node's skin into margins (left,
    // top) and spacing (width, height); the expression is forgotten
    // whether it evaluates or not.
    static void resolveSpacing(FViewNode* node, FString& expression, UPoint& margins, UPoint& spacing);

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    // The spacing expression (forgotten whether it evaluates or not), then
    // the view's geometry and the children.
    void resolve() override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getLayoutStyle() const { return layoutStyle; }
    const UPoint& getMargins() const { return margins; }
    const UPoint& getSpacing() const { return spacing; }
    int32 getCellSize() const { return cellSize; }
    const char* getSpacingExpression() const { return spacingExpression.text(); }

private:
    const char* cellSizeName() const { return (layoutStyle & kVertical) ? "rowheight" : "colwidth"; }

    int32 layoutStyle = 0;
    UPoint margins;
    UPoint spacing;
    int32 cellSize = -1;
    FString spacingExpression;
};
