#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/DragAndDrop.h"

// What XDND (version 5) says, apart from the connection: the flavours a
// type name stands for, the text/uri-list form and the fields of the
// protocol's client messages. Pure functions, so that what a peer sends can
// be checked without a display. Main thread, like the rest of the drag layer.
namespace tw::platform::xdnd {

inline constexpr long kVersion = 5;
// A peer's type list or URI list is cut at these counts.
inline constexpr size_t kMaxTypes = 256;
inline constexpr size_t kMaxUris = 4096;

// The type names a flavour is offered as: 'furl' as text/uri-list, text as
// text/plain;charset=utf-8 and UTF8_STRING, any other code of printable
// characters as application/x-fourcc-XXXX; none for 'DATA' (ours alone),
// 'hfs ' (no form outside this program) and unprintable codes.
std::vector<std::string> typeNamesForFlavor(FlavorType type);
// The flavour a type name stands for; 0 for names we do not read.
FlavorType flavorForTypeName(std::string_view name);

// The URIs of a text/uri-list: lines ending in CR LF (a bare LF is taken
// too), comment lines ("#") and empty lines skipped, at most kMaxUris.
std::vector<std::string> splitUriList(std::string_view bytes);
std::string joinUriList(const std::vector<std::string>& uris);

enum class MessageKind
{
    kEnter,
    kPosition,
    kStatus,
    kLeave,
    kDrop,
    kFinished,
};

// The fields of one client message (format 32, data.l[0..4]).
struct Message
{
    MessageKind kind = MessageKind::kLeave;
    unsigned long source = 0;  // the window that sent it
    long version = 0;          // Enter
    bool moreTypes = false;    // Enter: the list is in XdndTypeList
    std::vector<unsigned long> types;  // Enter: up to three, None left out
    int x = 0, y = 0;          // Position: root coordinates
    unsigned long time = 0;    // Position, Drop
    unsigned long action = 0;  // Position (asked), Status and Finished (taken)
    bool accepted = false;     // Status, Finished
};

Message decode(MessageKind kind, const long data[5]);
void encode(const Message& message, long data[5]);

}  // namespace tw::platform::xdnd
