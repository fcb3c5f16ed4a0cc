/*
 * Keeps a growable byte block from the C allocator with two lengths: the allocated size and a fill
 * mark within it. Appending writes at the mark and moves it on; prepending shifts the whole block
 * up. Both get memory through setSize, so a refused allocation returns false with the earlier
 * bytes intact. Comparison and indexing cover the whole size, not just the filled part.
 */
#include "core/FTypesBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/FTypesString.h"

namespace FTypes {

namespace {

constexpr uint64 kLargestSize = 0xFFFFFFFFu;

// Growth arithmetic in 64 bits, kept within the 32-bit size.
uint32 clampedSize(uint64 n)
{
    return static_cast<uint32>(std::min(n, kLargestSize));
}

}  // namespace

Buffer::Buffer() = default;

Buffer::Buffer(uint32 n)
{
    setSize(n);
}

Buffer::Buffer(uint32 n, uint8 value)
{
    if (setSize(n))
        fill(value);
}

Buffer::Buffer(const void* bytes, uint32 n)
{
    if (bytes && setSize(n) && n > 0)
        std::memcpy(data, bytes, n);
}

Buffer::Buffer(const Buffer& other) : delta(other.delta)
{
    if (setSize(other.size)) {
        if (size > 0)
            std::memcpy(data, other.data, size);
        fillSize = other.fillSize;
    }
}

Buffer& Buffer::operator=(const Buffer& other)
{
    if (&other == this)
        return *this;
    // The old bytes are replaced anyway, so a fresh block avoids copying them.
    setSize(0);
    // If this fails, the buffer stays empty but still takes the other's delta.
    if (setSize(other.size)) {
        if (size > 0)
            std::memcpy(data, other.data, size);
        fillSize = other.fillSize;
    }
    delta = other.delta;
    return *this;
}

Buffer::~Buffer()
{
    std::free(data);
}

bool Buffer::setSize(uint32 n)
{
    if (n == size)
        return true;
    if (n == 0) {
        std::free(data);
        data = nullptr;
        size = fillSize = 0;
        return true;
    }
    void* memory = data ? std::realloc(data, n) : std::malloc(n);
    // A failed realloc leaves the old block valid, so a fresh block is tried and the bytes that
    // fit are copied over.
    if (!memory && data) {
        memory = std::malloc(n);
        if (memory) {
            std::memcpy(memory, data, std::min(n, size));
            std::free(data);
        }
    }
    // A refused block keeps the old memory and its content: emptying the
    // buffer here would silently lose everything written so far.
    if (!memory)
        return false;
    data = static_cast<uint8*>(memory);
    size = n;
    // Shrinking from 100 to 50 with 80 bytes filled pulls the mark down to 50.
    fillSize = std::min(fillSize, size);
    return true;
}

bool Buffer::grow(uint32 n)
{
    return n <= size || setSize(n);
}

bool Buffer::setSizeAndFill(uint32 n, uint8 value, bool all)
{
    // Saved before setSize overwrites it: growing from 4 to 10 without all sets just bytes 4 to 9.
    const uint32 oldSize = size;
    if (!setSize(n))
        return false;
    if (all)
        fill(value);
    else if (size > oldSize)
        std::memset(data + oldSize, value, size - oldSize);
    return true;
}

bool Buffer::setFillSize(uint32 n)
{
    if (n > size)
        return false;
    fillSize = n;
    return true;
}

bool Buffer::reserveFor(uint32 n)
{
    const uint64 needed = uint64{fillSize} + n;
    if (needed > kLargestSize)
        return false;
    if (needed <= size)
        return true;
    // With size 100, 90 filled, delta 50 and n 20, 110 bytes are needed but 170 requested, so
    // later appends resize less often.
    const uint64 withStep = uint64{size} + n + static_cast<uint64>(std::max(delta, 0));
    return setSize(clampedSize(std::max(withStep, needed)));
}

bool Buffer::put(const void* bytes, uint32 n)
{
    if (!bytes || !reserveFor(n))
        return false;
    if (n > 0)
        std::memcpy(data + fillSize, bytes, n);
    fillSize += n;
    return true;
}

bool Buffer::putByte(uint8 value)
{
    if (fillSize == size)
        setSize(clampedSize(uint64{size} + static_cast<uint64>(std::max(delta, 1))));
    // Still equal when the allocation was refused, or when size is at the 32-bit limit and the
    // clamped request changes nothing.
    if (fillSize == size)
        return false;
    data[fillSize++] = value;
    return true;
}

bool Buffer::putText(const char* text)
{
    return text && put(text, static_cast<uint32>(std::strlen(text)));
}

bool Buffer::putString(const String& text)
{
    // Includes the NUL: "abc" moves the mark by 4, while putText moves it by 3.
    return put(text.text(), static_cast<uint32>(text.length()) + 1);
}

bool Buffer::prepend(const void* bytes, uint32 n, bool zero)
{
    const uint32 oldSize = size;
    if (uint64{oldSize} + n > kLargestSize || !setSize(oldSize + n))
        return false;
    if (n == 0)
        return true;
    // Unused bytes move too, so the room behind the mark keeps its length.
    std::memmove(data + n, data, oldSize);
    fillSize += n;
    if (bytes)
        std::memcpy(data, bytes, n);
    else if (zero)
        std::memset(data, 0, n);
    return true;
}

bool Buffer::prependByte(uint8 value)
{
    return prepend(&value, 1, false);
}

bool Buffer::prependText(const char* text)
{
    return text && *text && prepend(text, static_cast<uint32>(std::strlen(text)), false);
}

bool Buffer::prependSpace(uint32 n, bool zero)
{
    return prepend(nullptr, n, zero);
}

bool Buffer::moveBytes(uint32 from, uint32 to, uint32 n)
{
    // The source must lie inside size, but the target may pass it: moving 4 bytes to offset 8 of a
    // 10-byte buffer grows it to 12.
    if (n == 0 || uint64{from} + n > size || uint64{to} + n > kLargestSize || !grow(to + n))
        return false;
    std::memmove(data + to, data + from, n);
    return true;
}

void Buffer::fill(uint8 value)
{
    if (size > 0)
        std::memset(data, value, size);
}

void Buffer::fillUnused(uint8 value)
{
    if (size > fillSize)
        std::memset(data + fillSize, value, size - fillSize);
}

uint8& Buffer::operator[](uint32 index)
{
    // Per thread, so that writes through it from two threads never race.
    thread_local uint8 dummy;
    if (index < size)
        return data[index];
    // Cleared on each miss, so a value written through an earlier bad index is not read back.
    dummy = 0;
    return dummy;
}

bool Buffer::operator==(const Buffer& other) const
{
    return &other == this || (size == other.size && (size == 0 || std::memcmp(data, other.data, size) == 0));
}

void Buffer::take(Buffer& other)
{
    if (&other == this)
        return;
    std::free(data);
    data = other.data;
    size = other.size;
    fillSize = other.fillSize;
    // Without this both destructors would free the same block. Each buffer keeps its own delta.
    other.data = nullptr;
    other.size = other.fillSize = 0;
}

void* Buffer::detach()
{
    // The caller now owns the block and must release it with std::free.
    void* memory = data;
    data = nullptr;
    size = fillSize = 0;
    return memory;
}

}  // namespace FTypes
