/*
 * Creates image views of each kind, draws them into a pixel buffer and reads single pixels back,
 * and drives their mouse, drop, animation and settings behaviour by direct calls. Small bitmaps of
 * one colour, some with a blue corner, make it possible to tell from one pixel whether a picture
 * was stretched, repeated, centred or left out. Views keep their own references to bitmaps, so a
 * test releases both what it made and the view. The last test also uses the shared settings pool
 * and must leave its key empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "archive/FDefaultPool.h"
#include "core/FMessage.h"
#include "gui/EventGlueTestSupport.h"
#include "gui/WindowTestSupport.h"
#include "gui/bitmaps/ImageViewTestSupport.h"
#include "gui/bitmaps/UAnimatedImage.h"
#include "gui/bitmaps/UAnimation.h"
#include "gui/bitmaps/UCustomImage.h"
#include "gui/bitmaps/UFilmStrip.h"
#include "gui/bitmaps/UScaledImage.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UBaseView.h"
#include "gui/views/UWindow.h"
#include "io/FNPath.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace tp = tw::platform;
using Pixel = DrawTestBitmap::Pixel;

namespace {

constexpr Pixel kRed{255, 255, 0, 0};
constexpr Pixel kClear{0, 0, 0, 0};

// Records the messages a listener hears, with the point of "Where".
class Listener : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    int32 notify(FMessage* message) override
    {
        heard.push_back(message->getID());
        // Only messages with a "Where" change the point; it is copied, so it can be read after the
        // message is gone.
        if (auto* where = message->getObjectAttr("Where"))
            last = *static_cast<UPoint*>(where);
        return 1;
    }
    std::vector<std::string> heard;
    UPoint last;
};

// A custom image whose drags carry the path it is given.
class DroppingImage : public UCustomImage
{
public:
    using UCustomImage::UCustomImage;
    // Not owned: the test keeps its own reference and releases it. Null means that the drag
    // carries no path.
    FNPath* dragged = nullptr;

protected:
    FNPath* getDraggedPath(UDragPack*) override
    {
        // Adds a reference for the one handed out, so the test's own release stays balanced.
        if (dragged)
            dragged->addRef();
        return dragged;
    }
};

FNPath* fixture(const char* relative)
{
    return new FNPath((std::string(TW_TEST_DATA_DIR) + "/" + relative).c_str(), FPath::kFile);
}

}  // namespace

TEST(UImage, CreateChoosesTheClassByTheStyleWord)
{
    UBitmap* bitmap = makeTestBitmap(4, 4, kRed);
    // 0x10 wins whether or not 0x01 is set, and 0x02 and 0x04 choose repeating, but 0x01 with 0x02
    // gives the plain class, as does 0x08 once 0x80 joins it. In 0x101 the low bit picks the
    // scaled class and 0x100 is passed on as its option.
    const std::pair<int32, const char*> cases[] = {
        {0x101, "UScaledImage"},      {0x01, "UScaledImage"},   {0x03, "UImage"},
        {0x02, "URepeatedImage"},     {0x06, "URepeatedImage"}, {0x08, "UAnimatedImage"},
        {0x10, "UCustomImage"},       {0x11, "UCustomImage"},   {0x20, "UTiledMarginImage"},
        {0x40, "UTiledBorderImage"},  {0x00, "UImage"},         {0x88, "UImage"},
    };
    for (const auto& [style, className] : cases)
    {
        UImage* image = UImage::create(URect(0, 0, 10, 10), bitmap, style);
        ASSERT_NE(nullptr, image) << style;
        EXPECT_STREQ(className, image->getClassName()) << style;
        EXPECT_TRUE(image->isKindOf("UImage"));
        if (style == 0x101)
        {
            EXPECT_EQ(0x100, static_cast<UScaledImage*>(image)->getOptions());
        }
        image->release();
    }
    // Without a bitmap nothing is created, whatever the style.
    EXPECT_EQ(nullptr, UImage::create(URect(0, 0, 10, 10), nullptr, 0x10));
    bitmap->release();
}

TEST(UImage, EmptyFrameSidesTakeTheBitmapsSize)
{
    UBitmap* bitmap = makeTestBitmap(32, 20, kRed);
    auto* both = new UImage(URect(10, 10, 10, 10), bitmap);
    EXPECT_EQ(URect(10, 10, 42, 30), both->getFrame());
    // Each side is treated by itself: the width of 10 stays although the bitmap is 32 wide, and
    // only the empty height becomes 20.
    auto* height = new UImage(URect(10, 10, 20, 10), bitmap);
    EXPECT_EQ(URect(10, 10, 20, 30), height->getFrame());
    both->release();
    height->release();
    bitmap->release();
}

TEST(UImage, DrawsOnceAtTheTopLeftAndSwapsBitmaps)
{
    UBitmap* bitmap = makeTestBitmap(4, 4, kRed);
    auto* image = new UImage(URect(0, 0, 10, 10), bitmap);
    {
        ViewPixels pixels(image, 10, 10);
        EXPECT_TRUE(image->drawBackground(URect(0, 0, 10, 10)));
        EXPECT_EQ(kRed, pixels.pixel(3, 3));
        EXPECT_EQ(kClear, pixels.pixel(4, 4));
        pixels.writeSnapshot("image-plain");
    }
    UBitmap* second = makeTestBitmap(2, 2, {255, 0, 0, 255});
    // Adding does not select: the first bitmap stays current until selectBitmap is called.
    image->addBitmap(second);
    EXPECT_EQ(bitmap, image->getBitmap());
    image->selectBitmap(1);
    EXPECT_EQ(second, image->getBitmap());
    // An index beyond the list is accepted but leaves no current bitmap, so drawing reports false
    // instead of falling back to the first.
    image->selectBitmap(5);
    EXPECT_EQ(nullptr, image->getBitmap());
    EXPECT_FALSE(image->drawBackground(URect(0, 0, 10, 10)));
    image->selectBitmap(0);
    const int32 references = bitmap->getRefCount();
    image->setBitmap(bitmap);  // the same again: the caller's reference survives
    EXPECT_EQ(references, bitmap->getRefCount());
    EXPECT_EQ(2, image->countBitmaps());
    image->release();
    second->release();
    bitmap->release();
}

TEST(UImage, ListenerHearsTheMouseFirst)
{
    // The view sits at 5, 5, yet the listener gets the points just as they were passed in: the
    // frame's origin is neither added nor taken off.
    auto* image = new UImage(URect(5, 5, 25, 25), nullptr);
    EXPECT_FALSE(image->onMouseEnter());
    Listener listener;
    image->setListener(&listener);
    EXPECT_TRUE(image->onMouseEnter());
    image->onMouseDown(UPoint(3, 4));
    image->onMouseMove(UPoint(6, 7));
    image->onMouseUp(UPoint(8, 9));
    // Entering returns true once there is a listener, but no message is sent for it.
    EXPECT_EQ((std::vector<std::string>{"MouseDown", "MouseMove", "MouseUp"}), listener.heard);
    EXPECT_EQ(8, listener.last.h);
    EXPECT_EQ(9, listener.last.v);
    image->release();
}

TEST(UImage, ScaledRepeatedAndTiledViewsFillThemselves)
{
    UBitmap* bitmap = makeTestBitmap(4, 4, kRed);
    setTestPixel(bitmap, 0, 0, {255, 0, 0, 255});
    struct Case
    {
        const char* what;
        UImage* image;
        int32 x, y;
        Pixel expected;
    };
    // The bitmap is 4 × 4 and the view 16 × 16. Stretched, each pixel becomes 4 × 4, so blue
    // covers 0 to 3 and pixel 5 is red. Centred, the bitmap starts at (16 - 4) / 2 = 6, so 6, 6 is
    // blue and 5, 5 is clear. Repeated, blue returns at every multiple of 4. With a margin of 1
    // the tiled kinds differ only in whether the middle is filled.
    const Case cases[] = {
        {"scaled: stretched", new UScaledImage(URect(0, 0, 16, 16), bitmap, 0), 5, 5, kRed},
        {"scaled: stretched corner", new UScaledImage(URect(0, 0, 16, 16), bitmap, 0), 3, 3, {255, 0, 0, 255}},
        {"scaled, proportional: unscaled, centred", new UScaledImage(URect(0, 0, 16, 16), bitmap, 0x100), 6, 6,
         {255, 0, 0, 255}},
        {"scaled, proportional: outside", new UScaledImage(URect(0, 0, 16, 16), bitmap, 0x100), 5, 5, kClear},
        {"repeated across", new URepeatedImage(URect(0, 0, 16, 16), bitmap, 0x2), 12, 0, {255, 0, 0, 255}},
        {"repeated across only", new URepeatedImage(URect(0, 0, 16, 16), bitmap, 0x2), 12, 8, kClear},
        {"repeated down", new URepeatedImage(URect(0, 0, 16, 16), bitmap, 0x4), 0, 12, {255, 0, 0, 255}},
        {"repeated both", new URepeatedImage(URect(0, 0, 16, 16), bitmap, 0x6), 8, 12, {255, 0, 0, 255}},
        {"tiled margin: the centre", new UTiledMarginImage(URect(0, 0, 16, 16), bitmap, 0, 1), 8, 8, kRed},
        {"tiled border: no centre", new UTiledBorderImage(URect(0, 0, 16, 16), bitmap, 0, 1), 8, 8, kClear},
        {"tiled border: the edge", new UTiledBorderImage(URect(0, 0, 16, 16), bitmap, 0, 1), 8, 15, kRed},
    };
    for (const Case& c : cases)
    {
        {
            // The inner block ends the pixel buffer, which was given the view, before the view is
            // released.
            ViewPixels pixels(c.image, 16, 16);
            c.image->drawBackground(URect(0, 0, 16, 16));
            EXPECT_EQ(c.expected, pixels.pixel(c.x, c.y)) << c.what;
        }
        c.image->release();
    }
    bitmap->release();
}

using UAnimatedImages = EventGlueFixture;

TEST_F(UAnimatedImages, FollowAttachShowHideAndTheCondition)
{
    UBitmap* source = makeTestBitmap(30, 10, kRed);
    auto* strip = new UFilmStrip(source, 3, UFilmStrip::kHorizontal, 10, 0);
    auto* condition = new UIntValue;
    auto* window = new DocWindow(URect(0, 0, 100, 100), 0x10, "w");
    auto* image = new UAnimatedImage(URect(0, 0, 20, 20), strip, UAnimatedImage::kAutoStart, condition, 17);
    window->show();
    window->addSubView(image);
    UAnimation* animation = image->getAnimation();
    ASSERT_NE(nullptr, animation);
    EXPECT_EQ(1, animation->getFlags() & UAnimation::kRepeat);
    // Attached by joining the shown window.
    EXPECT_TRUE(animation->isRunning());  // whatever the condition's value
    image->hide();
    EXPECT_FALSE(animation->isRunning());
    // Showing starts the animation again from frame 0.
    image->show();
    EXPECT_TRUE(animation->isRunning());
    EXPECT_EQ(0, static_cast<UFilmStripAnimation*>(animation)->getFrame());

    // The condition at 0: stopped, and the view shows nothing.
    condition->setValue(0);
    // Called directly, so the test does not depend on the change being delivered to the view.
    image->update(condition, 1);
    EXPECT_FALSE(animation->isRunning());
    {
        ViewPixels pixels(image, 20, 20);
        image->drawBackground(URect(0, 0, 20, 20));
        EXPECT_EQ(kClear, pixels.pixel(10, 10));
    }
    condition->setValue(1);
    image->update(condition, 1);
    EXPECT_TRUE(animation->isRunning());
    image->detached(window);
    EXPECT_FALSE(animation->isRunning());

    // "AnimationDone" goes on to the listener.
    Listener listener;
    // The 1 that notify returns below is the listener's own answer passed back. The listener stays
    // alive until after the window, and the image with it, has been released.
    image->setListener(&listener);
    FMessage done("AnimationDone");
    EXPECT_EQ(1, image->notify(&done));
    EXPECT_EQ(std::vector<std::string>{"AnimationDone"}, listener.heard);
    window->release();
    condition->release();
    strip->release();
    source->release();
}

TEST(UCustomImage, PicturesFromFilesScaledOrNot)
{
    UBitmap* bitmap = makeTestBitmap(8, 8, {255, 0, 0, 255});
    // The same steps run twice: 0x11 adds the scaling bit to the custom style 0x10. The 4 × 3
    // picture then covers pixel 12, 12 only when scaled, while 1, 1 is covered both times.
    for (const int32 options : {0x10, 0x11})
    {
        auto* image = new DroppingImage(URect(0, 0, 16, 16), bitmap, options, "test custom");
        FNPath* broken = fixture("picture-bundle/Contents/Resources/bmp00009.png");
        image->dragged = broken;
        // A file that can't be read as a picture changes nothing: the drop is refused, the result
        // is 0 and the skin's bitmap stays.
        EXPECT_FALSE(image->onDrop(UPoint(), nullptr));
        EXPECT_EQ(0, image->getLastDropResult());
        EXPECT_EQ(bitmap, image->getScaledBitmap()->getSource());
        FNPath* picture = fixture("png/opaque-4x3.png");
        image->dragged = picture;
        EXPECT_TRUE(image->onDrop(UPoint(), nullptr));
        EXPECT_EQ(2, image->getLastDropResult());
        EXPECT_EQ(picture, image->getPath());
        {
            ViewPixels pixels(image, 16, 16);
            image->drawBackground(URect(0, 0, 16, 16));
            // Stretched over the whole view, or unscaled at the top-left.
            EXPECT_EQ(options == 0x11 ? 255 : 0, pixels.pixel(12, 12).a);
            EXPECT_EQ(255, pixels.pixel(1, 1).a);
        }
        // Forgets the dropped path and goes back to the bitmap the view was made with.
        image->resetToSkin();
        EXPECT_EQ(nullptr, image->getPath());
        EXPECT_EQ(bitmap, image->getScaledBitmap()->getSource());
        picture->release();
        broken->release();
        image->release();
    }
    bitmap->release();
}

TEST_F(UAnimatedImages, CustomPicturesAreRememberedPerSkinAndWindow)
{
    FDefaultPool* pool = FDefaultPool::instance();
    ASSERT_NE(nullptr, pool);
    UBitmap* bitmap = makeTestBitmap(8, 8, kRed);
    {
        auto* image = new UCustomImage(URect(0, 0, 8, 8), bitmap, 0x10, nullptr);
        auto* window = new UWindow(URect(0, 0, 50, 50), 0, "w");
        window->addSubView(image);
        // The window has not been shown, so the test attaches the view itself. With no wizard and
        // no base view around it, the key is the class name alone.
        image->attached(window);
        EXPECT_STREQ("UCustomImage", image->getSettingsKey().text());
        image->detached(window);
        window->release();
    }
    // The wizard is not handed to any view; that it exists, with a "Skin-Name", is enough to add
    // the second part of the key. The third part is the state key of the base view.
    auto* wizard = new UIWizard;
    wizard->getDescription()->setInfo("Skin-Name", "Night");
    auto* base = new UBaseView(URect(0, 0, 50, 50), 0, "base");
    base->setStateKey("Mixer");
    auto* image = new UCustomImage(URect(0, 0, 8, 8), bitmap, 0x10, nullptr);
    base->addSubView(image);
    image->attached(base);
    EXPECT_STREQ("UCustomImage\\Night\\Mixer", image->getSettingsKey().text());
    FNPath* picture = fixture("png/opaque-4x3.png");
    EXPECT_TRUE(image->loadImage(picture));
    image->detached(base);
    EXPECT_NE(nullptr, pool->getObject("UCustomImage\\Night\\Mixer", "Path", "FNPath", 0));

    // A second view of the same class in the same base has the same key, so attaching it loads the
    // remembered picture: its source is 4 wide, not the 8 of the bitmap passed in.
    auto* again = new UCustomImage(URect(0, 0, 8, 8), bitmap, 0x10, nullptr);
    base->addSubView(again);
    again->attached(base);
    ASSERT_NE(nullptr, again->getPath());
    EXPECT_EQ(4, again->getScaledBitmap()->getSource()->getWidth());
    // Going back to the skin also removes the pool entry, so no later view finds the picture.
    again->resetToSkin();
    EXPECT_EQ(nullptr, pool->getObject("UCustomImage\\Night\\Mixer", "Path", "FNPath", 0));
    picture->release();
    base->release();
    wizard->release();
    bitmap->release();
}
