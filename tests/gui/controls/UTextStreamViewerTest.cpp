// The text stream viewer: line starts of every kind of break, its size, the
// keywords, tabs and the margin drawn (checked at chosen pixels of a PNG
// snapshot), find, and drawing that reads only the lines it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CmTmpString.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UKeywordList.h"
#include "gui/controls/UTextStreamViewer.h"
#include "gui/layout/UScrollView.h"
#include "io/FMemoryStream.h"

using namespace controltest;

namespace {

// An owning memory stream holding the text, with the caller's reference.
FMemoryStream* streamOf(const std::string& text)
{
    auto* stream = new FMemoryStream;
    stream->writeRaw(text.data(), int64(text.size()));
    stream->seek(0, FStreamer::kSeekSet);
    return stream;
}

// A memory stream that counts the bytes handed out and can fail from an
// offset on.
class CountingStream : public FMemoryStream
{
public:
    int64 readRaw(void* buffer, int64 size) override
    {
        const int64 position = tell();
        if (failFrom >= 0 && position + size > failFrom) {
            if (position >= failFrom)
                return -1;
            size = failFrom - position;
        }
        const int64 got = FMemoryStream::readRaw(buffer, size);
        bytesRead += got > 0 ? got : 0;
        return got;
    }
    int64 bytesRead = 0;
    int64 failFrom = -1;
};

std::vector<int64> lineStartsOf(const std::string& text)
{
    FMemoryStream* stream = streamOf(text);
    UTextStreamViewer::LineTable starts;
    UTextStreamViewer::indexLines(stream, starts);
    stream->release();
    return starts.toVector();
}

}  // namespace

TEST(UTextStreamViewerLines, EveryBreakEndsOneLine)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<int64> starts;
    };
    const std::string longLine(size_t(UTextStreamViewer::kIndexBlockSize) - 1, 'x');
    const std::vector<Case> cases = {
        {"CR LF, LF, LF, a final CR", "a\r\nb\n\nc\r", {0, 3, 5, 6}},
        {"LF CR is one break", "a\n\rb", {0, 3}},
        {"CR CR gives an empty line", "a\r\rb", {0, 2, 3}},
        {"LF LF at the start", "\n\nz", {0, 1, 2}},
        {"CR LF CR LF", "a\r\n\r\nb", {0, 3, 5}},
        {"LF CR LF CR", "a\n\r\n\rb", {0, 3, 5}},
        {"CR LF LF", "a\r\n\nb", {0, 3, 4}},
        {"an empty stream", "", {0}},
        {"no break", "abcdefghijklmnopq", {0}},
        {"a final LF adds no line", "abc\n", {0}},
        {"breaks between long runs", "abcdefghijklmnop\nqrstuvwxyzabcdefghij\rk", {0, 17, 38}},
        {"a CR LF across the block boundary", longLine + "\r\nb", {0, UTextStreamViewer::kIndexBlockSize + 1}},
        {"a break on the last byte of a block", longLine + "\nb", {0, UTextStreamViewer::kIndexBlockSize}},
        {"a line longer than 65535 bytes between short ones", "a\n" + std::string(70000, 'y') + "\nb\nc",
         {0, 2, 70003, 70005}},
        {"a final line without a break after CR LF lines", "ab\r\ncd\r\nef", {0, 4, 8}},
        {"a CR LF across 64 bytes", std::string(63, 'x') + "\r\nb", {0, 65}},
        {"LF CR then CR across 64 bytes", std::string(63, 'x') + "\n\r\rb" + std::string(70, 'y'), {0, 65, 66}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineStartsOf(c.text), c.starts) << c.what;

    // More lines than one block of the table holds.
    std::vector<int64> many(70001);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = int64(i) * 2;
    std::string text;
    for (int i = 0; i < 70000; ++i)
        text += "a\n";
    EXPECT_EQ(lineStartsOf(text + "z"), many);
}

TEST(UTextStreamViewerLines, TheTableKeepsOffsetsBeyondFourGigabytes)
{
    // A block keeps 32-bit distances until one does not fit.
    UTextStreamViewer::LineTable table;
    const std::vector<int64> offsets = {0, 10, int64(1) << 33, (int64(1) << 33) + 5};
    for (int64 offset : offsets)
        table.append(offset);
    EXPECT_EQ(table.toVector(), offsets);
    // A group of lines keeps 16-bit distances until one does not fit; the
    // lines before it and after it stay right, and so do the next groups.
    UTextStreamViewer::LineTable spread;
    std::vector<int64> expected;
    for (int32 line = 0; line < 1000; ++line) {
        const int64 offset = int64(line) * 10 + (line >= 300 ? 70000 : 0) + (line >= 600 ? (int64(1) << 32) : 0);
        spread.append(offset);
        expected.push_back(offset);
    }
    EXPECT_EQ(spread.toVector(), expected);
    // Filled again past the memory it kept, with narrow groups where wide
    // ones were.
    spread.clear();
    expected.clear();
    for (int32 line = 0; line < 40000; ++line) {
        spread.append(int64(line) * 3);
        expected.push_back(int64(line) * 3);
    }
    EXPECT_EQ(spread.toVector(), expected);
    // Cleared and filled again, the block is narrow again.
    table.clear();
    table.append(7);
    table.append(9);
    EXPECT_EQ(table.toVector(), (std::vector<int64>{7, 9}));
}

