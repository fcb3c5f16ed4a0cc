#include "containers/CmBitSet.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(CmBitSet, CmObject, 0);

namespace {

constexpr uint32 allOnes = 0xFFFFFFFFu;

uint32* newWords(int32 count)
{
    return count > 0 ? new (std::nothrow) uint32[static_cast<size_t>(count)]() : nullptr;
}

// Clears bits [from, to) of words.
void clearBits(uint32* words, int32 from, int32 to)
{
    for (int32 n = from; n < to;) {
        const int32 position = n % 32;
        const int32 count = std::min(32 - position, to - n);
        const uint32 mask = count == 32 ? allOnes : ((uint32(1) << count) - 1) << position;
        words[n / 32] &= ~mask;
        n += count;
    }
}

}  // namespace

CmBitSet::CmBitSet() = default;

CmBitSet::CmBitSet(int32 bits)
{
    setSize(bits);
}

CmBitSet::CmBitSet(const CmBitSet& other) : CmObject(other)
{
    *this = other;
}

CmBitSet& CmBitSet::operator=(const CmBitSet& other)
{
    if (this == &other)
        return *this;
    if (wordCount != other.wordCount) {
        delete[] words;
        words = nullptr;
        wordCount = 0;
        size = 0;
        if (other.wordCount > 0) {
            words = newWords(other.wordCount);
            if (!words)
                return *this;
            wordCount = other.wordCount;
        }
    }
    if (wordCount > 0)
        std::memcpy(words, other.words, static_cast<size_t>(wordCount) * sizeof(uint32));
    size = other.size;
    return *this;
}

CmBitSet::~CmBitSet()
{
    delete[] words;
}

CmObject* CmBitSet::clone() const
{
    return new CmBitSet(*this);
}

void CmBitSet::setSize(int32 n)
{
    if (n <= 0) {
        delete[] words;
        words = nullptr;
        size = 0;
        wordCount = 0;
        return;
    }
    const int32 newCount = wordsFor(n);
    if (newCount == wordCount) {
        // Within the same words: whatever lies between the two sizes leaves
        // the set (on a cut) or comes into it (on growth) clear.
        clearBits(words, std::min(n, size), std::max(n, size));
        size = n;
        return;
    }
    uint32* grown = newWords(newCount);
    if (!grown)
        return;
    const int32 kept = std::min(wordCount, newCount);
    if (kept > 0)
        std::memcpy(grown, words, static_cast<size_t>(kept) * sizeof(uint32));
    // Bits above the old size that the old words still held (setAll sets
    // them) must not appear as members of the grown set.
    if (n > size)
        clearBits(grown, size, std::min(n, kept * bitsPerWord));
    delete[] words;
    words = grown;
    size = n;
    wordCount = newCount;
}

bool CmBitSet::reach(int32 n)
{
    if (n < size)
        return true;
    // Bit INT32_MAX would need a size that a signed 32-bit count cannot hold.
    if (n == std::numeric_limits<int32>::max())
        return false;
    setSize(n + 1);
    return n < size;
}

bool CmBitSet::test(int32 n) const
{
    if (n < 0 || n >= size)
        return false;
    return (words[n / bitsPerWord] >> (n % bitsPerWord)) & 1u;
}

void CmBitSet::set(int32 n)
{
    if (n < 0 || !reach(n))
        return;
    words[n / bitsPerWord] |= uint32(1) << (n % bitsPerWord);
}

void CmBitSet::clear(int32 n)
{
    if (n < 0 || !reach(n))
        return;
    words[n / bitsPerWord] &= ~(uint32(1) << (n % bitsPerWord));
}

void CmBitSet::toggle(int32 n)
{
    if (test(n))
        clear(n);
    else
        set(n);
}

void CmBitSet::clearAll()
{
    if (wordCount > 0)
        std::memset(words, 0, static_cast<size_t>(wordCount) * sizeof(uint32));
}

void CmBitSet::setAll()
{
    for (int32 i = 0; i < wordCount; ++i)
        words[i] = allOnes;
}

namespace {

// The bits of word index that lie below size.
uint32 memberMask(int32 index, int32 size)
{
    const int32 bitsBelow = size - index * 32;
    if (bitsBelow <= 0)
        return 0;
    return bitsBelow >= 32 ? allOnes : (uint32(1) << bitsBelow) - 1;
}

}  // namespace

