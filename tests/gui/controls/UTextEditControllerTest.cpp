// The text stream viewer's window controller: its view, opening and saving
// through the file selector (scripted), the window title, and saves that
// fail or go over the viewed file losing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PathTestSupport.h"
#include "core/FMessage.h"
#include "gui/controls/UTextEditController.h"
#include "gui/controls/UTextStreamViewer.h"
#include "gui/layout/UScrollView.h"
#include "io/FMemoryStream.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "skin/FViewNode.h"

namespace {

// Reads in binary mode, so "\r\n" in the expected text is compared byte for byte. A file that is
// missing or cannot be opened gives an empty string, not an error.
std::string contentOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A memory stream whose reads fail from an offset on.
class FailingStream : public FMemoryStream
{
public:
    // Shortens a read that would cross `failFrom` and returns -1 once the position has reached it.
    // With `failFrom` 3000, a 4096-byte read at 0 yields 3000 bytes and the next one fails, so the
    // caller already holds part of the data.
    int64 readRaw(void* buffer, int64 size) override
    {
        const int64 position = tell();
        if (position >= failFrom)
            return -1;
        return FMemoryStream::readRaw(buffer, std::min(size, failFrom - position));
    }
    int64 failFrom = 0;
};

}  // namespace

class UTextEditControllerTest : public PathFixture
{
protected:
    void SetUp() override
    {
        PathFixture::SetUp();
        // Mixes a lone "\n" with "\r\n", so that line starts and copies are tested with both
        // endings.
        std::ofstream(root / "notes.txt", std::ios::binary) << "first\nsecond\r\nthird";
        window = makeWindow(URect(50, 50, 450, 350));
        window->setName("Viewer");
    }
    // A controller of the window, its view built into it.
    UTextEditController* makeController(FStream* stream)
    {
        auto* controller = new UTextEditController(stream);
        window->setController(controller);
        FViewNode node("editView", URect(0, 0, 400, 300));
        UView* view = controller->createView(&node, nullptr);
        if (view)
            window->addSubView(view);
        return controller;
    }
    // The window lets go of the controller first, then the test drops the reference it got from
    // `new`.
    void finish(UTextEditController* controller)
    {
        window->setController(nullptr);
        controller->release();
    }
    const char* title() { return window->getName().text(); }
    void press(UTextEditController* controller, const char* name)
    {
        UValue* button = controller->findValue(name);
        // ASSERT_NE leaves only this helper, so after an unknown name the calling test goes on.
        ASSERT_NE(button, nullptr);
        button->edit(1);
        // Puts the button back to 0, so that the next press is a change to 1 again.
        button->setValue(0);
    }

    DocWindow* window = nullptr;
};

TEST_F(UTextEditControllerTest, OnlyTheEditViewIsBuiltInAScrollView)
{
    auto* controller = makeController(nullptr);
    ASSERT_NE(controller->getViewer(), nullptr);
    auto* scroller = static_cast<UScrollView*>(controller->getViewer()->findScrollView());
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->getStyle(), 0x93u);
    EXPECT_EQ(scroller->getFrame(), URect(0, 0, 400, 300));
    FViewNode other("otherView", URect(0, 0, 10, 10));
    EXPECT_EQ(controller->createView(&other, nullptr), nullptr);
    EXPECT_EQ(controller->getFileTypes().getCount(), 1);
    EXPECT_STREQ(UTextEditController::getTextFileType().getName().text(), "Text File");

    // No file has been chosen, so "Before Open" is answered with 1 and titles the window
    // "Untitled"; a message the controller does not handle gets 0.
    FMessage beforeOpen("Before Open");
    EXPECT_EQ(controller->notify(&beforeOpen), 1);
    EXPECT_STREQ(title(), "Untitled");
    FMessage other2("Other");
    EXPECT_EQ(controller->notify(&other2), 0);
    finish(controller);
}

