/*
 * Shows and searches a text stream through a table of line offsets, built in one pass when a
 * stream is set. Drawing and searching look up a line's offset there, seek to it and read bytes
 * until a line break. Both use a small block reader of their own that seeks before its first read,
 * since they share the stream's single position. The table and the stream must therefore change
 * together, as setStream does. The frame's height follows from the line count and the font, while
 * its width grows as wider lines are drawn.
 */
#include "gui/controls/UTextStreamViewer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/FMessage.h"
#include "gui/controls/UKeywordList.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UScrollView.h"
#include "io/FStream.h"

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

// Bit i is set where byte i of the 64 from at is a CR or an LF.
uint64 breaksIn64(const char* at)
{
    uint64 mask = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8(kLF);
    const __m128i cr = _mm_set1_epi8(kCR);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * quarter));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
        // Each quarter gives 16 bits, moved to its place in the mask: an LF at byte 35 is bit 3 of
        // quarter 2 and ends up as bit 3 + 32 = 35.
        mask |= uint64(uint32(found) & 0xFFFF) << (16 * quarter);
    }
#else
    for (int i = 0; i < 64; ++i)
        mask |= uint64(at[i] == kCR || at[i] == kLF) << i;
#endif
    return mask;
}

// Turns the line breaks of a stream, fed in order with their offsets, into
// line starts: a break right after its partner completes a CR LF or LF CR
// pair; anything else after a break starts a line there.
class LineStartFinder
{
public:
    explicit LineStartFinder(UTextStreamViewer::LineTable& table) : starts(table) {}

    // A line start is held back until the next break or finish, because a break's partner may
    // still follow. In "a\r\nb" the LF at 2 completes the pair and finish(4) appends 3. In
    // "a\n\nb" the second LF is no partner, so 2 is appended for the empty line, and finish
    // appends 3.
    void addBreak(int64 offset, char c)
    {
        if (state != kInFirstLine) {
            if (offset != last + 1)
                starts.append(last + 1);
            else if ((state == kAfterCR && c == kLF) || (state == kAfterLF && c == kCR)) {
                state = kAfterPair;
                last = offset;
                return;
            } else
                starts.append(offset);
        }
        state = c == kCR ? kAfterCR : kAfterLF;
        last = offset;
    }
    // Text after the last break starts one more line; a final break adds none.
    void finish(int64 length)
    {
        // The first line is not reported here: the caller has to append offset 0 before feeding
        // breaks.
        if (state != kInFirstLine && last + 1 < length)
            starts.append(last + 1);
    }

private:
    enum State
    {
        kInFirstLine,
        kAfterCR,
        kAfterLF,
        kAfterPair
    };
    UTextStreamViewer::LineTable& starts;
    State state = kInFirstLine;
    int64 last = -1;
};

// Reads a stream byte by byte from a position through a small block, so
// that drawing and searching cost one stream read per block, not per byte.
class ByteReader
{
public:
    explicit ByteReader(FStream* source) : stream(source) {}

    // Lines that follow each other are read from the block already there.
    void moveTo(int64 position)
    {
        // Moving inside the block needs no seek, as the stream stays at the block's end, where the
        // next read goes on. An empty block never matches, so the first move and any move after
        // the end seek and clear the ended flag.
        if (position >= blockStart && position < blockStart + fill) {
            at = int32(position - blockStart);
            return;
        }
        stream->seek(position, FStreamer::kSeekSet);
        blockStart = position;
        fill = 0;
        at = 0;
        ended = false;
    }
    // The next byte, or -1 at the end of the stream or after a failed read.
    int next()
    {
        if (at == fill) {
            if (ended)
                return -1;
            blockStart += fill;
            const int64 got = stream->readRaw(block, sizeof(block));
            if (got <= 0) {
                fill = 0;
                at = 0;
                ended = true;
                return -1;
            }
            fill = int32(got);
            at = 0;
        }
        // Unsigned, so that a byte 0xFF comes back as 255 and is not taken for the -1 that marks
        // the end.
        return uint8(block[at++]);
    }

private:
    FStream* stream;
    char block[4096];
    int64 blockStart = 0;
    int32 fill = 0;
    int32 at = 0;
    bool ended = false;
};

// A text drawn token by token: a run of letters or a run of other printable
// characters, never both, ended by anything else. Tokens longer than the
// buffer are drawn in pieces.
class LineDrawer
{
public:
    LineDrawer(UDrawPort& port, const UFont& normal, const UFont* keywordFont, UKeywordList* keywords)
        : port(port), normal(normal), keywordFont(keywordFont), keywords(keywords)
    {
    }