int32 CmBitSet::countSet(int32 n) const
{
    if (n == -1)
        n = size;
    n = std::min(n, size);
    if (n < 1)
        return 0;
    int32 count = 0;
    for (int32 i = 0; i < wordsFor(n); ++i)
        count += std::popcount(words[i] & memberMask(i, n));
    return count;
}

bool CmBitSet::isEmpty() const
{
    return findFirstSet() < 0;
}

int32 CmBitSet::findFirstSet() const
{
    for (int32 i = 0; i < wordCount; ++i)
        if (const uint32 word = words[i] & memberMask(i, size))
            return i * bitsPerWord + std::countr_zero(word);
    return -2;
}

int32 CmBitSet::findLastSet() const
{
    for (int32 i = wordCount - 1; i >= 0; --i)
        if (const uint32 word = words[i] & memberMask(i, size))
            return i * bitsPerWord + (bitsPerWord - 1 - std::countl_zero(word));
    return -2;
}

int32 CmBitSet::findFirstClear() const
{
    if (size == 0)
        return -2;
    for (int32 i = 0; i < wordCount; ++i)
        if (const uint32 word = ~words[i] & memberMask(i, size))
            return i * bitsPerWord + std::countr_zero(word);
    return -1;
}

bool CmBitSet::differs(const CmBitSet& other) const
{
    if (size != other.size || wordCount != other.wordCount)
        return true;
    return wordCount > 0 && std::memcmp(words, other.words, static_cast<size_t>(wordCount) * sizeof(uint32)) != 0;
}

// Binary form: the size (int32, stream byte order), then for a size above 0
// every word least significant byte first whatever the stream's byte order,
// as stored sets have always been. A negative size keeps the set as it is.
// A size whose words the stream cannot hold is damage, refused before any
// allocation: a few bytes must not make the reader allocate gigabytes.
bool CmBitSet::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    int32 n = 0;
    stream->readInt32(n);
    if (n < 0)
        return true;
    const int64 needed = int64(wordsFor(n)) * 4;
    const int64 position = stream->tell();
    const int64 end = stream->seek(0, FStreamer::kSeekEnd);
    stream->seek(position, FStreamer::kSeekSet);
    if (end >= 0 && position >= 0 && needed > end - position) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    setSize(n);
    if (size > 0) {
        const int16 order = stream->byteOrder;
        stream->byteOrder = FStreamer::kLittleEndian;
        for (int32 i = 0; i < wordCount; ++i) {
            uint32 word = 0;
            stream->readUInt32(word);
            words[i] = word;
        }
        stream->byteOrder = order;
    }
    return true;
}

bool CmBitSet::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    stream->writeInt32(size);
    if (size > 0) {
        const int16 order = stream->byteOrder;
        stream->byteOrder = FStreamer::kLittleEndian;
        stream->writeUInt32Array(words, wordCount);
        stream->byteOrder = order;
    }
    return true;
}

// Attribute form, only for a size above 0: integer "Bitsize" and binary
// "Bits", the words least significant byte first whatever the processor, so
// that stored sets read back anywhere.
bool CmBitSet::storeAttributes(FAttributes& attributes)
{
    if (size <= 0)
        return true;
    std::vector<uint8> bytes(static_cast<size_t>(wordCount) * 4);
    for (int32 i = 0; i < wordCount; ++i)
        for (int32 b = 0; b < 4; ++b)
            bytes[static_cast<size_t>(i) * 4 + b] = static_cast<uint8>(words[i] >> (8 * b));
    attributes.setInt("Bitsize", size);
    attributes.setBinary("Bits", bytes.data(), static_cast<int32>(bytes.size()), true);
    return true;
}

// Short or missing bytes leave the words as setSize made them.
bool CmBitSet::restoreAttributes(FAttributes& attributes)
{
    int32 bits = 0;
    attributes.getInt("Bitsize", bits);
    setSize(std::max(bits, 0));
    if (size == 0)
        return true;
    const int32 length = attributes.getBinarySize("Bits");
    if (length == 0)
        return true;
    std::vector<uint8> bytes(static_cast<size_t>(length));
    if (!attributes.getBinary("Bits", bytes.data(), length))
        return false;
    const int32 reach = std::min(length, wordCount * 4);
    for (int32 k = 0; k < reach; ++k) {
        uint32& word = words[k / 4];
        const int32 shift = 8 * (k % 4);
        word = (word & ~(uint32(0xFF) << shift)) | (uint32(bytes[static_cast<size_t>(k)]) << shift);
    }
    return true;
}
