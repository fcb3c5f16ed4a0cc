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
    // The offsets at which the lines start. Lines come in groups of 256 that
    // keep 16-bit distances from the group's first line while they fit (a
    // quarter of the memory of full offsets: indexing a large file is bound
    // by the first writes to the table's fresh memory), else full offsets.
    // The distances sit in chunks of 32768 lines, so that a table of a
    // million lines grows without copying what it holds; cleared, the table
    // keeps its chunks for the next stream.
    class LineTable
    {
    public:
        int32 count() const { return size; }
        int64 operator[](int32 line) const
        {
            const Group& group = groups[size_t(line) >> kGroupShift];
            if (group.wide)
                return group.wide[size_t(line) & kGroupMask];
            return group.base + int64(chunks[size_t(line) >> kChunkShift][size_t(line) & kChunkMask]);
        }
        void clear();
        void append(int64 offset)
        {
            if ((size_t(size) & kGroupMask) == 0)
                startGroup(offset);
            const uint64 distance = uint64(offset - openGroup->base);
            if (distance <= 0xFFFF && !openGroup->wide)
                distances[size_t(size) & kChunkMask] = uint16(distance);
            else
                appendWide(offset);
            ++size;
        }
        std::vector<int64> toVector() const;

    private:
        static constexpr size_t kGroupShift = 8;
        static constexpr size_t kGroupLength = size_t(1) << kGroupShift;
        static constexpr size_t kGroupMask = kGroupLength - 1;
        static constexpr size_t kChunkShift = 15;
        static constexpr size_t kChunkLength = size_t(1) << kChunkShift;
        static constexpr size_t kChunkMask = kChunkLength - 1;
        struct Group
        {
            int64 base = 0;
            std::unique_ptr<int64[]> wide;
        };
        void startGroup(int64 base);
        // The group holds full offsets from now on.
        void appendWide(int64 offset);

        std::vector<std::unique_ptr<uint16[]>> chunks;
        std::vector<Group> groups;
        // The group and the chunk that the next line goes to.
        Group* openGroup = nullptr;
        uint16* distances = nullptr;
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
