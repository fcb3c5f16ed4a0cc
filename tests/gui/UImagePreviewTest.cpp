/*
 * Checks the image preview, the image view inside it, bitmaps that have no image, and the dialog
 * for graphic settings. The helpers write a real PNG file and send the preview the message of a
 * file selector; the tests then look at the bitmap its image view holds. Reference counts are
 * followed along the way, because views and tests share bitmaps by counting. The dialog is driven
 * through value objects whose tag decides the answer.
 */
#include <gtest/gtest.h>

#include "core/FMessage.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/bitmaps/UIconBitmap.h"
#include "gui/bitmaps/UScaledImage.h"
#include "gui/bitmaps/USkinBitmap.h"
#include "gui/dialogs/UGraphicSettingsDialog.h"
#include "gui/graphics/UGraphicFileHandler.h"
#include "gui/graphics/UImagePreview.h"
#include "gui/graphics/UOffscreen.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UIntValue.h"
#include "io/FFileType.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"
#include "platform/IconThemeFolder.h"
#include "WindowTestSupport.h"

namespace {

// A PNG file of width × height opaque pixels of one colour.
void writePng(const std::string& file, int32 width, int32 height, uint8 red)
{
    UDIBitmap bitmap(FTypes::Point(width, height), 32);
    // UColor takes 16-bit channels, so a red of 0x80 is passed as 0x8000.
    bitmap.fill(UColor(red << 8, 0x1000, 0x2000));
    FNPath path(file.c_str(), FNPath::kFile);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(UGraphicFileHandler::saveBitmapToFile(&bitmap, &path, false, 0));
}

// The preview's notification for a selected file.
int32 select(UImagePreview& preview, const std::string& file, const char* type = "NewSelectedPath")
{
    auto* message = new FMessage("FileSelector");
    message->setStringAttr("Type", type);
    auto* path = new FNPath(file.c_str(), FNPath::kFile);
    message->setObjectAttr("SelectedPath", path, 1);
    // A result of 1 does not mean that a picture was loaded: a broken file and another message
    // type give 1 as well.
    const int32 result = preview.notify(message);
    message->release();
    return result;
}

}  // namespace

TEST(UImagePreviewTest, LayoutFollowsTheSchemeMargin)
{
    // A scheme of its own for the test: its margin is the default one.
    auto* scheme = new UGrayScheme;
    // The current scheme is shared by the whole process, so it is saved here and put back at the
    // end, after the preview made under the test's scheme has gone.
    UScheme* savedCurrent = UScheme::getCurrentScheme();
    UScheme::setCurrentScheme(scheme);
    auto* preview = new UImagePreview(URect(10, 20, 210, 170));
    const int32 margin = scheme->getMetric(UScheme::getMetricId("margin"));
    // With a margin of 0 the frame check below could not show that the image is inset.
    EXPECT_GT(margin, 0);
    UScaledImage* image = preview->getImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(preview->countSubViews(), 1);
    // The frame is relative to the preview, which is 200 by 150. A margin of 4, for example, would
    // give 8, 8, 192, 142.
    EXPECT_EQ(image->getFrame(), URect(2 * margin, 2 * margin, 200 - 2 * margin, 150 - 2 * margin));
    EXPECT_EQ(image->getSizeMode(), uint32(UView::kAttachAll));
    EXPECT_EQ(preview->getSizeMode(), uint32(UView::kAttachAll));
    EXPECT_EQ(image->getScaleFlags(), 256);
    EXPECT_EQ(image->getBitmap(), nullptr);
    preview->release();
    UScheme::setCurrentScheme(savedCurrent);
    scheme->release();
}

