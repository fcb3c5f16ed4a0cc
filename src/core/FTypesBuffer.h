#pragma once
#include "core/FTypes.h"

namespace FTypes {

class String;

// A growable block of bytes on the C heap: getSize() bytes of memory, of which
// the first getFillSize() are in use; appends write at the fill size and grow
// the memory by the growth step (4096) beyond what they need, so a run of
// small appends reallocates rarely. No memory means size 0 and null data.
// Nothing throws: an allocation that fails leaves the buffer as it was and the
// operation answers false (constructors leave the buffer empty). An index
// past the end reaches a dummy byte that reads 0. One thread at a time.
class Buffer
{
public:
    static constexpr int32 kDefaultDelta = 4096;

    Buffer();
    explicit Buffer(uint32 size);  // uninitialised
    Buffer(uint32 size, uint8 value);
    Buffer(const void* bytes, uint32 size);
    Buffer(const Buffer& other);  // copies size bytes, fill size and growth step
    Buffer& operator=(const Buffer& other);
    ~Buffer();

    uint8* getData() const { return data; }
    uint32 getSize() const { return size; }
    uint32 getFillSize() const { return fillSize; }
    int32 getDelta() const { return delta; }

    // Exactly n bytes of memory (0 frees it), keeping the first ones; the fill
    // size is lowered to n when larger. False, unchanged, when refused.
    bool setSize(uint32 n);
    bool grow(uint32 n);  // setSize(n) only when n is larger than the size
    // setSize(n), then sets every byte (all) or only the added ones to value.
    bool setSizeAndFill(uint32 n, uint8 value, bool all);
    void rewind() { fillSize = 0; }
    bool setFillSize(uint32 n);  // false when n is larger than the size

    // Appending at the fill size.
    bool put(const void* bytes, uint32 n);  // false for null bytes or when refused
    bool putByte(uint8 value);              // false when the byte could not be stored
    bool putText(const char* text);         // without its NUL; false for null
    bool putString(const String& text);     // with its NUL

    // Inserting in front of the content: the whole memory moves up and the
    // size and fill size grow. False, unchanged, when the memory cannot grow.
    bool prependByte(uint8 value);
    bool prependText(const char* text);  // false for null or empty text
    bool prependSpace(uint32 n, bool zero);

    // Copies n bytes from one offset to another (the ranges may overlap),
    // growing the memory to hold the target; false for n = 0, a source range
    // past the size, or refused memory. The fill size stays.
    bool moveBytes(uint32 from, uint32 to, uint32 n);
    void fill(uint8 value);        // all size bytes
    void fillUnused(uint8 value);  // the bytes from the fill size to the size

    // The byte at index; past the end, a per-thread dummy byte set to 0.
    uint8& operator[](uint32 index);
    // Same size and the same bytes over the whole size, used or not.
    bool operator==(const Buffer& other) const;
    bool operator!=(const Buffer& other) const { return !(*this == other); }

    // Frees this memory and takes the other's memory, size and fill size (not
    // its growth step); the other is left empty.
    void take(Buffer& other);
    // The memory, for the caller to free(); the buffer is left empty.
    void* detach();

private:
    bool reserveFor(uint32 n);  // room for n more bytes at the fill size
    bool prepend(const void* bytes, uint32 n, bool zero);

    uint8* data = nullptr;
    uint32 size = 0;
    uint32 fillSize = 0;
    int32 delta = kDefaultDelta;
};

}  // namespace FTypes
