#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/graphics/UFont.h"
#include "gui/views/UView.h"

class FStream;
class UKeywordList;

// A read-only view of a large plain-text stream that never holds the text:
// it keeps the offset at which each line starts and reads only the lines it
// draws, from one above the update rectangle to two below it. CR, LF, CR LF
// and LF CR each end a line; a final break adds no empty line. Runs of
// letters found in the keyword list are drawn in its colour. Lines are one
// font size high; the view is at least 2500 pixels wide and grows to the
// widest line drawn. Meant to sit in a scroll view. Main thread.
class UTextStreamViewer : public UView
{
    CM_CLASS(UTextStreamViewer, UView)

public:
    // The offsets at which the lines start, kept in blocks of 8192 lines:
    // a table of a million lines grows without copying what it holds. A block
    // keeps 32-bit distances from its first line while they fit (half the
    // memory of full offsets), else full offsets.
    class LineTable
    {
    public:
        int32 count() const { return size; }
        int64 operator[](int32 line) const
        {
            const Block& block = blocks[size_t(line) >> kShift];
            const size_t at = size_t(line) & kMask;
            return block.wide ? block.wide[at] : block.base + int64(block.narrow[at]);
        }
        void clear() { size = 0; }
        void append(int64 offset)
        {
            const size_t at = size_t(size) & kMask;
            if (at == 0)
                startBlock(offset);
            Block& block = blocks[size_t(size) >> kShift];
            const int64 distance = offset - block.base;
            if (block.wide)
                block.wide[at] = offset;
            else if (distance >= 0 && distance <= int64(UINT32_MAX))
                block.narrow[at] = uint32(distance);
            else
                widen(block, at, offset);
            ++size;
        }
        std::vector<int64> toVector() const;

    private:
        static constexpr size_t kShift = 13;
        static constexpr size_t kBlockLength = size_t(1) << kShift;
        static constexpr size_t kMask = kBlockLength - 1;
        struct Block
        {
            int64 base = 0;
            std::unique_ptr<uint32[]> narrow;
            std::unique_ptr<int64[]> wide;
        };
        void startBlock(int64 base);
        void widen(Block& block, size_t at, int64 offset);

        std::vector<Block> blocks;
        int32 size = 0;
    };

    // Block size of the reads that index the stream.
    static constexpr int32 kIndexBlockSize = 65536;
    static constexpr int32 kMinimumWidth = 2500;

    // Takes a reference to the stream (may be null); focusable.
    UTextStreamViewer(const URect& frame, FStream* stream);
    UTextStreamViewer(const UTextStreamViewer&) = delete;
    UTextStreamViewer& operator=(const UTextStreamViewer&) = delete;
    ~UTextStreamViewer() override;

    // Another stream is indexed; shown at once (sized, scrolled to the top)
    // when the view is attached and visible.
    void setStream(FStream* stream);
    FStream* getStream() const { return stream; }
    // Takes a reference to the list (may be null) and redraws.
    void setKeywordList(UKeywordList* list);
    UKeywordList* getKeywordList() const { return keywords; }
    void setFont(const UFont& newFont);
    const UFont& getFont() const { return font; }
    // The left margin in widths of a space.
    void setMargin(int32 spaces);
    int32 getMargin() const { return margin; }

    int32 getLineHeight() const;
    int32 countLines() const { return lineStarts.count(); }
    // The offset at which the line starts; -1 outside the lines.
    int64 getLineStart(int32 line) const;
    const LineTable& getLineStarts() const { return lineStarts; }

    // From startLine on, the first line holding the pattern (case-sensitive
    // bytes) is scrolled to the top; false without a stream or a match.
    bool find(const char* pattern, int32 startLine);
    // The enclosing scroll view shows the line at its top, scrolled to the left.
    void scrollToLine(int32 line);
    // Height for every line and one more, width 2500, at least the parent's
    // size; the frame never narrows.
    void updateSize();

    bool attached(UView* newParent) override;
    // "UpdateSize" sizes the view when it is shown and answers 1.
    int32 notify(FMessage* message) override;
    bool draw(const URect& updateRect) override;
    bool onMouseDown(const UPoint& where) override;

    // Fills starts with the offset of every line of the stream, read from its
    // start in blocks of kIndexBlockSize; a failed read ends the index there.
    static void indexLines(FStream* stream, LineTable& starts);

private:
    bool isShown();
    // The frame's right edge moved out to left + width, without redrawing.
    void widenTo(int32 width);
    void placeFrame(const URect& rect);

    UKeywordList* keywords = nullptr;
    FStream* stream = nullptr;
    UFont font;
    int32 margin = 1;
    LineTable lineStarts;
};
