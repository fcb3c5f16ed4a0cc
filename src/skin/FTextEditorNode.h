#pragma once
#include "skin/FStyledViewNode.h"

class UColor;

// The "texteditor" element (kind 85): a text editor, its style the Text
// editor words ("border" 0x1, "wordwrap" 0x2, "sync-on-detach" 0x4,
// "sync-on-focus" 0x8), and an optional background colour (a counted
// UColor, owned). "pathselector" (FPathSelectorNode) has the same fields
// and record over its own words. Main thread.
class FTextEditorNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FTextEditorNode, FStyledViewNode, 85)

public:
    FTextEditorNode() = default;
    ~FTextEditorNode() override;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getStyle() const { return style; }
    // The background colour, lent; null when none was given.
    UColor* getBackColor() const { return backColor; }

protected:
    const FlagWord* getStyleWords() const override;

private:
    UColor* backColor = nullptr;
};