TEST(UImagePreviewTest, ShowsTheSelectedFileAndKeepsItOnFailure)
{
    FileTestFolder folder;
    writePng(folder.file("a.png"), 40, 30, 0x80);
    // This file exists but cannot be decoded, whereas missing.png below does not exist at all.
    folder.write("broken.png", "not an image");
    auto* preview = new UImagePreview(URect(0, 0, 200, 150));
    EXPECT_EQ(select(*preview, folder.file("a.png")), 1);
    UBitmap* shown = preview->getImage()->getBitmap();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isKindOf("UDIBitmap"));
    EXPECT_EQ(shown->getWidth(), 40);
    EXPECT_EQ(static_cast<UDIBitmap*>(shown)->getAlpha(), 255);
    EXPECT_EQ(shown->getRefCount(), 1);  // the image view's reference only

    // An unreadable file, another message type and a missing path change nothing.
    EXPECT_EQ(select(*preview, folder.file("broken.png")), 1);
    EXPECT_EQ(select(*preview, folder.file("missing.png")), 1);
    EXPECT_EQ(select(*preview, folder.file("a.png"), "NewFolder"), 1);
    // The same object is expected, not just an equal picture: a failed load leaves the old bitmap
    // in place.
    EXPECT_EQ(preview->getImage()->getBitmap(), shown);
    // A FileSelector message without any attributes still returns 1, while a message of another
    // name returns 0.
    auto* noType = new FMessage("FileSelector");
    EXPECT_EQ(preview->notify(noType), 1);
    noType->release();
    auto* other = new FMessage("Idle");
    EXPECT_EQ(preview->notify(other), 0);
    other->release();
    preview->release();
}

TEST(UImagePreviewTest, ImageViewsHoldAndDrawTheirBitmaps)
{
    auto* bitmap = new UDIBitmap(FTypes::Point(2, 2), 32);
    bitmap->fill(UColor(0xFF00, 0, 0));
    auto* image = new UScaledImage(URect(0, 0, 8, 8), bitmap, 0);
    // One reference is the test's and one the view's.
    EXPECT_EQ(bitmap->getRefCount(), 2);
    // Drawn scaled into an offscreen of the view's size: every pixel red.
    auto* target = new UDIBitmap(FTypes::Point(8, 8), 32);
    {
        UOffscreen offscreen(target);
        image->setDrawDevice(&offscreen);
        image->drawBackground(URect(0, 0, 8, 8));
        // The view is detached before the closing brace destroys the offscreen, so it keeps no
        // pointer to it.
        image->setDrawDevice(nullptr);
    }
    // The last pixel, row 7 and column 7, with bytes in the order A, R, G, B. A 2 by 2 source
    // drawn without scaling would not reach it.
    const uint8* corner = target->getBits() + 7 * target->getRowBytes() + 7 * 4;
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 255);
    EXPECT_EQ(corner[2], 0);
    // Clearing the bitmap gives back the view's reference, so the count falls from 2 to 1.
    image->setBitmap(nullptr);
    EXPECT_EQ(bitmap->getRefCount(), 1);
    image->release();
    target->release();
    bitmap->release();
}

TEST(UImagePreviewTest, IconAndSkinBitmapsWithoutAnImage)
{
    IconThemeFolder noThemes;  // a desktop without icon themes
    auto* icon = new UIconBitmap(FFileType::makeMacType("caut"));
    EXPECT_FALSE(icon->hasImage());
    // The type is kept even when no image was found for it.
    EXPECT_EQ(icon->getIconType(), FFileType::makeMacType("caut"));
    EXPECT_TRUE(icon->isKindOf("UDIBitmap"));
    icon->release();
    auto* skin = new USkinBitmap("knob");
    EXPECT_STREQ(skin->getName().text(), "knob");
    EXPECT_FALSE(skin->hasImage());
    skin->release();
}

class GraphicSettingsDialogTest : public WindowFixture
{
};

TEST_F(GraphicSettingsDialogTest, OkAcceptsAndMinusOneDeclines)
{
    for (int32 tag : {1, -1})
    {
        SCOPED_TRACE(tag);
        auto* dialog = new UGraphicSettingsDialog(URect(0, 0, 200, 100), 0, "Image Options");
        EXPECT_TRUE(dialog->isKindOf("UModalDialog"));
        EXPECT_TRUE(dialog->isKindOf("UGraphicSettingsDialog"));
        auto* other = new UIntValue;
        auto* answer = new UIntValue;
        // Tag 5 is neither of the two answers, so this value must leave the dialog undecided.
        other->setController(dialog, 5);
        answer->setController(dialog, tag);
        dialog->update(other, 1);   // another tag: nothing
        dialog->update(dialog, 1);  // not a value: nothing
        EXPECT_FALSE(dialog->isAccepted());
        dialog->update(answer, 1);
        // For -1 the flag stays false as it was before, so that round shows only that declining
        // does not accept.
        EXPECT_EQ(dialog->isAccepted(), tag == 1);
        other->release();
        answer->release();
        dialog->release();
    }
}