TEST(UTextStreamViewerLines, AFailedReadEndsTheIndex)
{
    auto* stream = new CountingStream;
    const int64 block = UTextStreamViewer::kIndexBlockSize;
    const std::string text = std::string(size_t(block) - 10, 'a') + "\n" + std::string(size_t(block), 'b') + "\nc";
    stream->writeRaw(text.data(), int64(text.size()));
    stream->failFrom = block;
    UTextStreamViewer::LineTable starts;
    UTextStreamViewer::indexLines(stream, starts);
    EXPECT_EQ(starts.toVector(), (std::vector<int64>{0, block - 9}));
    stream->release();
}

TEST(UTextStreamViewerKeywords, ListsFindWordsWithoutCopying)
{
    const char* words[] = {"for", "while", nullptr};
    auto* list = new UKeywordList(words);
    EXPECT_EQ(list->countKeywords(), 2);
    EXPECT_TRUE(list->contains("for"));
    EXPECT_TRUE(list->contains("while"));
    EXPECT_FALSE(list->contains("fo"));
    EXPECT_FALSE(list->contains(""));
    EXPECT_FALSE(list->contains(nullptr));
    const char* emptyFirst[] = {"", "if", nullptr};
    list->addKeywords(emptyFirst);
    list->addKeywords(nullptr);
    EXPECT_EQ(list->countKeywords(), 2);
    EXPECT_EQ(list->getColor().getRGB() & 0xFFFFFF, 0x0000FFu);
    list->release();

    // The lookup key names its own class and leaves the caller's text alone.
    char text[] = "word";
    {
        CmTmpString key(text);
        EXPECT_TRUE(key.isA("CmTmpString"));
        EXPECT_TRUE(key.isKindOf("CmString"));
        EXPECT_EQ(key.text(), text);
    }
    EXPECT_STREQ(text, "word");
    char empty[] = "";
    {
        CmTmpString key(empty);
    }
    EXPECT_EQ(empty[0], 0);
}

class UTextStreamViewerTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(50, 50, 450, 350));
    }
    // The viewer in a scroll view filling the window.
    UTextStreamViewer* addScrolledViewer(FStream* stream)
    {
        auto* viewer = new UTextStreamViewer(URect(0, 0, 300, 200), stream);
        scroller = new UScrollView(URect(0, 0, 400, 300), 0x93, 0, viewer);
        window->addSubView(scroller);
        return viewer;
    }
    // Pixels of the window's rectangle whose colour passes the test.
    template <typename Test>
    int count(const URect& area, Test test)
    {
        std::vector<uint8> pixels;
        int32 width = 0;
        int32 height = 0;
        if (!tw::platform::copyWindowPixels(window->getWindowRef(), pixels, width, height))
            return -1;
        int found = 0;
        for (int32 v = std::max(area.top, int32(0)); v < std::min(area.bottom, height); ++v)
            for (int32 h = std::max(area.left, int32(0)); h < std::min(area.right, width); ++h) {
                const uint8* p = &pixels[(size_t(v) * size_t(width) + size_t(h)) * 4];
                found += test((uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3]) ? 1 : 0;
            }
        return found;
    }
    static bool isBlue(uint32 rgb) { return (rgb & 0xFF) > 0xC0 && ((rgb >> 16) & 0xFF) < 0x40; }
    static bool isDark(uint32 rgb) { return (rgb & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60; }

    DocWindow* window = nullptr;
    UScrollView* scroller = nullptr;
};

TEST_F(UTextStreamViewerTest, AnEmptyStreamHasOneLineAndTheMinimumSize)
{
    FMemoryStream* empty = streamOf("");
    auto* viewer = new UTextStreamViewer(URect(0, 0, 100, 10), empty);
    auto* holder = new UView(URect(0, 0, 120, 20));
    holder->addSubView(viewer);
    window->addSubView(holder);
    EXPECT_EQ(viewer->countLines(), 1);
    EXPECT_EQ(viewer->getWidth(), 2500);
    EXPECT_EQ(viewer->getHeight(), 2 * 14);

    // A larger parent gives its size; the frame never narrows.
    auto* large = new UView(URect(0, 0, 3000, 400));
    auto* inLarge = new UTextStreamViewer(URect(0, 0, 100, 10), empty);
    large->addSubView(inLarge);
    window->addSubView(large);
    EXPECT_EQ(inLarge->getWidth(), 3000);
    EXPECT_EQ(inLarge->getHeight(), 400);
    empty->release();
}

