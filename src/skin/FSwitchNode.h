#pragma once
#include "core/FString.h"
#include "gui/graphics/UPoint.h"
#include "skin/FStyledViewNode.h"

// The "switch" element (kind 53): a button or switch drawn from bitmaps or
// the colour scheme. Its style is one mode word in the low 8 bits ("push"
// 0, "onoff" 1 when new, ...) OR the switch flags; "just" places its title;
// six event texts ("onMouseover" ... "onSwitchoff") are handed to the view
// builder as they stand. The offset and the "action" command live only in
// the XML form: a switch read from a record has the offset 0,0 and no
// command. Main thread.
class FSwitchNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FSwitchNode, FStyledViewNode, 53)

public:
    static constexpr int32 kEventCount = 6;
    static constexpr int32 kOnOff = 1;
    // The event attributes, in record order.
    static const char* const kEventNames[kEventCount];
    // The "style" words: a mode (choice) OR flags.
    static const FlagWord kSwitchModes[];
    static const FlagWord kSwitchFlags[];

    FSwitchNode() : FStyledViewNode(kOnOff) {}

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getStyle() const { return style; }
    int32 getJustification() const { return justification; }
    const char* getBitmap() const { return bitmap.text(); }
    const char* getIcon() const { return icon.text(); }
    const char* getBlink() const { return blink.text(); }
    // The command "category|name" of a switch with the "action" flag.
    const char* getAction() const { return action.text(); }
    const UPoint& getOffset() const { return offset; }
    // "" outside 0..kEventCount - 1.
    const char* getEventText(int32 index) const;
    // Whether any event text is set.
    bool hasEvents() const;

protected:
    void readStyle(const CmArray& attributes) override;
    void writeStyle(CmArray& attributes) const override;

private:
    int32 justification = 0;
    FString bitmap;
    FString icon;
    FString blink;
    FString action;
    UPoint offset;
    FString events[kEventCount];
};
