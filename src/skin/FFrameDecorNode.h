#pragma once
#include "core/FString.h"
#include "skin/FViewNode.h"

class UBrush;

// The "decor" element (kind 76): a frame or filled area. Its frame style is
// one Frame word ("workarea" 0 ... "solidrect" -1 ... "toptab-inactive"
// 14); "bgcolor" is kept as written and, when it reads as a colour, as a
// solid brush (owned); the mode "refresh-color" makes getBrush look the
// colour text up in the default scheme at each call. The mode is not
// written as XML; the colour text is not stored in the record. Main thread.
class FFrameDecorNode : public FViewNode
{
    TW_SKIN_ELEMENT(FFrameDecorNode, FViewNode, 76)

public:
    static constexpr int32 kRefreshColor = 1;

    FFrameDecorNode() = default;
    ~FFrameDecorNode() override;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getFrameStyle() const { return frameStyle; }
    const char* getColorText() const { return colorText.text(); }
    int32 getMode() const { return mode; }
    // The held brush, lent; null when "bgcolor" gave none.
    UBrush* getHeldBrush() const { return brush; }
    // Without "refresh-color": the held brush copied into out, false when
    // there is none. With it: the colour text looked up again as a scheme
    // colour, else a skin colour, of the default scheme, a solid brush of it
    // into out; true, out untouched, when neither knows the name.
    bool getBrush(UBrush& out) const;

private:
    int32 frameStyle = 0;
    FString colorText;
    UBrush* brush = nullptr;
    int32 mode = 0;
};
