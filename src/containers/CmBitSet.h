#pragma once
#include "core/CmObject.h"
#include "core/FTypes.h"

// A growable set of bits stored in 32-bit words: bit n lies in word n / 32 at
// position n % 32. set, clear and toggle grow the set to reach their bit;
// test and the searches answer false, -1 or -2 outside it, and negative
// indexes never change it. Bits of the last word at or above the size are
// outside the set: single-bit operations ignore them, setAll sets them and the
// whole-word forms (copy, differs, archives) carry them; growing the set
// clears them, so bits that come into the set read clear.
// A failed allocation while growing leaves the set as it was, unreported.
// No locks: one owner at a time, as a rule the main thread.
class CmBitSet : public CmObject
{
    CM_REGISTERED_CLASS(CmBitSet, CmObject)

public:
    CmBitSet();
    explicit CmBitSet(int32 size);
    CmBitSet(const CmBitSet& other);
    CmBitSet& operator=(const CmBitSet& other);
    ~CmBitSet() override;

    int32 getSize() const { return size; }
    // Resizes to n bits (n <= 0 frees the words). A cut within the last word
    // clears the bits it drops.
    void setSize(int32 n);

    bool test(int32 n) const;
    void set(int32 n);
    void clear(int32 n);
    void toggle(int32 n);
    void clearAll();
    void setAll();

    // Set bits among bits 0 to n - 1; n = -1 means the size.
    int32 countSet(int32 n = -1) const;
    bool isEmpty() const;
    // The searches answer -2 when nothing qualifies; findFirstClear answers
    // -1 when every bit below the size is set and -2 for size 0.
    int32 findFirstSet() const;
    int32 findLastSet() const;
    int32 findFirstClear() const;
    // True when the sizes or any word differ, bits above the size included.
    bool differs(const CmBitSet& other) const;

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

protected:
    static constexpr int32 bitsPerWord = 32;
    static int32 wordsFor(int32 bits) { return bits / bitsPerWord + (bits % bitsPerWord != 0 ? 1 : 0); }
    // Grows the set to hold bit n; false when n cannot be reached.
    bool reach(int32 n);

    int32 size = 0;
    int32 wordCount = 0;
    uint32* words = nullptr;
};
