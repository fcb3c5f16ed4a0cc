/*
 * Covers the bitmaps that get their picture from somewhere else: numbered files in a bundle, the
 * current skin, a rectangle of another bitmap, an animation or the desktop's icon theme. Sizes and
 * object identity are asked directly; drawing is judged by reading single pixels back from a small
 * device. A grey device shows which pixels were left alone, and a clear one shows transparency.
 * The skin tests depend on a global wizard, so it matters whether a SkinWithKnob exists when a
 * skin bitmap is made. The icon tests write their own theme and select it before making an icon,
 * so they do not depend on the desktop's settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/bitmaps/BitmapTestSupport.h"
#include "gui/bitmaps/UAnimation.h"
#include "gui/bitmaps/UBitmapCollection.h"
#include "gui/bitmaps/UBitmapResource.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "gui/bitmaps/UIconBitmap.h"
#include "gui/bitmaps/USkinBitmap.h"
#include "io/FFileType.h"
#include "io/FNPath.h"
#include "platform/IconThemeFolder.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

using Pixel = DrawTestBitmap::Pixel;

namespace {

FNPath pictureBundle()
{
    return FNPath((std::string(TW_TEST_DATA_DIR) + "/picture-bundle/").c_str(), FPath::kFolder);
}

// A global wizard whose description holds a bitmap "knob" of a side.
struct SkinWithKnob
{
    explicit SkinWithKnob(int32 side)
    {
        wizard = new UIWizard;
        setKnob(side);
    }
    ~SkinWithKnob() { wizard->release(); }
    // Puts a whole new description in place, so anything a test added to the previous one is no
    // longer found. The local references are released after each hand-over because the description
    // and the wizard keep their own.
    void setKnob(int32 side)
    {
        auto* description = new UIDescription;
        UBitmap* knob = makeTestBitmap(side, side, {255, 9, 9, 9});
        description->addBitmap("knob", knob, nullptr, false);
        knob->release();
        wizard->setDescription(description);
        description->release();
    }
    UIWizard* wizard;
};

// An animation whose draw answers what it is told.
class FixedAnimation : public UAnimation
{
public:
    explicit FixedAnimation(bool answer) : UAnimation(nullptr, 10), answer(answer) {}
    // Touches no pixel in either case, so whatever appears on the device was drawn by the bitmap
    // that owns the animation.
    bool draw(UDrawDevice*, const URect&, const URect&) override
    {
        ++draws;
        return answer;
    }
    bool answer;
    int draws = 0;
};

}  // namespace

TEST(UBitmapResource, LoadsTheFirstPictureOfTheNumberOnce)
{
    struct Case
    {
        int32 number;
        int32 width, height;
        const char* why;
    };
    // Taken together, the first two rows fix the order of formats: BMP, then PNG, then JPEG.
    // Numbers are padded to five digits, so 7 looks for bmp00007, while 123456 keeps all six. Any
    // failure shows as a size of 0 × 0.
    const Case cases[] = {
        {7, 4, 3, "the PNG before the JPEG (17 x 9)"},
        {11, 2, 2, "the BMP before the PNG"},
        {12345, 4, 3, "five digits"},
        {123456, 4, 3, "a longer number written in full"},
        {8, 0, 0, "no such picture"},
        {9, 0, 0, "not a picture"},
        {10, 0, 0, "an absurd size"},
        {12, 0, 0, "zero width"},
    };
    const FNPath bundle = pictureBundle();
    for (const Case& c : cases)
    {
        auto* picture = new UBitmapResource(c.number, &bundle);
        // Construction reads nothing; the first question about the size triggers the load.
        EXPECT_FALSE(picture->isLoadTried());
        EXPECT_EQ(c.width, picture->getWidth()) << c.why;
        EXPECT_EQ(c.height, picture->getHeight()) << c.why;
        EXPECT_TRUE(picture->isLoadTried());
        picture->release();
    }
    // Large enough for any positive int32: "bmp", ten digits and the terminator take 14 bytes.
    char name[16];
    UBitmapResource::makeName(7, name, sizeof(name));
    EXPECT_STREQ("bmp00007", name);
}

TEST(UBitmapResource, AFailedLoadIsNotTriedAgain)
{
    IconThemeFolder folder;  // a private temporary folder
    const std::string root = folder.root() + "/Bundle/";
    std::filesystem::create_directories(root + "Contents/Resources");
    const FNPath bundle(root.c_str(), FPath::kFolder);
    auto* picture = new UBitmapResource(3, &bundle);
    // This call is the one failed try, so it has to come before the file is written. The object
    // remembers the failure and stays at 0, while a new object for the same number reads the 5 × 5
    // picture.
    EXPECT_EQ(0, picture->getWidth());
    folder.writeFile("Bundle/Contents/Resources/bmp00003.png", IconThemeFolder::png(5, 5, 0x112233));
    EXPECT_EQ(0, picture->getWidth());
    auto* fresh = new UBitmapResource(3, &bundle);
    EXPECT_EQ(5, fresh->getWidth());
    // The placeholder frame for the one that failed.
    DeviceFixture clear(10, 10);
    picture->draw(clear.device, URect(0, 0, 5, 5), URect(0, 0, 10, 10), 5);
    picture->draw(clear.device, URect(0, 0, 5, 5), URect(0, 0, 10, 10), 4);
    // Halfway down the left edge of the 10 × 10 destination, where the frame is opaque black.
    EXPECT_EQ((Pixel{255, 0, 0, 0}), clear.bitmap.pixel(0, 5));
    fresh->release();
    picture->release();
}

TEST(UBitmapCollection, ResourceListsAndSelection)
{
    const FNPath bundle = pictureBundle();
    auto* collection = new UBitmapCollection(100, 3, &bundle);
    ASSERT_EQ(3, collection->getCount());
    EXPECT_EQ(collection->getAt(0), collection->getCurrent());
    // The range starts at 100 and holds three numbers, so index 2 is picture 102.
    EXPECT_EQ(102, static_cast<UBitmapResource*>(collection->getAt(2))->getNumber());
    // One past the last index: the selection is accepted but there is no current bitmap.
    collection->select(3);
    EXPECT_EQ(nullptr, collection->getCurrent());
    EXPECT_EQ(nullptr, collection->getAt(-1));
    auto* copy = static_cast<UBitmapCollection*>(collection->clone());
    // A clone shares the bitmaps and does not copy them, so the pointers are equal.
    EXPECT_EQ(collection->getAt(1), copy->getAt(1));
    copy->release();
    collection->release();

    // The list ends at the first 0, which therefore cannot serve as a picture number; two entries
    // remain.
    const int32 numbers[] = {7, 12345, 0};
    auto* listed = new UBitmapCollection(numbers, &bundle);
    EXPECT_EQ(2, listed->getCount());
    EXPECT_EQ(4, listed->getCurrent()->getWidth());
    listed->add(makeTestBitmap(2, 2, {255, 1, 1, 1}));
    EXPECT_EQ(listed->getAt(0), listed->getCurrent());  // adding does not select
    listed->release();
}

TEST(USkinBitmap, FollowsTheSkin)
{
    {
        USkinBitmap orphan("knob");  // no wizard: an empty bitmap
        EXPECT_FALSE(orphan.isValid());
        EXPECT_EQ(0, orphan.getWidth());
        EXPECT_EQ(nullptr, orphan.getPixels());
        EXPECT_EQ(nullptr, orphan.copyPart(URect(0, 0, 1, 1)));
    }
    // Created only after the orphan's block has ended, since that case needs a time without a
    // global wizard.
    SkinWithKnob skin(30);
    auto* knob = new USkinBitmap("knob");
    auto* missing = new USkinBitmap("slider");
    EXPECT_EQ(30, knob->getWidth());
    EXPECT_TRUE(knob->hasImage());
    EXPECT_FALSE(missing->hasImage());
    // The knob object is kept across the change. After the notification it reports the 40 pixel
    // bitmap of the new description.
    skin.setKnob(40);
    skin.wizard->notifySkinListeners();
    EXPECT_EQ(40, knob->getWidth());
    EXPECT_EQ(40, knob->getHeight());
    // This is the knob's only colour, so keying it out makes the entire bitmap transparent and the
    // device stays clear.
    knob->setTransparentColor(UColor(0x090909u));
    DeviceFixture clear(50, 50);
    knob->draw(clear.device, URect(0, 0, 40, 40), URect(0, 0, 40, 40), 4);
    EXPECT_EQ((Pixel{0, 0, 0, 0}), clear.bitmap.pixel(5, 5));
    missing->release();
    knob->release();
}

TEST(USkinBitmapCollection, FindsItsCollectionAtEachSkinChange)
{
    SkinWithKnob skin(30);
    UBitmap* other = makeTestBitmap(5, 5, {255, 1, 2, 3});
    skin.wizard->getDescription()->addBitmap("other", other, nullptr, false);
    other->release();
    // "absent" names no bitmap in the description and is left out, so the collection has two
    // entries: index 0 is the knob and index 1 the 5 pixel bitmap.
    skin.wizard->getDescription()->addCollection("set", {FString("knob"), FString("absent"), FString("other")});
    auto* collection = new USkinBitmapCollection("set");
    // The description already holds "set", but the collection looks it up only when told of a skin
    // change. Until then it is empty and refuses additions.
    EXPECT_FALSE(collection->isValid());
    EXPECT_EQ(0, collection->getCount());
    EXPECT_FALSE(collection->add(makeTestBitmap(1, 1, {})));
    skin.wizard->notifySkinListeners();
    ASSERT_TRUE(collection->isValid());
    EXPECT_EQ(2, collection->getCount());
    collection->select(1);
    EXPECT_EQ(5, collection->getCurrent()->getWidth());
    collection->release();
}

TEST(UIDescription, BitmapElementsGiveSectionsOrCopies)
{
    auto* description = new UIDescription;
    UBitmap* strip = makeTestBitmap(10, 30, {255, 10, 10, 10});
    // A mark inside the middle third. The rectangle starts at y = 10, so row 12 of the strip
    // becomes row 2 of the copy.
    setTestPixel(strip, 2, 12, {255, 200, 0, 0});
    const FTypes::Rect middle(0, 10, 10, 20);
    // The last argument decides the kind: true gives a section that refers to the strip, false a
    // plain bitmap with pixels of its own.
    description->addBitmap("section", strip, &middle, true);
    description->addBitmap("copy", strip, &middle, false);
    UBitmap* section = description->getBitmap("section");
    UBitmap* copy = description->getBitmap("copy");
    ASSERT_TRUE(section && copy);
    EXPECT_TRUE(section->isA("UBitmapSection"));
    EXPECT_TRUE(copy->isA("UBitmap"));
    EXPECT_EQ(10, copy->getHeight());
    EXPECT_EQ((Pixel{255, 200, 0, 0}), testPixelOf(copy, 2, 2));
    // Repeated calls return the same object; no new section is made for each request.
    EXPECT_EQ(section, description->getBitmap("section"));
    EXPECT_EQ(nullptr, description->getBitmap("absent"));
    strip->release();
    description->release();
}

TEST(UBitmapSection, ShowsItsRectangleOfTheSource)
{
    // Blue everywhere except the green 20 × 5 rectangle the section covers, so an offset that is
    // wrong or missing shows up as blue.
    UBitmap* source = makeTestBitmap(100, 100, {255, 0, 0, 255});
    for (int y = 20; y < 25; ++y)
        for (int x = 10; x < 30; ++x)
            setTestPixel(source, x, y, {255, 0, 255, 0});
    auto* section = new UBitmapSection(source, URect(10, 20, 30, 25));
    EXPECT_EQ(20, section->getWidth());
    EXPECT_EQ(5, section->getHeight());
    GreyDevice grey(40, 40);
    section->draw(grey.device, URect(0, 0, 20, 5), URect(0, 0, 20, 5), 4);
    EXPECT_EQ((Pixel{255, 0, 255, 0}), grey.bitmap.pixel(0, 0));
    // Section coordinates start at its own corner: (19, 4) is (29, 24) in the source, the last
    // green pixel. Column 20 lies outside the section and stays grey.
    EXPECT_EQ((Pixel{255, 0, 255, 0}), grey.bitmap.pixel(19, 4));
    EXPECT_EQ(GreyDevice::kGrey, grey.bitmap.pixel(20, 4));
    // The part is given in section coordinates as well, so its pixel (3, 3) comes from (13, 23) of
    // the source.
    UBitmap* part = section->copyPart(URect(0, 0, 4, 4));
    ASSERT_NE(nullptr, part);
    EXPECT_EQ((Pixel{255, 0, 255, 0}), testPixelOf(part, 3, 3));
    part->release();
    section->release();
    source->release();
}

TEST(UAnimatedBitmap, DrawsItsSourceUnlessTheAnimationDrew)
{
    UBitmap* source = makeTestBitmap(4, 4, {255, 0, 0, 255});
    auto* animated = new UAnimatedBitmap(source);
    EXPECT_TRUE(animated->isKindOf("UBitmap"));
    EXPECT_FALSE(animated->isKindOf("UDelegatedBitmap"));
    EXPECT_EQ(4, animated->getWidth());
    // An animation that answers false has not drawn, so the bitmap draws its source itself.
    FixedAnimation declines(false);
    animated->setAnimation(&declines);
    GreyDevice grey(8, 8);
    animated->draw(grey.device, URect(0, 0, 4, 4), URect(0, 0, 4, 4), 4);
    EXPECT_EQ((Pixel{255, 0, 0, 255}), grey.bitmap.pixel(1, 1));
    FixedAnimation draws(true);
    animated->setAnimation(&draws);
    // Goes to the corner the first draw left untouched. The animation claims to have drawn, so the
    // source is skipped and the grey remains.
    animated->draw(grey.device, URect(0, 0, 4, 4), URect(4, 4, 8, 8), 4);
    EXPECT_EQ(GreyDevice::kGrey, grey.bitmap.pixel(5, 5));
    EXPECT_EQ(1, draws.draws);
    // Both animations are locals on the stack, so the bitmap lets go of them before it is
    // released.
    animated->setAnimation(nullptr);
    animated->release();
    source->release();
}

TEST(UIconBitmap, CentredAndNeverEnlarged)
{
    IconThemeFolder desktop;
    desktop.writeTheme("Adwaita", "", {"64x64/places"}, "[64x64/places]\nSize=64\nType=Fixed\n");
    desktop.writeIcon("Adwaita", "64x64/places", "folder", 64, 0xc01020);
    desktop.setTheme("Adwaita");
    auto* icon = new UIconBitmap(UPoint(32, 32), FFileType::makeMacType("fldr"));
    ASSERT_TRUE(icon->hasImage());
    ASSERT_EQ(32, icon->getWidth());
    const Pixel red{255, 0xc0, 0x10, 0x20};
    struct Case
    {
        URect dest;
        URect expected;
    };
    // The icon is 32 × 32. In 64 × 64 it keeps its size and is centred at (64 - 32) / 2 = 16. In
    // 16 × 40 the width limits it: it shrinks to 16 × 16 and starts at (40 - 16) / 2 = 12.
    const Case cases[] = {
        {URect(0, 0, 32, 32), URect(0, 0, 32, 32)},
        {URect(0, 0, 64, 64), URect(16, 16, 48, 48)},
        {URect(0, 0, 16, 40), URect(0, 12, 16, 28)},
    };
    for (const Case& c : cases)
    {
        GreyDevice grey(64, 64);
        icon->draw(grey.device, URect(0, 0, 32, 32), c.dest, 4);
        EXPECT_EQ(red, grey.bitmap.pixel(c.expected.left, c.expected.top)) << c.dest.right;
        EXPECT_EQ(red, grey.bitmap.pixel(c.expected.right - 1, c.expected.bottom - 1)) << c.dest.right;
        // The neighbour is read only where there is a margin; with left at 0 the pixel would lie
        // off the device.
        if (c.expected.left > 0) {
            EXPECT_EQ(GreyDevice::kGrey, grey.bitmap.pixel(c.expected.left - 1, c.expected.top)) << c.dest.right;
        }
        if (c.expected.top > 0) {
            EXPECT_EQ(GreyDevice::kGrey, grey.bitmap.pixel(c.expected.left, c.expected.top - 1)) << c.dest.right;
        }
    }
    icon->release();
}

// A path's icon: an application bundle shows the icon its Info.plist names
// (an alert shows the application's icon this way), any other folder the
// theme's folder icon.
TEST(UIconBitmap, AnApplicationBundleShowsItsOwnIconAndAFolderTheFolderIcon)
{
    IconThemeFolder desktop;
    desktop.writeTheme("Adwaita", "", {"64x64/places"}, "[64x64/places]\nSize=64\nType=Fixed\n");
    // Blue for the theme's folder and red for the application's picture, so one pixel from the
    // middle tells which icon was used.
    desktop.writeIcon("Adwaita", "64x64/places", "folder", 64, 0x2050c0);
    desktop.setTheme("Adwaita");
    desktop.writeFile("Player.app/Contents/Info.plist",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                      "\t<key>CFBundleIconFile</key>\n\t<string>Player.png</string>\n</dict>\n</plist>\n");
    desktop.writeFile("Player.app/Contents/Resources/Player.png", IconThemeFolder::png(64, 64, 0xc01020));
    // A Contents folder but no Info.plist and no .app ending: having Contents is not enough to
    // count as an application.
    std::filesystem::create_directories(desktop.root() + "/Plain/Contents");
    struct Case
    {
        const char* folder;
        Pixel shown;
    };
    const Case cases[] = {
        {"Player.app", Pixel{255, 0xc0, 0x10, 0x20}},
        {"Plain", Pixel{255, 0x20, 0x50, 0xc0}},
    };
    for (const Case& c : cases)
    {
        const FNPath path((desktop.root() + "/" + c.folder + "/").c_str(), FPath::kFolder);
        auto* icon = new UIconBitmap(UPoint(32, 32), path);
        ASSERT_TRUE(icon->hasImage()) << c.folder;
        GreyDevice grey(32, 32);
        icon->draw(grey.device, URect(0, 0, 32, 32), URect(0, 0, 32, 32), 4);
        EXPECT_EQ(c.shown, grey.bitmap.pixel(16, 16)) << c.folder;
        icon->release();
    }
}
