#pragma once
#include "skin/FTagNode.h"

// The "customsettings" element of a skin (kind 31): the settings of one
// custom view, found by name among the resources, with its "customitem" and
// "customgroup" children. "style" holds the settings' option words
// ("grouping", "reorder", "sizewindow", "extended", "nomenu", "vertical",
// "commands", "default", "separators"); "extended" settings also use the
// category and the groups. Record after name and data: style, title,
// category. Main thread.
class FCustomSettingsNode : public FTagNode
{
    TW_SKIN_ELEMENT(FCustomSettingsNode, FTagNode, 31)

public:
    static constexpr int32 kExtended = 0x8;
    static constexpr int32 kDefault = 0x100;

    FCustomSettingsNode() = default;
    explicit FCustomSettingsNode(const char* nodeName) : FTagNode(nodeName) {}

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getStyle() const { return style; }
    const FString& getTitle() const { return title; }
    const FString& getCategory() const { return category; }

private:
    int32 style = 0;
    FString title;
    FString category;
};
