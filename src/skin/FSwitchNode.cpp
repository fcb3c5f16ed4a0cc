/*
 * Carries a switch element between its attribute list, its members and its binary record. Each
 * direction runs the base class's step first and then handles the switch's own members, so the
 * base part precedes them in the record. The two binary methods must list the same fields in the
 * same order, because nothing in the switch's part of the record names a field. The style word has
 * its own pair of hooks, which split it into a mode and flags through the two word tables.
 */
#include "skin/FSwitchNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

// The position here is also the index into events and the place in the record, so reordering the
// names would attach the texts of existing records to other events.
const char* const FSwitchNode::kEventNames[kEventCount] = {"onMouseover", "onMouseout",  "onMousedown",
                                                           "onMouseup",   "onSwitchon", "onSwitchoff"};

// The mode occupies the low 8 bits of the style.
const FlagWord FSwitchNode::kSwitchModes[] = {{"push", 0},        {"onoff", 1},  {"on", 2},     {"off", 3},
                               {"multiple", 8},    {"menu", 5},   {"commandmenu", 6},
                               {"repeat", 7},      {"button", 4}, {"notify", 9}, {nullptr, 0}};

// "edit" sets the same bit as "clickthrough": both are written back.
const FlagWord FSwitchNode::kSwitchFlags[] = {{"immediate", 0x100},     {"rollover", 0x400},      {"nodraw", 0x800},
                               {"modifiedclick", 0x1000}, {"clickthrough", 0x2000}, {"shaped", 0x4000},
                               {"scheme", 0x8000},        {"action", 0x10000},      {"edit", 0x2000},
                               {nullptr, 0}};

const char* FSwitchNode::getEventText(int32 index) const
{
    return index >= 0 && index < kEventCount ? events[index].text() : "";
}

bool FSwitchNode::hasEvents() const
{
    for (const FString& event : events)
        if (!event.isEmpty())
            return true;
    return false;
}

void FSwitchNode::readStyle(const CmArray& attributes)
{
    // Without a "style" attribute the style keeps its value, which on a new node is kOnOff. With
    // one it is replaced whole: mode "on" with flag "rollover" gives 2 | 0x400 = 0x402.
    if (const char* text = getAttributeValue(attributes, "style"))
        style = parseChoiceWord(text, kSwitchModes) | parseFlagWords(text, kSwitchFlags);
}

void FSwitchNode::writeStyle(CmArray& attributes) const
{
    // The mask keeps flag bits out of the mode lookup: 0x402 & 0xFF is 2, which is "on".
    writeModeAndFlags(attributes, "style", writeChoiceWord(style & 0xFF, kSwitchModes), style, kSwitchFlags);
}

void FSwitchNode::parseAttributes(const CmArray& attributes)
{
    FStyledViewNode::parseAttributes(attributes);
    justification = readJustification(attributes, 0);
    bitmap = getAttributeText(attributes, "bitmap");
    icon = getAttributeText(attributes, "icon");
    blink = getAttributeText(attributes, "blink");
    action = getAttributeText(attributes, "action");
    getPointAttribute(attributes, "offset", offset);
    for (int32 i = 0; i < kEventCount; ++i)
        events[i] = getAttributeText(attributes, kEventNames[i]);
}

void FSwitchNode::writeAttributes(CmArray& attributes) const
{
    FStyledViewNode::writeAttributes(attributes);
    writeJustification(attributes, justification, 0);
    setAttribute(attributes, "bitmap", bitmap.text());
    setAttribute(attributes, "icon", icon.text());
    setAttribute(attributes, "blink", blink.text());
    // Unlike the other texts, an empty action adds no attribute at all.
    if (!action.isEmpty())
        setAttribute(attributes, "action", action.text());
    for (int32 i = 0; i < kEventCount; ++i)
        setAttribute(attributes, kEventNames[i], events[i].text());
    setPointAttribute(attributes, "offset", offset);
}

// The six event texts follow only when one of them is set.
bool FSwitchNode::writeBinary(FStream& stream) const
{
    const bool withEvents = hasEvents();
    if (!FStyledViewNode::writeBinary(stream) || !stream.writeInt32(justification) || !bitmap.writeStream(stream) ||
        !icon.writeStream(stream) || !blink.writeStream(stream) || !stream.writeInt32(withEvents ? 1 : 0))
        return false;
    if (withEvents)
        for (const FString& event : events)
            if (!event.writeStream(stream))
                return false;
    return true;
}

bool FSwitchNode::readBinary(FStream& stream)
{
    int32 eventFlag = 0;
    if (!FStyledViewNode::readBinary(stream) || !stream.readInt32(justification) || !bitmap.readStream(stream) ||
        !icon.readStream(stream) || !blink.readStream(stream) || !stream.readInt32(eventFlag))
        return false;
    // Any nonzero flag means six texts follow. With 0 the events are left as they were, which is
    // empty on a new node.
    if (eventFlag != 0)
        for (FString& event : events)
            if (!event.readStream(stream))
                return false;
    return true;
}