    void add(char c, int32 charClass)
    {
        // One byte of the buffer is kept for the closing zero, so a run of 300 letters is drawn as
        // 255 and then 45, and each piece is looked up as a keyword by itself.
        if (length > 0 && (charClass != tokenClass || length == int32(sizeof(token)) - 1))
            flush();
        tokenClass = charClass;
        token[length++] = c;
    }
    void flush()
    {
        if (length == 0)
            return;
        token[length] = 0;
        // The keyword font doubles as the sign that there is a list: draw makes one only when
        // keywords is set, so the list is not touched without it.
        const bool keyword = keywordFont && tokenClass == kLetters && keywords->contains(token);
        const UFont& use = keyword ? *keywordFont : normal;
        // Fonts are compared by address, and current starts as null, so the first token sets its
        // font and later ones do so only on a change. The width below is then measured in the font
        // that was drawn.
        if (&use != current) {
            port.setFont(use);
            current = &use;
        }
        port.drawStringAt(token, UPoint(x, baseline));
        x += port.getStringWidth(token);
        length = 0;
    }

    static constexpr int32 kLetters = 1;
    static constexpr int32 kSigns = 2;

    int32 x = 0;
    int32 baseline = 0;

private:
    UDrawPort& port;
    const UFont& normal;
    const UFont* keywordFont;
    UKeywordList* keywords;
    const UFont* current = nullptr;
    char token[256] = {};
    int32 length = 0;
    int32 tokenClass = 0;
};

// Finds a byte pattern in a stream of bytes fed one at a time (Knuth, Morris
// and Pratt), so that a line of any length is searched without holding it.
class PatternMatcher
{
public:
    // The text is not copied and must outlive the matcher. fallback[i] is the length of the
    // longest proper prefix of the pattern that also ends at i: "abab" gives 0, 0, 1, 2.
    explicit PatternMatcher(const char* text) : pattern(text), length(std::strlen(text)), fallback(length + 1, 0)
    {
        size_t k = 0;
        for (size_t i = 1; i < length; ++i) {
            while (k > 0 && pattern[i] != pattern[k])
                k = fallback[k - 1];
            if (pattern[i] == pattern[k])
                ++k;
            fallback[i] = k;
        }
    }
    void reset() { matched = 0; }
    bool isEmpty() const { return length == 0; }
    // True once the pattern ends with this byte.
    bool feed(char c)
    {
        while (matched > 0 && pattern[matched] != c)
            matched = fallback[matched - 1];
        if (pattern[matched] == c)
            ++matched;
        if (matched == length) {
            // Falling back at once keeps matched below length, so the next byte is compared inside
            // the pattern.
            matched = fallback[matched - 1];
            return true;
        }
        return false;
    }

private:
    const char* pattern;
    size_t length;
    std::vector<size_t> fallback;
    size_t matched = 0;
};

// Holds next (one reference) in place of what held held; false when it is
// the same object.
template <typename Counted>
bool exchangeCounted(Counted*& held, Counted* next)
{
    if (next == held)
        return false;
    // The new object is referenced before the old one is released, in case the old one holds the
    // last reference to it.
    if (next)
        next->addRef();
    if (held)
        held->release();
    held = next;
    return true;
}

}  // namespace

std::vector<int64> UTextStreamViewer::LineTable::toVector() const
{
    std::vector<int64> offsets(static_cast<size_t>(count()));
    for (int32 line = 0; line < count(); ++line)
        offsets[size_t(line)] = (*this)[line];
    return offsets;
}

// Dropping the groups also frees their full offsets. The next append finds size 0 and opens a new
// group, which sets both pointers again.
void UTextStreamViewer::LineTable::clear()
{
    size = 0;
    groups.clear();
    openGroup = nullptr;
    distances = nullptr;
}

void UTextStreamViewer::LineTable::startGroup(int64 base)
{
    groups.emplace_back();
    openGroup = &groups.back();
    openGroup->base = base;
    const size_t chunk = size_t(size) >> kChunkShift;
    if ((size_t(size) & kChunkMask) == 0) {
        if (chunk == chunks.size())
            chunks.push_back(std::make_unique_for_overwrite<uint16[]>(kChunkLength));
        distances = chunks[chunk].get();
    }
}

