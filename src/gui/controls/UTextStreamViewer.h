#pragma once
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
    // Block size of the reads that index the stream.
    static constexpr int32 kIndexBlockSize = 10240;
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
    int32 countLines() const { return int32(lineStarts.size()); }
    // The offset at which the line starts; -1 outside the lines.
    int64 getLineStart(int32 line) const;
    const std::vector<int64>& getLineStarts() const { return lineStarts; }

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
    static void indexLines(FStream* stream, std::vector<int64>& starts);

private:
    bool isShown();
    // The frame's right edge moved out to left + width, without redrawing.
    void widenTo(int32 width);
    void placeFrame(const URect& rect);

    UKeywordList* keywords = nullptr;
    FStream* stream = nullptr;
    UFont font;
    int32 margin = 1;
    std::vector<int64> lineStarts;
};
