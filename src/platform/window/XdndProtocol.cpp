/*
 * Translates both ways between the program's own drag data and what XDND peers exchange: flavour
 * codes and type names, URI lists and their text, Message records and the five longs of a client
 * message. Nothing here keeps state, so each result depends on the arguments alone. Atoms and
 * windows pass through as plain numbers. encode() and decode() use the same slots for each kind of
 * message, so a change to one layout has to be made in both.
 */
#include "platform/window/XdndProtocol.h"

namespace tw::platform::xdnd {

namespace {

constexpr std::string_view kFourCCPrefix = "application/x-fourcc-";

bool isPrintable(char c)
{
    // Space is excluded, and so is every byte from 0x80 up: negative where char is signed, above
    // 0x7F where it is not.
    return c > 0x20 && c < 0x7F;
}

std::string fourCharText(FlavorType type)
{
    std::string text(4, ' ');
    // The highest byte comes first: 0x61626364 gives "abcd".
    for (int i = 0; i < 4; ++i)
        text[size_t(i)] = char((type >> (24 - 8 * i)) & 0xFF);
    return text;
}

// Folds ASCII letters only, so the process locale cannot change which names match.
bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> typeNamesForFlavor(FlavorType type)
{
    if (type == kFlavorFileURL)
        return {"text/uri-list"};
    // Both text flavours share these names, so a kFlavorUnicode offer is read back as kFlavorText.
    if (type == kFlavorText || type == kFlavorUnicode)
        return {"text/plain;charset=utf-8", "UTF8_STRING"};
    // Has to come before the general case, which would give 'DATA' a name, since its four
    // characters are printable.
    if (type == kFlavorData || type == kFlavorHFS)
        return {};
    const std::string code = fourCharText(type);
    // Spaces inside a code are printable in it but not in a type name.
    for (char c : code)
        if (!isPrintable(c))
            return {};
    return {std::string(kFourCCPrefix) + code};
}

FlavorType flavorForTypeName(std::string_view name)
{
    if (name == "text/uri-list")
        return kFlavorFileURL;
    if (sameNoCase(name, "text/plain;charset=utf-8") || name == "UTF8_STRING")
        return kFlavorText;
    // The exact length leaves four characters after the prefix, so the loop fills the code without
    // shifting any out.
    if (name.size() == kFourCCPrefix.size() + 4 && name.substr(0, kFourCCPrefix.size()) == kFourCCPrefix)
    {
        FlavorType type = 0;
        for (char c : name.substr(kFourCCPrefix.size()))
        {
            if (!isPrintable(c))
                return 0;
            type = (type << 8) | static_cast<unsigned char>(c);
        }
        // Ours alone, or without a form here: never taken from a peer.
        if (type == kFlavorData || type == kFlavorHFS)
            return 0;
        return type;
    }
    return 0;
}

std::vector<std::string> splitUriList(std::string_view bytes)
{
    std::vector<std::string> uris;
    size_t start = 0;
    // The limit counts kept URIs; comments and empty lines do not use it up.
    while (start < bytes.size() && uris.size() < kMaxUris)
    {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.front() != '#')
            uris.emplace_back(line);
        // Without a final newline, end is the size and start passes it, which ends the loop. For
        // "a\r\nb", start goes 0, 3, 5 and yields "a" and "b".
        start = end + 1;
    }
    return uris;
}

std::string joinUriList(const std::vector<std::string>& uris)
{
    std::string list;
    for (const std::string& uri : uris)
        list += uri + "\r\n";
    return list;
}

// Reads five longs from data. Fields the kind does not carry keep their Message defaults.
Message decode(MessageKind kind, const long data[5])
{
    Message message;
    message.kind = kind;
    message.source = static_cast<unsigned long>(data[0]);
    switch (kind)
    {
    case MessageKind::kEnter:
        message.version = (static_cast<unsigned long>(data[1]) >> 24) & 0xFF;
        message.moreTypes = (data[1] & 1) != 0;
        for (int i = 2; i < 5; ++i)
            if (data[i] != 0)
                message.types.push_back(static_cast<unsigned long>(data[i]));
        break;
    case MessageKind::kPosition:
        // The cast to int16_t restores the sign of coordinates left of or above the root origin:
        // 0xFFF60014 gives x = -10, y = 20.
        message.x = int(int16_t((static_cast<unsigned long>(data[2]) >> 16) & 0xFFFF));
        message.y = int(int16_t(static_cast<unsigned long>(data[2]) & 0xFFFF));
        message.time = static_cast<unsigned long>(data[3]);
        message.action = static_cast<unsigned long>(data[4]);
        break;
    case MessageKind::kStatus:
        message.accepted = (data[1] & 1) != 0;
        message.action = static_cast<unsigned long>(data[4]);
        break;
    case MessageKind::kDrop:
        message.time = static_cast<unsigned long>(data[2]);
        break;
    case MessageKind::kFinished:
        message.accepted = (data[1] & 1) != 0;
        message.action = static_cast<unsigned long>(data[2]);
        break;
    case MessageKind::kLeave:
        break;
    }
    return message;
}

void encode(const Message& message, long data[5])
{
    // Slots a kind leaves unused must go out as zero; decode() takes a zero type slot in Enter as
    // no type.
    for (int i = 0; i < 5; ++i)
        data[i] = 0;
    data[0] = static_cast<long>(message.source);
    switch (message.kind)
    {
    case MessageKind::kEnter:
        // Version 5 with more types gives 0x05000001. The flag is copied from the message, not
        // worked out from types.size(), so a caller with more than three types must set it.
        data[1] = static_cast<long>((static_cast<unsigned long>(message.version) << 24) | (message.moreTypes ? 1 : 0));
        for (size_t i = 0; i < 3 && i < message.types.size(); ++i)
            data[2 + i] = static_cast<long>(message.types[i]);
        break;
    case MessageKind::kPosition:
        // The masks keep each coordinate in its own half; without them the sign bits of a negative
        // y would overwrite x.
        data[2] = static_cast<long>((static_cast<unsigned long>(message.x & 0xFFFF) << 16) |
                                    static_cast<unsigned long>(message.y & 0xFFFF));
        data[3] = static_cast<long>(message.time);
        data[4] = static_cast<long>(message.action);
        break;
    case MessageKind::kStatus:
        // Bit 1: positions are wanted everywhere, not only outside a rectangle.
        data[1] = (message.accepted ? 1 : 0) | 2;
        data[4] = static_cast<long>(message.action);
        break;
    case MessageKind::kDrop:
        data[2] = static_cast<long>(message.time);
        break;
    case MessageKind::kFinished:
        data[1] = message.accepted ? 1 : 0;
        data[2] = static_cast<long>(message.action);
        break;
    case MessageKind::kLeave:
        break;
    }
}

}  // namespace tw::platform::xdnd
