#pragma once
#include "core/CmObject.h"

class UColor;

// Maps small colour indexes to packed colours 0x00RRGGBB. UPalette is an
// allocation table of a fixed number of entries with use counts (free
// entries hold kFree); URgbPalette is the true-colour palette in which every
// 24-bit value is its own index. Indexes outside the table read as 0 and
// change nothing. The native handle stays 0: this system has none. One
// thread at a time.
class UAbstractPalette : public CmObject
{
public:
    const char* getClassName() const override { return "UAbstractPalette"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override { return UAbstractPalette::isA(name) || CmObject::isKindOf(name); }
    CmObject* clone() const override = 0;

    static constexpr uint32 kFree = 0xFFFFFFFFu;

    UAbstractPalette() = default;
    UAbstractPalette(const UAbstractPalette& other) = default;

    virtual void realize() = 0;
    virtual uint32 getHandle() = 0;
    virtual int32 getSize() const = 0;
    virtual int32 getUsedCount() const = 0;
    virtual uint32 getColor(int32 index) const = 0;
    virtual bool getColorInto(int32 index, UColor& color) const = 0;
    // -1 when absent.
    virtual int32 findColor(uint32 color) const = 0;
    // The colour's index, its use count grown.
    virtual int32 useColor(uint32 color) = 0;
    // The remaining use count.
    virtual int32 releaseColor(uint32 color) = 0;
    virtual void setColor(uint32 color, int32 index) = 0;
    virtual void setColorAndUse(uint32 color, int32 index, int32 useCount) = 0;
    virtual int32 getUseCount(int32 index) const = 0;
    virtual int32 addUse(int32 index) = 0;
    virtual int32 removeUse(int32 index) = 0;
};

// The allocation table: entry 1 starts black, every other entry free, all
// use counts 0. The changed flag is set whenever an entry's colour changes
// or an entry falls out of use.
class UPalette : public UAbstractPalette
{
    CM_CLASS(UPalette, UAbstractPalette)

public:
    static constexpr int32 kDefaultSize = 256;

    explicit UPalette(int32 size = kDefaultSize);
    UPalette(const UPalette& other);
    UPalette& operator=(const UPalette&) = delete;
    ~UPalette() override;

    void realize() override {}
    uint32 getHandle() override;
    int32 getSize() const override { return size; }
    int32 getUsedCount() const override;
    uint32 getColor(int32 index) const override;
    // True without filling the colour: only a bitmap file's table fills it.
    bool getColorInto(int32 index, UColor& color) const override;
    int32 findColor(uint32 color) const override;
    int32 useColor(uint32 color) override;
    int32 releaseColor(uint32 color) override;
    void setColor(uint32 color, int32 index) override;
    void setColorAndUse(uint32 color, int32 index, int32 useCount) override;
    int32 getUseCount(int32 index) const override;
    int32 addUse(int32 index) override;
    int32 removeUse(int32 index) override;

    void setColorAt(uint32 color, int32 index);
    void setUseCount(int32 index, int32 useCount);

    bool isChanged() const { return changed; }
    void setChanged(bool state) { changed = state; }

private:
    bool inRange(int32 index) const { return static_cast<uint32>(index) < static_cast<uint32>(size); }

    uint32* colors = nullptr;
    int32* useCounts = nullptr;
    int32 size = 0;
    bool changed = true;
    uint32 handle = 0;
};

// The true-colour palette: every packed colour is its own index.
class URgbPalette : public UAbstractPalette
{
    CM_CLASS(URgbPalette, UAbstractPalette)

public:
    static constexpr int32 kColorCount = 0x1000000;

    URgbPalette() = default;
    URgbPalette(const URgbPalette& other) = default;

    void realize() override {}
    uint32 getHandle() override;
    int32 getSize() const override { return kColorCount; }
    int32 getUsedCount() const override { return kColorCount; }
    uint32 getColor(int32 index) const override { return static_cast<uint32>(index); }
    bool getColorInto(int32 index, UColor& color) const override;
    int32 findColor(uint32 color) const override { return static_cast<int32>(color); }
    int32 useColor(uint32 color) override { return static_cast<int32>(color); }
    int32 releaseColor(uint32) override { return 1; }
    void setColor(uint32, int32) override {}
    void setColorAndUse(uint32, int32, int32) override {}
    int32 getUseCount(int32) const override { return 1; }
    int32 addUse(int32) override { return 1; }
    int32 removeUse(int32) override { return 1; }

private:
    uint32 handle = 0;
};
