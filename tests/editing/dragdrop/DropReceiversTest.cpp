// Views that take drops: the desktop opens the documents dropped on it, a
// text display that takes strings shows the one dropped on it.
#include <gtest/gtest.h>

#include "DragTestSupport.h"
#include "frame/UApplication.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/values/UStringValue.h"

namespace {

using Kind = tp::DragStep::Kind;

// Opens ".song" files and notes each.
class SongApplication : public UApplication
{
public:
    SongApplication() : UApplication(1, "Songs", false) {}
    bool isDocumentFile(FPath* path) override
    {
        // Both parts count: a name without an extension is refused, and the extension comes
        // without its dot, "song" for "a.song".
        FString extension;
        return path->getExtension(extension) && std::string(extension.text()) == "song";
    }
    bool openDocument(FPath* path, FPath*) override
    {
        opened.push_back(path->getName().text());
        return true;
    }
    std::vector<std::string> opened;
};

// The headless drag keeps its state outside the fixture, so it is reset before each test and again
// after it, while the windows still exist. The text filter is needed for plain text from a foreign
// drag to arrive as a string.
class DropReceiversTest : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        tp::HeadlessDrag::reset();
        ensureTextFilter();
    }
    void TearDown() override
    {
        tp::HeadlessDrag::reset();
        HandledWindowFixture::TearDown();
    }
};

TEST_F(DropReceiversTest, DocumentsDroppedOnTheDesktopOpen)
{
    auto* application = new SongApplication;
    controller->setApplication(application);
    UDragPack pack;
    for (const char* name : {"/tmp/a.song", "/tmp/notes.txt", "/tmp/b.song"})
    {
        auto* path = new FNPath(name, FPath::kFile);
        // Naming the base class calls its add directly, whatever UDragPack itself declares under
        // that name.
        pack.UDataPackage::add(path);
        // The package holds its own reference, so the path lives on until the drop.
        path->release();
    }
    EXPECT_TRUE(desktop->onDragEnter(UPoint(), &pack));
    EXPECT_TRUE(desktop->onDragOver(UPoint(), &pack));
    // The result is the number of documents opened: "notes.txt" is passed over, the two songs
    // count.
    EXPECT_EQ(desktop->onDrop(UPoint(), &pack), 2);
    EXPECT_EQ(application->opened, (std::vector<std::string>{"a.song", "b.song"}));

    UDragPack notes;
    auto* text = new FNPath("/tmp/notes.txt", FPath::kFile);
    notes.UDataPackage::add(text);
    text->release();
    // A package is taken when at least one item can be opened; the mixed one above was accepted,
    // this one with only a text file is not.
    EXPECT_FALSE(desktop->onDragOver(UPoint(), &notes));
    EXPECT_EQ(desktop->onDrop(UPoint(), &notes), 0);
}

TEST_F(DropReceiversTest, AStringDroppedOnATextDisplayBecomesItsText)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 200));
    auto* value = new UStringValue("before");
    auto* display = new UTextDisplay(URect(10, 10, 190, 30), UTextDisplay::kDropString, value, nullptr, -1);
    value->release();
    window->addSubView(display);
    UPoint p(20, 10);
    // Drag steps carry global points, so the display's own (20, 10) is converted first.
    display->localToGlobal(p);
    FString text;
    // The drag brings bare text and no object of the program, so this covers the conversion as
    // well as the drop. All three steps stay on one point inside the display.
    EXPECT_EQ(tp::HeadlessDrag::runForeign({{{tp::kFlavorText, "dropped"}}}, {step(Kind::Enter, window, p.h, p.v),
                                                                            step(Kind::Within, window, p.h, p.v),
                                                                            step(Kind::Drop, window, p.h, p.v)}),
              tp::noErr);
    display->getText(text);
    EXPECT_STREQ(text.text(), "dropped");

    // Without the style it takes nothing.
    auto* plain = new UTextDisplay(URect(10, 40, 190, 60), 0, nullptr, nullptr, -1);
    window->addSubView(plain);
    UDragPack pack;
    EXPECT_FALSE(plain->onDragEnter(UPoint(), &pack));
    EXPECT_EQ(plain->onDrop(UPoint(), &pack), 0);
}

}  // namespace