// The first offset too far from the base converts the group: with base 1000 and a third line at
// 70000, the distance 69000 exceeds 65535, so two distances are turned back into offsets and 70000
// is stored third. Later lines of the group come here directly. append counts the line afterwards.
void UTextStreamViewer::LineTable::appendWide(int64 offset)
{
    const size_t at = size_t(size) & kGroupMask;
    if (!openGroup->wide) {
        openGroup->wide = std::make_unique_for_overwrite<int64[]>(kGroupLength);
        // A group never crosses chunks, as 32768 is a multiple of 256, so its distances lie side
        // by side from here.
        const uint16* const first = distances + (size_t(size) & kChunkMask) - at;
        for (size_t i = 0; i < at; ++i)
            openGroup->wide[i] = openGroup->base + int64(first[i]);
    }
    openGroup->wide[at] = offset;
}

UTextStreamViewer::UTextStreamViewer(const URect& frame, FStream* newStream)
    : UView(frame), font(3, 14, 0, 0, 1.0f)  // Courier 14
{
    // Without this a view made with a null stream would have no line at all, because setStream
    // returns early when nothing changes.
    lineStarts.append(0);
    setFocusable(true);
    setStream(newStream);
}

UTextStreamViewer::~UTextStreamViewer()
{
    if (keywords)
        keywords->release();
    if (stream)
        stream->release();
}

CmObject* UTextStreamViewer::clone() const
{
    // The copy takes its own reference to the same stream and indexes it again; the two views
    // share the stream's read position.
    auto* copy = new UTextStreamViewer(getFrame(), stream);
    copy->setFont(font);
    copy->setMargin(margin);
    copy->setKeywordList(keywords);
    return copy;
}

bool UTextStreamViewer::isShown()
{
    return isAttached() && isVisible();
}

void UTextStreamViewer::setStream(FStream* newStream)
{
    // Setting the stream already held does nothing, so it is not indexed again even if its content
    // has changed.
    if (!exchangeCounted(stream, newStream))
        return;
    if (stream)
        indexLines(stream, lineStarts);
    else {
        lineStarts.clear();
        lineStarts.append(0);
    }
    if (!isShown())
        return;
    updateSize();
    if (auto* scroller = static_cast<UScrollView*>(findScrollView())) {
        scroller->setHorizontalPosition(0);
        scroller->setVerticalPosition(0);
    }
    redrawVisible();
}

void UTextStreamViewer::setKeywordList(UKeywordList* list)
{
    if (exchangeCounted(keywords, list) && isShown())
        redrawVisible();
}

void UTextStreamViewer::setFont(const UFont& newFont)
{
    font = newFont;
    if (!isShown())
        return;
    // The line height comes from the font, so the frame's height has to be worked out again before
    // the redraw.
    updateSize();
    redrawVisible();
}

void UTextStreamViewer::setMargin(int32 spaces)
{
    margin = spaces;
    if (isShown())
        redrawVisible();
}

int32 UTextStreamViewer::getLineHeight() const
{
    // At least 1, because draw divides by it.
    return std::max(int32(1), font.getSize());
}

int64 UTextStreamViewer::getLineStart(int32 line) const
{
    if (line < 0 || line >= countLines())
        return -1;
    return lineStarts[line];
}

// Even a null or empty stream yields one line, at offset 0. The finder and base live across
// blocks, so a CR at the end of one block still pairs with an LF that opens the next.
void UTextStreamViewer::indexLines(FStream* source, LineTable& starts)
{
    starts.clear();
    starts.append(0);
    if (!source)
        return;
    source->seek(0, FStreamer::kSeekSet);
    std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(size_t(kIndexBlockSize));
    LineStartFinder finder(starts);
    int64 base = 0;
    for (;;) {
        const int64 got = source->readRaw(block.get(), kIndexBlockSize);
        if (got <= 0)
            break;
        const char* const begin = block.get();
        const char* const end = begin + got;
        const char* p = begin;
        // Breaks are found 64 bytes at a time and visited in order.
        for (; end - p >= 64; p += 64) {
            // The lowest set bit is taken and then cleared, which gives the finder its breaks in
            // ascending order, as it requires: mask 1010 in binary visits bit 1, then bit 3.
            for (uint64 mask = breaksIn64(p); mask != 0; mask &= mask - 1) {
                const int bit = __builtin_ctzll(mask);
                finder.addBreak(base + (p - begin) + bit, p[bit]);
            }
        }
        // The last bytes, fewer than 64, go one by one because breaksIn64 always reads a full 64.
        for (; p < end; ++p) {
            if (*p == kCR || *p == kLF)
                finder.addBreak(base + (p - begin), *p);
        }
        base += got;
    }
    finder.finish(base);
}

void UTextStreamViewer::placeFrame(const URect& rect)
{
    if (UView* parentView = getParent())
        parentView->placeSubView(this, rect, false);
    else
        setFrame(rect, false);
}

