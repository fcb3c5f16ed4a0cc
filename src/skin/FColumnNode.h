#pragma once
#include "core/FString.h"
#include "skin/FTagNode.h"

// The "column" element of a skin (kind 89): one column of a "matrix", named
// by its identifier, with its "title" (translated when read), "just" (as a
// label's), "width", "minwidth", cell "style" (a kind in the low 16 bits:
// "text" 0x1, "counter" 0x2, "checkbox" 0x4, "checkmark" 0x8, "bitmap"
// 0x10; OR "edit" 0x10000, "doubleclick" 0x20000) and the column-list
// abilities it lacks ("disable"). A bitmap cell's "bitmap" is kept as the
// node's data text. Its record is the FTagNode record only. Main thread.
class FColumnNode : public FTagNode
{
    TW_SKIN_ELEMENT(FColumnNode, FTagNode, 89)

public:
    static constexpr int32 kBitmapCell = 0x10;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;

    const char* getTitle() const { return title.text(); }
    int32 getWidth() const { return width; }
    int32 getMinWidth() const { return minWidth; }
    int32 getCellStyle() const { return cellStyle; }
    int32 getJustification() const { return justification; }
    int32 getDisabled() const { return disabled; }

private:
    FString title;
    int32 width = 0;
    int32 minWidth = 0;
    int32 cellStyle = 0;
    int32 justification = 0;
    int32 disabled = 0;
};
