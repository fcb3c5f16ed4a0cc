#pragma once
#include "skin/FStyledViewNode.h"

// The "multipane" element (kind 77): panes with or without tabs; its style
// the Pane words ("tabsTop" 0x1 ... "respectValue" 0x20), 2 when new but 0
// when read without "style"; a tab width (-1 when new) that the builder
// applies only when above 0. Main thread.
class FMultiPaneNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FMultiPaneNode, FStyledViewNode, 77)

public:
    FMultiPaneNode() : FStyledViewNode(kTabsBottom) {}

    static constexpr int32 kTabsBottom = 0x2;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getStyle() const { return style; }
    int32 getTabWidth() const { return tabWidth; }

protected:
    const FlagWord* getStyleWords() const override;

private:
    int32 tabWidth = -1;
};
