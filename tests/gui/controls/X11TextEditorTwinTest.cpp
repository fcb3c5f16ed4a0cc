// The text editor, its find panel and the stream viewer on an Xvfb server of
// the test's own beside their headless twins: the same window built the same
// way on the headless window system. For each case the server's pixels equal
// the twin's (within 2 a channel), both are written as PNG snapshots, and
// chosen pixels (text ink, the selection, a scroll bar) are checked on both.
#include <filesystem>
#include <string>
#include <vector>

#include "core/FMessenger.h"
#include "gui/controls/UKeywordList.h"
#include "gui/controls/UTextEditorBuffer.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/controls/UTextFindConroller.h"
#include "gui/controls/UTextStreamViewer.h"
#include "gui/layout/UScrollView.h"
#include "io/FMemoryStream.h"

#include "gui/RunningApplicationTestSupport.h"
#include "gui/X11TestSupport.h"

namespace tp = tw::platform;

namespace {

// A shown document window of 240 x 160, in the platform's look, for a case
// to fill; `shown` is the window whose pixels are compared (the document
// window unless the case opens another). What the case made goes with the
// scene.
class TextScene : public RunningApplication
{
public:
    TextScene() : RunningApplication(URect(60, 80, 300, 240), "text", true)
    {
        // Shown first: an editor's text engine comes with its attachment.
        window->show();
        shown = window;
    }
    ~TextScene()
    {
        if (shown != window)
        {
            UWindow::postClose(shown);
            FMessenger::instance()->processMessages();
        }
        for (CmObject* object : made)
            object->release();
    }
    TextScene(const TextScene&) = delete;
    TextScene& operator=(const TextScene&) = delete;

    template <typename T>
    T* keep(T* object)
    {
        made.push_back(object);
        return object;
    }
    // An editor on a buffer of its own holding `text`, in the window.
    UTextEditorView* addEditor(const char* text, int32 style, const URect& frame = URect(10, 10, 230, 150))
    {
        auto* buffer = keep(new UTextEditorBuffer);
        buffer->setText(text);
        auto* editor = new UTextEditorView(frame, buffer, style);
        window->addSubView(editor);
        return editor;
    }

    UWindow* shown = nullptr;

private:
    std::vector<CmObject*> made;
};

struct PixelRow
{
    const char* what;
    int32 h;
    int32 v;
    uint32 rgb;
};

struct TwinCase
{
    const char* name;
    void (*build)(TextScene&);
    std::vector<PixelRow> pixels;
};

// The headless twin: built and drawn twice, as A, R, G, B bytes.
std::vector<uint8> headlessTwin(const TwinCase& c, int32& width, int32& height)
{
    std::vector<uint8> pixels;
    tw::test::onHeadlessWindowSystem([&] {
        TextScene scene;
        c.build(scene);
        pixels = tw::test::drawnPixels(scene.shown, width, height, 2);
    });
    return pixels;
}

}  // namespace

class X11TextEditorTwin : public tw::test::XvfbClientSuite
{
protected:
    // What the server sent handled, then the keyboard focus on the window
    // and what that brought handled; the window's id.
    Window focus(TextScene& scene, UWindow* window)
    {
        tw::test::runX11Loop(client, scene.glue);
        const Window id = tp::X11Windowing::windowId(window->getWindowRef());
        if (id != 0)
        {
            XSetInputFocus(client, id, RevertToParent, CurrentTime);
            tw::test::runX11Loop(client, scene.glue);
        }
        return id;
    }
};