void UTextStreamViewer::updateSize()
{
    // A line's baseline lies at its lower edge, so the extra line leaves room for what hangs below
    // the last one. For 100 lines at size 14 this gives 101 * 14 = 1414.
    int32 height = (countLines() + 1) * getLineHeight();
    int32 width = kMinimumWidth;
    if (UView* parentView = getParent()) {
        height = std::max(height, parentView->getHeight());
        width = std::max(width, parentView->getWidth());
    }
    URect rect = getFrame();
    rect.bottom = rect.top + height;
    rect.right = std::max(rect.right, rect.left + width);
    placeFrame(rect);
}

void UTextStreamViewer::widenTo(int32 width)
{
    URect rect = getFrame();
    if (rect.left + width <= rect.right)
        return;
    rect.right = rect.left + width;
    placeFrame(rect);
}

bool UTextStreamViewer::attached(UView* newParent)
{
    updateSize();
    return UView::attached(newParent);
}

int32 UTextStreamViewer::notify(FMessage* message)
{
    // Other messages are answered with 0 here and do not reach the base class.
    if (!message || !message->is("UpdateSize"))
        return 0;
    if (isShown())
        updateSize();
    return 1;
}

bool UTextStreamViewer::onMouseDown(const UPoint&)
{
    return true;
}

void UTextStreamViewer::scrollToLine(int32 line)
{
    auto* scroller = static_cast<UScrollView*>(findScrollView());
    if (!scroller)
        return;
    scroller->setHorizontalPosition(0);
    scroller->setVerticalPosition(std::max(int32(0), line) * getLineHeight());
}

bool UTextStreamViewer::find(const char* pattern, int32 startLine)
{
    if (!stream || !pattern)
        return false;
    PatternMatcher matcher(pattern);
    ByteReader reader(stream);
    for (int32 line = std::max(int32(0), startLine); line < countLines(); ++line) {
        // An empty pattern matches the first line looked at, provided startLine is not past the
        // last line.
        if (matcher.isEmpty()) {
            scrollToLine(line);
            return true;
        }
        reader.moveTo(lineStarts[line]);
        // Each line starts afresh and its break is not fed to the matcher, so a match cannot span
        // two lines.
        matcher.reset();
        for (int c = reader.next(); c >= 0 && c != kCR && c != kLF; c = reader.next()) {
            if (matcher.feed(char(c))) {
                scrollToLine(line);
                return true;
            }
        }
    }
    return false;
}

bool UTextStreamViewer::draw(const URect& updateRect)
{
    UDrawPort port(this);
    if (UScheme* scheme = getScheme()) {
        port.setBrush(scheme->getBrush(UScheme::kWorkArea));
        port.fillRect(updateRect);
    }
    if (!stream)
        return true;

    port.setFont(font);
    std::unique_ptr<UFont> keywordFont;
    if (keywords) {
        keywordFont = std::make_unique<UFont>(font);
        keywordFont->setColor(keywords->getColor());
    }
    const int32 spaceWidth = port.getStringWidth(" ");
    // A tab is a fixed advance of four spaces from where the text stands, not a jump to the next
    // tab stop.
    const int32 tabAdvance = 4 * spaceWidth;
    const int32 x0 = margin * spaceWidth;
    const int32 lineHeight = getLineHeight();

    LineDrawer drawer(port, font, keywordFont.get(), keywords);
    ByteReader reader(stream);
    int32 widest = 0;
    bool streamEnded = false;
    for (int32 line = std::max(int32(0), updateRect.top / lineHeight - 1); line < countLines() && !streamEnded;
         ++line) {
        drawer.x = x0;
        drawer.baseline = (line + 1) * lineHeight;
        reader.moveTo(lineStarts[line]);
        for (;;) {
            const int c = reader.next();
            if (c >= 0 && std::isprint(c) && c != ' ') {
                drawer.add(char(c), std::isalpha(c) ? LineDrawer::kLetters : LineDrawer::kSigns);
                continue;
            }
            // The token has to be drawn before x moves on, since it is placed at x. Bytes that are
            // neither printable, space, tab nor break just end the token and take no width.
            drawer.flush();
            if (c < 0 || c == kCR || c == kLF) {
                // The end of the stream or a failed read stops the outer loop too, rather than
                // being met again on every further line.
                streamEnded = c < 0;
                break;
            }
            if (c == ' ')
                drawer.x += spaceWidth;
            else if (c == '\t')
                drawer.x += tabAdvance;
        }
        widest = std::max(widest, drawer.x);
        if (updateRect.bottom < drawer.baseline - 2 * lineHeight)
            break;
    }
    if (widest > getWidth())
        widenTo(widest);
    return true;
}
