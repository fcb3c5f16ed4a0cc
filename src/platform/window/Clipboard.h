#pragma once
#include <cstddef>
#include <string>

#include "core/FTypes.h"

namespace tw::platform {

// The system clipboard, shared with the other programs of the desktop. It
// holds one set of flavours at a time, each a four-character type with its
// bytes; copying in another program replaces the whole set.
//
// Flavours: kClipboardText is Unicode text, UTF-8 at this boundary (the
// framework converts from and to its 8-bit encoding); kClipboardPicture is an
// image in a format the backend names (held as bytes, never decoded here).
// Text that is not valid UTF-8 is refused on the way in and dropped on the
// way out, and no flavour may exceed kClipboardMaxBytes.
//
// What a backend must do:
// - clipboardClear: take ownership of the clipboard with an empty set, so a
//   later paste anywhere finds nothing of ours and nothing of the program
//   that owned it before.
// - clipboardPut: add (or replace) one flavour of the set this program
//   offers, without dropping its other flavours; the program becomes (or
//   stays) the owner. Served to other programs from the main loop while we
//   own it (X11: the CLIPBOARD selection, text as UTF8_STRING and
//   text/plain;charset=utf-8), and still readable here.
// - clipboardSize and clipboardGet: what the current owner (this program or
//   another) offers now; -1 / false when the flavour is missing or the owner
//   does not answer within a short time.
// Main thread only; the calls never block longer than that short time.
inline constexpr uint32 kClipboardText = 0x75747874;     // 'utxt'
inline constexpr uint32 kClipboardPicture = 0x50494354;  // 'PICT'
inline constexpr size_t kClipboardMaxBytes = size_t(16) << 20;

// True when a clipboard can be reached at all.
bool clipboardAvailable();
bool clipboardClear();
bool clipboardPut(uint32 flavor, const void* bytes, size_t size);
// The byte count of the flavour now offered, -1 when it is missing.
int64 clipboardSize(uint32 flavor);
bool clipboardGet(uint32 flavor, std::string& bytes);

// The headless backend's clipboard, which tests read and set as another
// program on the desktop would. Main thread only.
class HeadlessClipboard
{
public:
    // Empties the clipboard; no program owns it.
    static void reset();
    // Another program copies: the set becomes this one flavour alone.
    static void copyFromOtherClient(uint32 flavor, const std::string& bytes);
    // What another program pasting the flavour would get; false when missing.
    static bool pasteAsOtherClient(uint32 flavor, std::string& bytes);
    // How many flavours are offered now.
    static int32 countFlavors();
    // True while this program owns the clipboard (it cleared or put last).
    static bool ownedByUs();
};

}  // namespace tw::platform