TEST_F(UTextStreamViewerTest, KeywordsTabsAndTheMarginAreDrawnInPlace)
{
    FMemoryStream* text = streamOf("for(x)\na\tb\n");
    auto* viewer = addScrolledViewer(text);
    const char* words[] = {"for", nullptr};
    auto* keywords = new UKeywordList(words);
    viewer->setKeywordList(keywords);
    keywords->release();
    render(window);
    writeWindowSnapshot(window, "text-stream-viewer-keywords");

    // Courier 14 of the fixed-metric engine: a character is 7 pixels wide, the
    // margin one space; the list box frame of the scroll view insets by 2.
    const int32 left = 2 + 7;
    const int32 top = 2;
    // "for" in blue, then "(", "x" and ")" in the normal colour.
    EXPECT_GT(count(URect(left, top, left + 21, top + 14), isBlue), 20) << "the keyword";
    EXPECT_EQ(count(URect(left + 21, top, left + 42, top + 14), isBlue), 0) << "after the keyword";
    EXPECT_GT(count(URect(left + 21, top, left + 42, top + 14), isDark), 20) << "the normal tokens";
    EXPECT_EQ(count(URect(0, top, left, top + 28), isDark), 0) << "the margin";
    // The second line: "a", a tab of four spaces, "b".
    const int32 second = top + 14;
    EXPECT_GT(count(URect(left, second, left + 7, second + 14), isDark), 5) << "a";
    EXPECT_EQ(count(URect(left + 7, second, left + 35, second + 14), isDark), 0) << "the tab";
    EXPECT_GT(count(URect(left + 35, second, left + 42, second + 14), isDark), 5) << "b";
    text->release();
}

TEST_F(UTextStreamViewerTest, FindScrollsToTheFirstLineHoldingThePattern)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += i == 3 ? "here is a needle\r\n" : "hay aaab hay\r\n";
    FMemoryStream* stream = streamOf(text);
    auto* viewer = addScrolledViewer(stream);
    render(window);

    EXPECT_FALSE(viewer->find("needle", 10));
    EXPECT_TRUE(viewer->find("needle", 0));
    EXPECT_EQ(scroller->getVerticalPosition(), 3 * 14);
    EXPECT_FALSE(viewer->find("Needle", 0)) << "case-sensitive";
    EXPECT_FALSE(viewer->find("hay\r\nhay", 0)) << "within one line";
    // A partial match that falls back ("aab" inside "aaab") still matches.
    EXPECT_TRUE(viewer->find("aab", 20));
    EXPECT_EQ(scroller->getVerticalPosition(), 20 * 14);

    auto* alone = new UTextStreamViewer(URect(0, 0, 10, 10), nullptr);
    EXPECT_FALSE(alone->find("a", 0));
    alone->release();
    stream->release();
}

TEST_F(UTextStreamViewerTest, DrawingReadsOnlyTheLinesItShows)
{
    auto* stream = new CountingStream;
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "line " + std::to_string(i) + " of a text too large to read for every redraw\n";
    stream->writeRaw(text.data(), int64(text.size()));
    auto* viewer = addScrolledViewer(stream);
    EXPECT_EQ(viewer->countLines(), 10000);
    EXPECT_EQ(viewer->getHeight(), 10001 * 14);

    stream->bytesRead = 0;
    render(window);
    // About 22 lines show, read from one or two blocks of 4096 bytes a pass.
    EXPECT_GT(stream->bytesRead, 0);
    EXPECT_LT(stream->bytesRead, 8 * 4096);

    viewer->scrollToLine(5000);
    EXPECT_EQ(scroller->getVerticalPosition(), 5000 * 14);
    stream->bytesRead = 0;
    render(window);
    EXPECT_LT(stream->bytesRead, 8 * 4096);

    // A new stream starts at the top again.
    FMemoryStream* other = streamOf("one\ntwo\n");
    viewer->setStream(other);
    EXPECT_EQ(viewer->countLines(), 2);
    EXPECT_EQ(scroller->getVerticalPosition(), 0);
    other->release();
    stream->release();
}

TEST_F(UTextStreamViewerTest, UpdateSizeIsHandledAndClicksAreConsumed)
{
    FMemoryStream* stream = streamOf("a\nb\nc\n");
    auto* viewer = addScrolledViewer(stream);
    FMessage updateSize("UpdateSize");
    EXPECT_EQ(viewer->notify(&updateSize), 1);
    FMessage other("Other");
    EXPECT_EQ(viewer->notify(&other), 0);
    EXPECT_TRUE(viewer->onMouseDown(UPoint(5, 5)));
    EXPECT_TRUE(viewer->isFocusable());
    stream->release();
}
