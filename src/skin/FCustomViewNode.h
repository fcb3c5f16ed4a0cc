#pragma once
#include "core/FString.h"
#include "gui/graphics/UPoint.h"
#include "skin/FViewNode.h"

// The "customview" element of a skin (kind 83): a view whose content the
// user customises through the custom-view settings of its name (from the
// controller, else the skin's "customsettings" of that name). "spacing" is
// read as "rowcol" reads it (margins a,b and spacing c,d, or a rect
// expression evaluated at resolve) and handed to the view's layout; it is
// neither written back nor kept in the record, which is the plain view
// record. Main thread.
class FCustomViewNode : public FViewNode
{
    TW_SKIN_ELEMENT(FCustomViewNode, FViewNode, 83)

public:
    void parseAttributes(const CmArray& attributes) override;
    // The spacing expression (forgotten whether it evaluates or not), then
    // the view's geometry and the children.
    void resolve() override;

    const UPoint& getMargins() const { return margins; }
    const UPoint& getSpacing() const { return spacing; }
    const char* getSpacingExpression() const { return spacingExpression.text(); }

private:
    UPoint margins;
    UPoint spacing;
    FString spacingExpression;
};
