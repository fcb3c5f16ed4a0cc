#pragma once
#include "core/FString.h"
#include "skin/FTagNode.h"
#include "skin/FlagWords.h"

// The "columns" element of a skin (kind 88): the column-list settings of
// a "matrix" ("style": "move" 0x1, "size" 0x2, "translate" 0x4, "sort" 0x8,
// "hideable" 0x10) and the key its column setup is kept under
// ("autosave", written only when not empty); its "column" children are the
// columns. Its record is the FTagNode record only. Main thread.
class FColumnListNode : public FTagNode
{
    TW_SKIN_ELEMENT(FColumnListNode, FTagNode, 88)

public:
    // The column-list words, also a column's "disable".
    static const FlagWord kColumnListWords[];

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;

    int32 getStyle() const { return style; }
    const char* getAutosave() const { return autosave.text(); }

private:
    int32 style = 0;
    FString autosave;
};
