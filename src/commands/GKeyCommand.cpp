#include "commands/GKeyCommand.h"

#include <string>

#include "archive/FArchive.h"
#include "commands/GCommandManager.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(GKeyCommand, CmObject, 0);

GKeyCommand::GKeyCommand(const char* categoryText, const char* nameText, const UKeyCode& keyCode)
    : key(keyCode), compactKey(keyCompact(keyCode)), category(categoryText ? categoryText : ""),
      name(nameText ? nameText : "")
{
    key.character = FTypes::charToLower(key.character);
}

CmObject* GKeyCommand::clone() const
{
    return new GKeyCommand(*this);
}

namespace {

// A length-prefixed text of the binary record; false on a short stream or a
// length beyond the limit. A length of 0 or less is the empty text.
bool readRecordText(FStream& stream, FString& text)
{
    int32 length = 0;
    if (!stream.readInt32(length) || length > GKeyCommand::kMaxTextLength)
        return false;
    if (length <= 0) {
        text = "";
        return true;
    }
    std::string buffer(static_cast<size_t>(length), '\0');
    if (stream.readFully(buffer.data(), length) != length)
        return false;
    // A damaged record may lack its NUL: the text ends at the first one.
    text = buffer.c_str();
    return true;
}

}  // namespace

bool GKeyCommand::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    UKeyCode read;
    uint8 character = 0;
    if (!readRecordText(*stream, category) || !readRecordText(*stream, name) || !stream->readUInt8(character) ||
        !stream->readUInt8(read.virtualKey) || !stream->readUInt8(read.modifiers))
        return false;
    read.character = FTypes::charToLower(static_cast<char>(character));
    key = read;
    compactKey = keyCompact(key);
    return true;
}

bool GKeyCommand::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    return stream && stream->writeStringWithLength(category.text()) && stream->writeStringWithLength(name.text()) &&
           stream->writeUInt8(static_cast<uint8>(key.character)) && stream->writeUInt8(key.virtualKey) &&
           stream->writeUInt8(key.modifiers);
}

bool GKeyCommand::names(const char* categoryText, const char* nameText) const
{
    return category.compare(categoryText ? categoryText : "", 0) == 0 &&
           name.compare(nameText ? nameText : "", 0) == 0;
}

namespace {

// The other object as a key command, or null. The tables compare key
// commands with one another all the time: their own class is recognised
// without walking the class names.
const GKeyCommand* asKeyCommand(const CmObject* other)
{
    if (!other)
        return nullptr;
    if (other->getClassMeta() == &GKeyCommand::classRecord || other->isKindOf("GKeyCommand"))
        return static_cast<const GKeyCommand*>(other);
    return nullptr;
}

}  // namespace

bool GKeyCommand::isEqual(const CmObject* other) const
{
    const GKeyCommand* command = asKeyCommand(other);
    return command && names(command->getCategory(), command->getName());
}

int32 GKeyCommand::compare(const CmObject* other) const
{
    const GKeyCommand* command = asKeyCommand(other);
    if (!command)
        return CmObject::compare(other);
    const int32 byCategory = category.compareString(command->category, 0);
    return byCategory != 0 ? byCategory : name.compareString(command->name, 0);
}

int32 keyCompact(const UKeyCode& key)
{
    UKeyCode normal = key;
    normal.normalize();
    return normal.toInt();
}
