/*
 * Checks a text view through what it draws, what it hears and what it sends. A subclass counts
 * draw calls, so tests can tell a needed redraw from a wasted one, and a pixel scan finds where
 * the text landed without knowing the font. Text reaches the view from its value, from setName or
 * from a modal dialog, whose loop runs inside onMouseDown and is therefore operated by a script
 * set up beforehand. Views stay in the fixture's window for the rest of a test, so anything local
 * they point to has to be detached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/FInitializer.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UContextMenu.h"
#include "gui/controls/UTextEditorDialog.h"
#include "gui/controls/UTextView.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UKeyCode.h"
#include "platform/window/Clipboard.h"

using namespace controltest;

namespace {

// A text view that counts its drawings.
class CountingTextView : public UTextView
{
public:
    using UTextView::UTextView;
    bool draw(const URect& rect) override
    {
        ++draws;
        return UTextView::draw(rect);
    }
    // Tests set this to 0 after a first render, so that the initial drawing does not count.
    int draws = 0;
};

}  // namespace

class UTextViewTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 600, 300));
    }
    // A value passed in still belongs to the caller, who releases its own reference; the view
    // takes another.
    CountingTextView* add(const char* text, int32 style, UValue* value = nullptr,
                          const URect& frame = URect(10, 10, 210, 110))
    {
        auto* view = new CountingTextView(frame, text, style, value);
        window->addSubView(view);
        return view;
    }
    // The box of the pixels in the window's rectangle that differ from the
    // background (the rectangle's top-left pixel); empty when none does.
    URect inkBox(const URect& area)
    {
        // Rendering comes first, because the pixels are copied from what the window last drew.
        render(window);
        std::vector<uint8> pixels;
        int32 width = 0;
        int32 height = 0;
        if (!tp::copyWindowPixels(window->getWindowRef(), pixels, width, height))
            return URect();
        auto at = [&](int32 h, int32 v) {
            // Rows follow each other without padding, four bytes to a pixel, so pixel (h, v)
            // starts at (v * width + h) * 4.
            const uint8* p = &pixels[(size_t(v) * size_t(width) + size_t(h)) * 4];
            return (uint32(p[0]) << 24) | (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
        };
        const uint32 back = at(area.left, area.top);
        // The box starts inside out, so the first differing pixel sets all four sides. For an area
        // of 10, 10, 120, 110 it starts as 120, 110, 10, 10; if nothing differs it stays that way,
        // and left < right fails.
        URect box(area.right, area.bottom, area.left, area.top);
        for (int32 v = area.top; v < std::min(area.bottom, height); ++v)
            for (int32 h = area.left; h < std::min(area.right, width); ++h)
                if (at(h, v) != back) {
                    box.left = std::min(box.left, h);
                    box.top = std::min(box.top, v);
                    // Right and bottom are exclusive, hence the + 1: a single pixel at h = 40
                    // gives left 40 and right 41.
                    box.right = std::max(box.right, h + 1);
                    box.bottom = std::max(box.bottom, v + 1);
                }
        return box;
    }
    DocWindow* window = nullptr;
};

TEST_F(UTextViewTest, ItFollowsItsValueAndRedrawsOnlyForANewText)
{
    auto* value = new UStringValue("first");
    CountingTextView* view = add(nullptr, 1, value);
    EXPECT_STREQ(view->getName().text(), "first") << "the value's text at once";
    // One reference is the test's and one the view's.
    EXPECT_EQ(value->getRefCount(), 2);
    render(window);
    view->draws = 0;
    value->setText("first");
    // The notice is sent explicitly, so the view does hear of a change and has to find out by
    // comparing that the text is the same.
    value->changed(1);
    deliver();
    EXPECT_EQ(view->draws, 0) << "the same text";
    value->setText("second");
    deliver();
    EXPECT_STREQ(view->getName().text(), "second");
    EXPECT_EQ(view->draws, 1) << "drawn at once";
    auto* copy = static_cast<UTextView*>(view->clone());
    EXPECT_EQ(value->getRefCount(), 3) << "the clone holds its own reference";
    copy->release();
    EXPECT_EQ(value->getRefCount(), 2);
    value->release();
}

TEST_F(UTextViewTest, TheStylePlacesTheText)
{
    struct Case
    {
        const char* what;
        int32 style;
        std::function<bool(const URect& ink, const URect& area)> holds;
    };
    // The low bits choose left (1) or right (2), and 0x10 or 0x20 adds top or bottom; without
    // either the line is centred vertically. Centred in 100 pixels, one line leaves more than 30
    // free above and below.
    const Case cases[] = {
        {"left, centred vertically", 1,
         [](const URect& ink, const URect& area) {
             return ink.left < area.left + 10 && ink.top > area.top + 30 && ink.bottom < area.bottom - 30;
         }},
        {"top", 0x11, [](const URect& ink, const URect& area) { return ink.top < area.top + 15; }},
        {"bottom", 0x21, [](const URect& ink, const URect& area) { return ink.bottom > area.bottom - 10; }},
        {"right", 0x02, [](const URect& ink, const URect& area) { return ink.right > area.right - 10; }},
    };
    int32 left = 10;
    for (const Case& c : cases) {
        // Each view 100 high and 110 wide, side by side; one line of text.
        const URect area(left, 10, left + 110, 110);
        add("Text", c.style, nullptr, area);
        const URect ink = inkBox(area);
        ASSERT_LT(ink.left, ink.right) << c.what;
        EXPECT_TRUE(c.holds(ink, area)) << c.what;
        // A width of 110 and a gap of 10 put the views at 10, 130, 250 and 370. The last ends at
        // 480, inside the window's 500, and no view's ink falls into another's area.
        left += 120;
    }
}

TEST_F(UTextViewTest, TheShortenedStyleCutsTheMiddle)
{
    const URect area(10, 10, 70, 40);
    // 0x2001 is the left style plus the shortening bit. Thirty characters have to fit into 60
    // pixels, which forces a cut.
    CountingTextView* view = add("abcdefghijklmnopqrstuvwxyz0123", 0x2001, nullptr, area);
    const URect cut = inkBox(area);
    EXPECT_LT(cut.right, area.right) << "the whole shortened line fits";
    EXPECT_STREQ(view->getName().text(), "abcdefghijklmnopqrstuvwxyz0123") << "only what is drawn is cut";
    view->setName("abcdef");
    const URect shortText = inkBox(area);
    EXPECT_LE(shortText.right, area.right);
}

TEST_F(UTextViewTest, ANarrowerWidthRedrawsAText)
{
    CountingTextView* view = add("words", 1);
    render(window);
    view->draws = 0;
    // The width goes from 200 to 100, and the view draws within setFrame itself, as no render call
    // follows. The next call halves the height only and leaves the count at 1.
    view->setFrame(URect(10, 10, 110, 110), false);
    EXPECT_EQ(view->draws, 1);
    view->setFrame(URect(10, 10, 110, 60), false);
    EXPECT_EQ(view->draws, 1) << "the height alone does not redraw";
}

TEST_F(UTextViewTest, OnlyAnEditableViewOffersCopy)
{
    runInitializers();  // the text filter through which the clipboard takes a string
    for (const int32 style : {1, 1 | UTextView::kEditable}) {
        CountingTextView* view = add("copied text", style);
        auto* menu = new UContextMenu("", nullptr);
        auto* message = new FMessage("ContextMenu");
        message->setObjectAttr("ContextMenu", menu, 0);
        const bool editable = style & UTextView::kEditable;
        // The view answers 2 when it has added its item to the menu, and 0 when it leaves the menu
        // as it was.
        EXPECT_EQ(view->notify(message), editable ? 2 : 0);
        EXPECT_EQ(menu->countItems(), editable ? 1 : 0);
        message->release();
        menu->release();
        auto* select = new FMessage("MenuSelect");
        // Tag 1 selects the copy command. The message is sent to both views, but the one without
        // the editable style answers 0 and copies nothing.
        select->setIntAttr("Tag", 1);
        EXPECT_EQ(view->notify(select), editable ? 1 : 0);
        select->release();
    }
    std::string copied;
    ASSERT_TRUE(tw::platform::clipboardGet(tw::platform::kClipboardText, copied));
    EXPECT_EQ(copied, "copied text");
}

TEST_F(UTextViewTest, TheEditDialogChangesTheTextOnlyWhenConfirmed)
{
    struct Case
    {
        const char* what;
        int32 tag;
        const char* text;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"OK takes the edited text", UTextEditorDialog::kOkTag, "oldnew", {"Text Edit"}},
        {"Cancel keeps the old text", UTextEditorDialog::kCancelTag, "old", {}},
    };
    for (const Case& c : cases) {
        CountingTextView* view = add("old", 1 | UTextView::kEditable);
        Owner listener;
        view->setEditListener(&listener);
        Script script;
        std::string shown;
        // The script has to be ready before the click, because onMouseDown returns only after the
        // dialog has closed. The lambda captures locals by reference, which is sound as they
        // outlive that call.
        script.at(0.1, [&] {
            auto* dialog = static_cast<UTextEditorDialog*>(desktop->getModalPlane()->getFirstSubView());
            // A failed assertion here leaves the lambda, not the test, and the dialog stays open.
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->isKindOf("UTextEditorDialog"));
            shown = dialog->getText();
            // The letters land behind the existing text, so "old" becomes "oldnew"; the caret
            // starts at the end with nothing selected.
            for (const char letter : std::string("new"))
                controller->dispatchKeyDown(UKeyCode(letter, 0, 0));
            UModalDialog::pressControl(dialog->findControlWithTag(c.tag));
        });
        Watchdog watchdog(*controller, nullptr, 5000);
        EXPECT_TRUE(view->onMouseDown(UPoint(5, 5)));
        EXPECT_EQ(shown, "old") << c.what;
        EXPECT_STREQ(view->getName().text(), c.text) << c.what;
        EXPECT_EQ(listener.log, c.heard) << c.what;
        // The listener dies with this pass of the loop while the view stays in the window, so the
        // view must let go of it first.
        view->setEditListener(nullptr);
    }
}

TEST_F(UTextViewTest, WithoutTheEditableStyleAClickEditsNothing)
{
    CountingTextView* view = add("old", 1);
    EXPECT_FALSE(view->onMouseDown(UPoint(5, 5)));
    EXPECT_EQ(desktop->getModalPlane()->getFirstSubView(), nullptr);
}