TEST_F(UTextEditControllerTest, OpenFileShowsTheChosenFileAndTitlesTheWindow)
{
    auto* controller = makeController(nullptr);
    UFileSelector::scriptCancel();
    press(controller, "openFile");
    EXPECT_EQ(UFileSelector::getLastMode(), UFileSelector::kOpen);
    EXPECT_STREQ(UFileSelector::getLastTitle().text(), "Open File");
    EXPECT_EQ(controller->getStream(), nullptr) << "cancelled";
    EXPECT_STREQ(title(), "Viewer");

    UFileSelector::scriptAnswer({at("notes.txt").c_str()});
    press(controller, "openFile");
    ASSERT_NE(controller->getStream(), nullptr);
    EXPECT_EQ(controller->getViewer()->getStream(), controller->getStream());
    // "first\n" is 6 bytes and "second\r\n" is 8, so lines start at 0, 6 and 14; the "\r\n" counts
    // as one break.
    EXPECT_EQ(controller->getViewer()->getLineStarts().toVector(), (std::vector<int64>{0, 6, 14}));
    EXPECT_STREQ(title(), "notes.txt");

    // A file that cannot be opened changes nothing.
    FStream* shown = controller->getStream();
    UFileSelector::scriptAnswer({at("missing.txt").c_str()});
    press(controller, "openFile");
    EXPECT_EQ(controller->getStream(), shown);
    finish(controller);
}

TEST_F(UTextEditControllerTest, SaveFileCopiesTheWholeStreamAndTitlesTheCopy)
{
    auto* controller = makeController(nullptr);
    UFileSelector::scriptAnswer({at("notes.txt").c_str()});
    press(controller, "openFile");

    UFileSelector::scriptCancel();
    press(controller, "saveFile");
    EXPECT_EQ(UFileSelector::getLastMode(), UFileSelector::kSave);
    EXPECT_STREQ(UFileSelector::getLastTitle().text(), "Save File");
    EXPECT_STREQ(title(), "notes.txt");

    UFileSelector::scriptAnswer({at("copy.txt").c_str()});
    press(controller, "saveFile");
    EXPECT_EQ(contentOf(root / "copy.txt"), "first\nsecond\r\nthird");
    EXPECT_STREQ(title(), "copy.txt");

    // Saved over the file it shows: the file stays whole and still reads.
    UFileSelector::scriptAnswer({at("notes.txt").c_str()});
    // Source and target are now one file: emptying the target before the copy is complete would
    // destroy the text being read.
    press(controller, "saveFile");
    EXPECT_EQ(contentOf(root / "notes.txt"), "first\nsecond\r\nthird");
    // Finding the last word shows that the viewer's stream still reads to the end after the save.
    EXPECT_TRUE(controller->getViewer()->find("third", 0));
    finish(controller);
}

TEST_F(UTextEditControllerTest, AFailedSaveKeepsTheFileThereAndTheTitle)
{
    auto* failing = new FailingStream;
    const std::string text(5000, 'x');
    failing->writeRaw(text.data(), int64(text.size()));
    failing->failFrom = 3000;
    auto* controller = makeController(failing);
    // The controller holds its own reference, so the stream outlives this release and `failing`
    // may still be changed below, until `finish`.
    failing->release();

    UFileSelector::scriptAnswer({at("notes.txt").c_str()});
    press(controller, "saveFile");
    EXPECT_EQ(contentOf(root / "notes.txt"), "first\nsecond\r\nthird");
    EXPECT_STREQ(title(), "Viewer");
    // Nothing is left beside it.
    int entries = 0;
    // Counts regular files only, so the folder "existing" is left out; a leftover partial copy
    // would make the count 3.
    for (const auto& entry : std::filesystem::directory_iterator(root))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 2);  // file.txt and notes.txt

    // A folder that cannot be written: no file, no title.
    failing->failFrom = 1 << 20;
    // `failFrom` is now 1048576, far beyond the 5000 bytes, so reads succeed and the read-only
    // folder is the one remaining cause of failure.
    std::filesystem::permissions(root / "existing", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
    UFileSelector::scriptAnswer({(root / "existing" / "out.txt").string().c_str()});
    press(controller, "saveFile");
    // Gives the rights back, so that the folder can be written to and removed again after the
    // test.
    std::filesystem::permissions(root / "existing", std::filesystem::perms::owner_all);
    // Root may write despite the permission bits, so the result is checked for other users only.
    if (::geteuid() != 0) {
        EXPECT_FALSE(std::filesystem::exists(root / "existing" / "out.txt"));
        EXPECT_STREQ(title(), "Viewer");
    }
    finish(controller);
}
