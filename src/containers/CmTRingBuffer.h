#pragma once
#include <cstddef>
#include <new>
#include <utility>

#include "core/FTypes.h"

// Fixed ring of `capacity` T slots with separate read and write positions:
// write puts a copy at the write position, read takes the value at the read
// position; the ring is empty exactly when the two positions are equal, so it
// holds at most capacity - 1 values and write refuses (false) when full. A ring
// whose block could not be allocated has capacity 0 and refuses every write.
// A ring built over a caller's block leaves that block alone when destroyed.
// read changes only the read position and write only the write position, but
// the positions are plain fields: a ring shared between threads needs its
// owner's synchronisation.
template <typename T>
class CmTRingBuffer
{
public:
    explicit CmTRingBuffer(int32 capacity)
        : buffer(nullptr), capacity(0), writeIndex(0), readIndex(0), ownsBuffer(true)
    {
        if (capacity > 0) {
            buffer = new (std::nothrow) T[std::size_t(capacity)];
            if (buffer)
                this->capacity = capacity;
        }
    }
    // Over a block of capacity slots owned by the caller, who keeps it alive
    // for the ring's life.
    CmTRingBuffer(T* block, int32 capacity)
        : buffer(block && capacity > 0 ? block : nullptr), capacity(buffer ? capacity : 0), writeIndex(0),
          readIndex(0), ownsBuffer(false)
    {
    }
    CmTRingBuffer(const CmTRingBuffer&) = delete;
    CmTRingBuffer& operator=(const CmTRingBuffer&) = delete;
    virtual ~CmTRingBuffer()
    {
        if (ownsBuffer)
            delete[] buffer;
    }

    // Takes the oldest value into value; false, with value and the ring
    // untouched, when the ring is empty.
    bool read(T& value)
    {
        if (readIndex == writeIndex)
            return false;
        value = std::move(buffer[readIndex]);
        readIndex = readIndex + 1 == capacity ? 0 : readIndex + 1;
        return true;
    }
    // Stores a copy of value; false when the ring is full. One slot always
    // stays free, because equal positions must keep meaning empty.
    bool write(const T& value)
    {
        if (capacity == 0)
            return false;
        const int32 following = writeIndex + 1 == capacity ? 0 : writeIndex + 1;
        if (following == readIndex)
            return false;
        buffer[writeIndex] = value;
        writeIndex = following;
        return true;
    }

    bool isEmpty() const { return readIndex == writeIndex; }
    int32 getCount() const { return writeIndex >= readIndex ? writeIndex - readIndex : capacity - readIndex + writeIndex; }
    int32 getCapacity() const { return capacity; }
    int32 getReadIndex() const { return readIndex; }
    int32 getWriteIndex() const { return writeIndex; }

private:
    T* buffer;
    int32 capacity;
    int32 writeIndex;
    int32 readIndex;
    bool ownsBuffer;
};
