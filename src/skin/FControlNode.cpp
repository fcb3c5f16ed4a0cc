#include "skin/FControlNode.h"

#include <cstring>

#include "io/FStream.h"
#include "io/FXmlParser.h"
#include "skin/FElementWords.h"
#include "skin/FSwitchNode.h"
#include "skin/FTextDisplayNode.h"
#include "skin/SkinAttributes.h"

namespace {

CmArray* newKeptList()
{
    auto* list = new CmArray(0, 10);
    list->setOwnership(CmContainer::kOwned);
    return list;
}

}  // namespace

void FControlNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    // Readers take the first of two equal names; a later one is dropped
    // here, so the record (whose reading keeps the last of equal names)
    // gives back the values the element gave.
    kept.reset(newKeptList());
    for (int32 i = 0; i < attributes.getCount(); ++i) {
        const char* attributeName = getAttributeName(attributes, i);
        if (attributeName && !getAttributeValue(*kept, attributeName))
            ::setAttribute(*kept, attributeName, getAttributeValueAt(attributes, i));
    }
}

void FControlNode::writeAttributes(CmArray& attributes) const
{
    if (kept)
        copyAttributes(attributes, *kept);
    FViewNode::writeAttributes(attributes);
    if (!getAttributeValue(attributes, "class"))
        ::setAttribute(attributes, "class", "");
}

bool FControlNode::readBinary(FStream& stream)
{
    if (!FViewNode::readBinary(stream))
        return false;
    kept.reset(newKeptList());
    int32 count = 0;
    if (!stream.readInt32(count))
        return false;
    // Each pair takes at least two length words, so a count beyond the
    // bytes left ends with a failed read.
    for (int32 i = 0; i < count; ++i)
    {
        FString name;
        FString value;
        if (!name.readStream(stream) || !value.readStream(stream))
            return false;
        ::setAttribute(*kept, name.text(), value.text());
    }
    return true;
}

bool FControlNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && writeAttributeListRecord(stream, kept.get());
}

bool FControlNode::isValid() const
{
    return kept && getAttributeValue(*kept, "class") != nullptr;
}

void FControlNode::setAttribute(const char* attributeName, const char* value)
{
    if (!attributeName)
        return;
    if (!kept)
        kept.reset(newKeptList());
    ::setAttribute(*kept, attributeName, value ? value : "");
}

const char* FControlNode::getAttribute(const char* attributeName) const
{
    return kept && attributeName ? getAttributeText(*kept, attributeName) : "";
}

bool FControlNode::copyAttribute(const char* attributeName, FString& value) const
{
    value = getAttribute(attributeName);
    return !value.isEmpty();
}

bool FControlNode::getIntAttribute(const char* attributeName, int32& value) const
{
    const char* text = getAttribute(attributeName);
    if (!*text)
        return false;
    readDecimal(text, value);
    return true;
}

bool FControlNode::getJustification(int32& value) const
{
    const char* text = getAttribute("just");
    if (!*text)
        return false;
    value = std::strcmp(text, "center") == 0 ? 0 : parseFlagWords(text, kJustifyWords);
    return true;
}

const char* FControlNode::styleText() const
{
    const char* text = getAttribute("style");
    return *text ? text : nullptr;
}

bool FControlNode::getDisplayStyle(int32& value) const
{
    const char* text = styleText();
    value = text ? parseFlagWords(text, FTextDisplayNode::kTextStyleWords) : 0;
    return text != nullptr;
}

bool FControlNode::getEditStyle(int32& value) const
{
    const bool present = getDisplayStyle(value);
    if (present)
        value |= parseFlagWords(styleText(), FTextDisplayNode::kEditWords);
    return present;
}

bool FControlNode::getSwitchStyle(int32& value) const
{
    const char* text = styleText();
    value = text ? parseChoiceWord(text, FSwitchNode::kSwitchModes) | parseFlagWords(text, FSwitchNode::kSwitchFlags) : 0;
    return text != nullptr;
}

bool FControlNode::getClassName(FString& value) const
{
    value = getAttribute("class");
    return !value.isEmpty();
}