TEST_F(X11TextEditorTwin, EachWindowLooksLikeItsHeadlessTwin)
{
    tw::test::TextEngineScope fixed{tp::TextEngineKind::FixedMetric};
    const TwinCase cases[] = {
        {"border",
         [](TextScene& scene) { scene.addEditor("MMMM\rMM", UTextEditorView::kBorder); },
         {{"the black border's corner", 10, 10, 0x000000},
          {"the border's left side", 10, 60, 0x000000},
          {"inside the border", 12, 60, 0xFFFFFF},
          {"the first glyph's ink", 16, 16, 0x000000}}},
        {"wrap",
         [](TextScene& scene) {
             scene.addEditor("MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM", UTextEditorView::kWordWrap);
         },
         {{"the first line's ink", 14, 16, 0x000000},
          {"the first line ends before the bar", 206, 16, 0xFFFFFF},
          {"the wrapped second line's ink", 14, 28, 0x000000},
          {"no horizontal bar", 100, 140, 0xFFFFFF},
          {"the vertical bar, always there", 219, 80, 0xB4B4B4}}},
        {"bars",
         [](TextScene& scene) {
             scene.addEditor(std::string(60, 'M').c_str(), UTextEditorView::kNormalScrollBars);
         },
         {{"the text's ink", 14, 16, 0x000000},
          {"the wide vertical bar's edge", 215, 80, 0xB4B4B4},
          {"the wide vertical bar's track", 217, 80, 0xEBEBEB},
          {"the wide horizontal bar's thumb", 100, 138, 0x8C8C8C}}},
        {"small-bars",
         [](TextScene& scene) { scene.addEditor(std::string(60, 'M').c_str(), 0); },
         {{"the text's ink", 14, 16, 0x000000},
          {"text where a wide bar would be", 215, 80, 0xFFFFFF},
          {"the narrow vertical bar's edge", 219, 80, 0xB4B4B4},
          {"above the narrow horizontal bar", 100, 138, 0xFFFFFF},
          {"the narrow horizontal bar's thumb", 100, 143, 0x8C8C8C}}},
        {"selection",
         [](TextScene& scene) { scene.addEditor("MMMM\rMMMM", 0)->setSelection(1, 7); },
         {{"the text's ink", 14, 16, 0x000000},
          {"the selected line break: the rest of the line", 40, 22, 0xB5D5FF},
          {"the selection on the second line", 13, 35, 0xB5D5FF},
          {"after the selection", 40, 34, 0xFFFFFF}}},
        {"find-panel",
         [](TextScene& scene) {
             auto* editor = scene.addEditor("find me", 0);
             auto* finder = scene.keep(new UTextFindConroller(editor->getBuffer(), "TwinTest.Find"));
             scene.shown = UTextFindConroller::openFindDialog(finder, scene.window, nullptr);
         },
         {{"the search field's frame", 13, 11, 0x707070},
          {"the search field's face", 13, 18, 0xFFFFFF},
          {"the caret of the focused search field", 15, 18, 0x000000},
          {"Find Next's face", 236, 18, 0xFAFAFA},
          {"Find Next's title", 242, 18, 0x000000}}},
        {"stream-keywords",
         [](TextScene& scene) {
             auto* stream = scene.keep(new FMemoryStream);
             const std::string text = "for(x)\na\tb\n";
             stream->writeRaw(text.data(), int64(text.size()));
             stream->seek(0, FStreamer::kSeekSet);
             auto* viewer = new UTextStreamViewer(URect(0, 0, 200, 120), stream);
             const char* words[] = {"for", nullptr};
             auto* keywords = new UKeywordList(words);
             viewer->setKeywordList(keywords);
             keywords->release();
             scene.window->addSubView(new UScrollView(URect(0, 0, 240, 160), 0x93, 0, viewer));
         },
         {{"the margin", 4, 8, 0xFFFFFF},
          {"the keyword in blue", 10, 8, 0x0000FF},
          {"a normal token after it", 32, 8, 0x000000},
          {"the second line's first glyph", 10, 24, 0x000000},
          {"the tab", 20, 24, 0xFFFFFF},
          {"the glyph after the tab", 46, 24, 0x000000}}},
    };
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    for (const TwinCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        int32 width = 0;
        int32 height = 0;
        std::vector<uint8> twin = headlessTwin(c, width, height);
        ASSERT_FALSE(twin.empty());

        // The document window active before the case opens anything in it, as
        // headless, where showing activates at once; the keyboard focus then
        // on the window looked at, as a window manager gives it to the newest.
        TextScene scene;
        focus(scene, scene.window);
        c.build(scene);
        ASSERT_NE(scene.shown, nullptr);
        const Window id = focus(scene, scene.shown);
        ASSERT_NE(id, 0u);
        tp::X11Windowing::present();
        scene.runLoop();
        std::vector<uint8> onScreen;
        const int32 worst = tw::test::compareWithTwin(client, id, twin, width, height, onScreen);
        ASSERT_GE(worst, 0) << "the server has the window's image";
        const std::string base = std::string("x11-text-") + c.name;
        EXPECT_TRUE(tw::test::writePng(twin, width, height, (folder / (base + "-headless.png")).string()));
        EXPECT_TRUE(tw::test::writePng(onScreen, width, height, (folder / (base + "-xvfb.png")).string()));
        EXPECT_LE(worst, 2);
        for (const PixelRow& row : c.pixels)
        {
            EXPECT_EQ(tw::test::rgbAt(onScreen, width, row.h, row.v), row.rgb) << row.what << " on the server";
            EXPECT_EQ(tw::test::rgbAt(twin, width, row.h, row.v), row.rgb) << row.what << " headless";
        }
    }
}
