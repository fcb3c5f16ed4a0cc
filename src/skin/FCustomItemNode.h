#pragma once
#include "gui/views/UKeyCode.h"
#include "skin/FTagNode.h"

// The "customitem" element of a skin (kind 32): one item a custom view
// offers. "title" is translated as it is read under SkinOption kTranslate;
// "style" holds "fixed", "hidden", "variant", "sizable", "floating";
// "shortcut" is a key text ("Command+K"). Record after name and data: style,
// title, group, condition; the alternative, command and shortcut are not
// stored there. Main thread.
class FCustomItemNode : public FTagNode
{
    TW_SKIN_ELEMENT(FCustomItemNode, FTagNode, 32)

public:
    FCustomItemNode() = default;
    explicit FCustomItemNode(const char* nodeName) : FTagNode(nodeName) {}

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getStyle() const { return style; }
    const FString& getTitle() const { return title; }
    const FString& getGroup() const { return group; }
    const FString& getCondition() const { return condition; }
    const FString& getCommand() const { return command; }
    const FString& getAlternative() const { return alternative; }
    const UKeyCode& getShortcut() const { return shortcut; }

private:
    FString title;
    FString alternative;
    FString group;
    int32 style = 0;
    FString condition;
    FString command;
    UKeyCode shortcut;
};
