/*
 * Keeps a clipboard in process memory and hands the clipboard layer a table of plain functions
 * that work on it. The HeadlessClipboard helpers act on the same store from the other side, as
 * another program copying or pasting would. The ownership flag links the two: it decides whether a
 * new flavour joins the present offer or replaces it.
 */
#include <map>

#include "platform/window/Clipboard.h"
#include "platform/window/ClipboardBackend.h"

namespace tw::platform {

namespace {

// The one process-local clipboard: the flavours now offered and whether this
// program offered them.
struct Store
{
    std::map<uint32, std::string> flavors;
    bool ours = false;
};

Store& store()
{
    static Store theStore;
    return theStore;
}

bool available()
{
    return true;
}

bool clear()
{
    // Clearing also claims ownership, so the puts that follow add up to one offer instead of
    // wiping it again.
    store().flavors.clear();
    store().ours = true;
    return true;
}

bool put(uint32 flavor, const void* bytes, size_t size)
{
    Store& s = store();
    if (!s.ours)
    {
        // Offering something takes the clipboard over from its old owner.
        s.flavors.clear();
        s.ours = true;
    }
    // The bytes are copied, and a second put of the same flavour replaces the first.
    s.flavors[flavor].assign(static_cast<const char*>(bytes), size);
    return true;
}

int64 size(uint32 flavor)
{
    const auto found = store().flavors.find(flavor);
    // -1 marks an absent flavour; 0 is a flavour offered with no bytes.
    return found == store().flavors.end() ? -1 : int64(found->second.size());
}

bool get(uint32 flavor, std::string& bytes)
{
    const auto found = store().flavors.find(flavor);
    if (found == store().flavors.end())
        return false;
    bytes = found->second;
    return true;
}

}  // namespace

const ClipboardBackend& headlessClipboardBackend()
{
    static const ClipboardBackend table{available, clear, put, size, get};
    return table;
}

void HeadlessClipboard::reset()
{
    store().flavors.clear();
    store().ours = false;
}

void HeadlessClipboard::copyFromOtherClient(uint32 flavor, const std::string& bytes)
{
    // Each call leaves exactly one flavour, and the next put from our side drops it.
    store().flavors.clear();
    store().flavors[flavor] = bytes;
    store().ours = false;
}

bool HeadlessClipboard::pasteAsOtherClient(uint32 flavor, std::string& bytes)
{
    return get(flavor, bytes);
}

int32 HeadlessClipboard::countFlavors()
{
    return int32(store().flavors.size());
}

bool HeadlessClipboard::ownedByUs()
{
    return store().ours;
}

}  // namespace tw::platform
