// The resources a description makes from its entries, read from a fixture
// skin folder: bitmaps with mask and alpha, film strips, sections, cursors,
// collections, shapes, animations, bitmap fonts, the preload, and paths
// that would leave the skin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../io/FileTestFolder.h"
#include "archive/FAttributes.h"
#include "archive/FPresetList.h"
#include "archive/FPresetPool.h"
#include "archive/FXmlArchive.h"
#include "core/CmString.h"
#include "io/FMemoryStream.h"
#include "gui/bitmaps/UAnimation.h"
#include "gui/bitmaps/UBitmapCollection.h"
#include "gui/bitmaps/UBitmapFont.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "gui/bitmaps/UDynamicBitmap.h"
#include "gui/bitmaps/UFilmStrip.h"
#include "gui/bitmaps/UWindowShape.h"
#include "gui/graphics/UGraphicFileHandler.h"
#include "gui/graphics/UScheme.h"
#include "io/FNPath.h"
#include "io/FVFileSystem.h"
#include "skin/FBitmapNode.h"
#include "skin/FCursorNode.h"
#include "skin/FFontNode.h"
#include "gui/graphics/UFont.h"
#include "skin/FResourcesNode.h"
#include "skin/FSchemeNode.h"
#include "skin/FSkinNode.h"
#include "skin/FTagNode.h"
#include "skin/theme/UColorThemeBitmap.h"
#include "SkinTestSupport.h"

namespace {

// The channels are ints, not bytes, so that a failed comparison prints numbers; a uint8 would be
// streamed as a character.
struct Argb
{
    int a, r, g, b;
    bool operator==(const Argb& other) const { return a == other.a && r == other.r && g == other.g && b == other.b; }
};

// Found by googletest when an EXPECT_EQ on two pixels fails, so that red is reported as
// {255,255,0,0} and not as a dump of raw bytes.
std::ostream& operator<<(std::ostream& out, const Argb& p)
{
    return out << "{" << p.a << "," << p.r << "," << p.g << "," << p.b << "}";
}

constexpr Argb kRed{255, 255, 0, 0};
// This is #FF00FF, the mask colour used by the skins below, so the corner pixel tells whether a
// mask was applied.
constexpr Argb kKey{255, 255, 0, 255};
constexpr Argb kBlue{255, 0, 0, 255};

// A PNG of the size, filled by pixel(x, y).
template <typename Fill>
void writePng(const std::filesystem::path& file, int32 width, int32 height, Fill pixel)
{
    // At 32 bits a pixel takes four bytes, which the offsets below rely on. The bitmap starts with
    // one reference, given back at the end.
    auto* bitmap = new UDIBitmap(FTypes::Point(width, height), 32);
    uint8* bits = bitmap->getBits();
    for (int32 y = 0; y < height; ++y)
        for (int32 x = 0; x < width; ++x) {
            const Argb p = pixel(x, y);
            // Rows are stepped by getRowBytes(), not by width times four, since a row may be
            // padded. With 16 bytes to a row, pixel (2, 1) starts at 1 * 16 + 2 * 4 = 24. The
            // casts to size_t come before the multiplication, so it is not done in 32 bits.
            uint8* out = bits + size_t(y) * bitmap->getRowBytes() + size_t(x) * 4;
            // Alpha comes first in memory, then red, green and blue; pixelOf() reads the bytes in
            // the same order.
            out[0] = uint8(p.a);
            out[1] = uint8(p.r);
            out[2] = uint8(p.g);
            out[3] = uint8(p.b);
        }
    // The bits were written behind the bitmap's back, so it is told of the change before it is
    // saved.
    bitmap->pixelsChanged();
    FNPath path(file.string().c_str(), FPath::kFile);
    // EXPECT and not ASSERT: a fatal check would leave the function before the release below.
    EXPECT_TRUE(UGraphicFileHandler::saveBitmapToFile(bitmap, &path, false, 0)) << file;
    bitmap->release();
}

// The bitmap must be a 32-bit UDIBitmap, as neither the cast nor the offset is checked; x and y
// must lie inside it. The pixels are read through a const pointer, which selects the const
// getBits().
Argb pixelOf(UBitmap* bitmap, int32 x, int32 y)
{
    auto* dib = static_cast<UDIBitmap*>(bitmap);
    const uint8* p = static_cast<const UDIBitmap*>(dib)->getBits() + size_t(y) * dib->getRowBytes() + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A skin folder "Skin" with pictures and a cursor, a file outside it, and
// a description of the text mounted on the folder.
class SkinResources : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so no test works on a
        // folder that could not be made.
        ASSERT_TRUE(folder.isValid());
        skin = folder.path() / "Skin";
        // Creates "Skin" along with "img", so it has to come before the pictures are written.
        std::filesystem::create_directories(skin / "img");
        // 4 x 4: the key colour in the top-left corner, red elsewhere.
        writePng(skin / "img" / "knob.png", 4, 4, [](int32 x, int32 y) { return x == 0 && y == 0 ? kKey : kRed; });
        // Three 4 x 4 frames one above the other: red, blue, red.
        writePng(skin / "strip.png", 4, 12, [](int32, int32 y) { return y / 4 == 1 ? kBlue : kRed; });
        // This is a real picture beside the skin folder. When a path to it gives nothing, the
        // reason is the path and not a file that is not there.
        writePng(folder.path() / "outside.png", 2, 2, [](int32, int32) { return kRed; });
        // The name ends in .png but the content is text, so the file can be opened and fails on
        // being decoded.
        folder.write("Skin/img/broken.png", "not a picture at all");
        std::filesystem::create_directories(skin / "cursors");
        std::filesystem::copy_file(std::string(TW_TEST_DATA_DIR) + "/cursors/cross.cur", skin / "cursors" / "cross.cur");
    }

    // The description of text over the skin folder; released by the test.
    skintest::Description load(const std::string& text)
    {
        // A function that returns a value cannot use the ASSERT macros, so the null case is
        // reported with EXPECT and then returned by hand. Callers use the result without a check
        // of their own.
        skintest::Description description(skintest::parse(text));
        EXPECT_NE(description, nullptr);
        if (!description)
            return description;
        FNPath mount(skin.string().c_str(), FPath::kFolder);
        // The description goes on using the file system after the local reference is released, so
        // it must hold one itself.
        auto* fileSystem = new FVFileSystem(&mount, true);
        description->setFileSystem(fileSystem, nullptr);
        fileSystem->release();
        return description;
    }

    // Descriptions are locals of the test bodies and go before the fixture does, so the folder is
    // still there for as long as they may read from it.
    FileTestFolder folder;
    std::filesystem::path skin;
};

}  // namespace

TEST_F(SkinResources, BitmapsAreMadeOnFirstUseWithMaskAndAlpha)
{
    // The first path uses a backslash and the second a slash; both must lead to the same file.
    auto description = load(R"(<skin><resources>
        <bitmap name="knob" path="img\knob.png" mask="#FF00FF" alpha="128"/>
        <bitmap name="plain" path="img/knob.png"/>
        </resources></skin>)");
    auto* node = static_cast<FBitmapNode*>(description->findBitmapNode("knob"));
    ASSERT_NE(node, nullptr);
    // Parsing alone loads no picture: the node stays empty until the first getBitmap(), which
    // stores the bitmap there and returns the same pointer from then on.
    EXPECT_EQ(node->getBitmap(), nullptr);
    UBitmap* knob = description->getBitmap("knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(node->getBitmap(), knob);
    EXPECT_EQ(description->getBitmap("knob"), knob);
    ASSERT_TRUE(knob->isA("UDIBitmap"));
    EXPECT_EQ(knob->getWidth(), 4);
    EXPECT_EQ(static_cast<UDIBitmap*>(knob)->getAlpha(), 128);
    ASSERT_NE(knob->getTransparentColor(), nullptr);
    EXPECT_EQ(knob->getTransparentColor()->getRGB(), 0xFF00FFu);
    // The mask is kept as a colour beside the pixels, so a pixel away from the key corner still
    // has its red.
    EXPECT_EQ(pixelOf(knob, 2, 2), kRed);

    UBitmap* plain = description->getBitmap("plain");
    ASSERT_NE(plain, nullptr);
    // Two entries over one file get a bitmap each. If they shared one, the mask and alpha of
    // "knob" would show up in "plain" too.
    EXPECT_NE(plain, knob);
    EXPECT_EQ(plain->getTransparentColor(), nullptr);
    // An alpha of -1 means that none was set, which differs from both 0 and 255.
    EXPECT_EQ(static_cast<UDIBitmap*>(plain)->getAlpha(), -1);
    EXPECT_EQ(pixelOf(plain, 0, 0), kKey);

    EXPECT_EQ(description->getBitmap(""), nullptr);
    EXPECT_EQ(description->getBitmap(nullptr), nullptr);
    EXPECT_EQ(description->getBitmap("absent"), nullptr);
}

TEST_F(SkinResources, PathsLeavingTheSkinAndUnreadableFilesGiveNothing)
{
    const std::string outside = (folder.path() / "outside.png").string();
    // Three ways out to the same existing file: up with a backslash, down into "img" and then up
    // twice, and by its full path. The other entries stay inside but name a bad or absent file,
    // except for the cursor, which also goes up.
    auto description = load(R"(<skin><resources>
        <bitmap name="up" path="..\outside.png"/>
        <bitmap name="deep" path="img/../../outside.png"/>
        <bitmap name="absolute" path=")" + outside + R"("/>
        <bitmap name="broken" path="img/broken.png"/>
        <bitmap name="missing" path="img/missing.png"/>
        <cursor name="away" path="../cursors/cross.cur"/>
        </resources></skin>)");
    for (const char* name : {"up", "deep", "absolute", "broken", "missing"}) {
        // The name is streamed so that a failure tells which of the five entries gave a bitmap.
        EXPECT_EQ(description->getBitmap(name), nullptr) << name;
        // The node stays empty after a failure, so a failed load is not remembered and a later
        // lookup can try again.
        EXPECT_EQ(static_cast<FBitmapNode*>(description->findBitmapNode(name))->getBitmap(), nullptr) << name;
    }
    // Without a cursor of its own the standard cursor of the name answers.
    EXPECT_EQ(description->getCursor("away"), nullptr);
    // The file appears later: the next lookup makes it.
    std::filesystem::copy_file(skin / "strip.png", skin / "img" / "missing.png",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_NE(description->getBitmap("missing"), nullptr);
}

TEST_F(SkinResources, DerivedBitmapsPreferAFileToAnEntryOfTheSameName)
{
    // The entry called "strip.png" points at the 4 x 4 picture, while the file of that name is 4 x
    // 12, so the height of the source tells which of the two was taken.
    auto description = load(R"(<skin><resources>
        <bitmap name="strip.png" path="img/knob.png"/>
        <filmstrip name="fromFile" path="strip.png" framecount="3" interval="40" defaultframe="1"/>
        <filmstrip name="fromEntry" path="knob" framecount="2" framealign="horizontal"/>
        <bitmap name="knob" path="img/knob.png" mask="#FF00FF"/>
        <dbitmap name="panel" path="knob" style="hrepeat" center="1,1,2,2"/>
        <themebitmap name="meter" path="img/knob.png" group="Meters"/>
        <themebitmap name="themed strip" path="fromFile" group="Meters"/>
        <filmstrip name="loopA" path="loopB" framecount="1"/>
        <filmstrip name="loopB" path="loopA" framecount="1"/>
        </resources></skin>)");
    UBitmap* fromFile = description->getBitmap("fromFile");
    ASSERT_NE(fromFile, nullptr);
    ASSERT_TRUE(fromFile->isA("UFilmStrip"));
    auto* strip = static_cast<UFilmStrip*>(fromFile);
    // 12 rows divided by 3 frames give 4 rows each.
    EXPECT_EQ(strip->getFrameHeight(), 4);
    EXPECT_EQ(strip->getInterval(), 40);
    EXPECT_EQ(strip->getCurrentFrame(), 1);
    // 12 is the height of the file; the entry of the same name would have given 4.
    EXPECT_EQ(strip->getSource()->getHeight(), 12);

    auto* fromEntry = static_cast<UFilmStrip*>(description->getBitmap("fromEntry"));
    ASSERT_NE(fromEntry, nullptr);
    // No file is called "knob", so the entry answers, although it is declared after the strip. Its
    // bitmap is shared and not copied.
    EXPECT_EQ(fromEntry->getSource(), description->getBitmap("knob"));
    EXPECT_EQ(fromEntry->getOrientation(), UFilmStrip::kHorizontal);
    // With horizontal frames the width is divided: 4 pixels by 2 frames give 2.
    EXPECT_EQ(fromEntry->getFrameWidth(), 2);

    UBitmap* panel = description->getBitmap("panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isA("UDynamicBitmap"));
    EXPECT_EQ(static_cast<UDynamicBitmap*>(panel)->getFlags(), 1);
    // The centre is written as left, top, width and height, but kept as a rectangle with right and
    // bottom: 1 + 2 = 3 for both.
    EXPECT_EQ(static_cast<UDynamicBitmap*>(panel)->getCentre(), URect(1, 1, 3, 3));

    UBitmap* meter = description->getBitmap("meter");
    ASSERT_NE(meter, nullptr);
    ASSERT_TRUE(meter->isA("UColorThemeBitmap"));
    EXPECT_STREQ(static_cast<UColorThemeBitmap*>(meter)->getGroup(), "Meters");
    // A theme bitmap of another entry needs a picture of its own as source.
    EXPECT_EQ(description->getBitmap("themed strip"), nullptr);
    // Entries naming one another end without a bitmap.
    EXPECT_EQ(description->getBitmap("loopA"), nullptr);
}

TEST_F(SkinResources, SectionsCopyOrReferTheirSource)
{
    // A rect gives left, top, right and bottom, so "0,4,4,8" is the blue middle frame, 4 rows
    // high. The alpha "#40" is hexadecimal, that is 64, unlike the decimal "128" used for a bitmap
    // entry.
    auto description = load(R"(<skin><resources>
        <bitmap name="strip" path="strip.png"/>
        <section name="copy" path="strip" rect="0,4,4,8" mask="#0000FF" alpha="#40"/>
        <section name="view" data="reference" path="strip" size="0,4,4,4" mask="#0000FF"/>
        <section name="file" path="strip.png" rect="0,8,*,12"/>
        </resources></skin>)");
    UBitmap* copy = description->getBitmap("copy");
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isA("UDIBitmap"));
    EXPECT_EQ(copy->getHeight(), 4);
    // The copy has pixels of its own: its row 1 is row 5 of the strip, which lies in the blue
    // frame.
    EXPECT_EQ(pixelOf(copy, 1, 1), kBlue);
    ASSERT_NE(copy->getTransparentColor(), nullptr);
    EXPECT_EQ(copy->getTransparentColor()->getRGB(), 0x0000FFu);
    EXPECT_EQ(static_cast<UDIBitmap*>(copy)->getAlpha(), 0x40);

    UBitmap* view = description->getBitmap("view");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isA("UBitmapSection"));
    // The reference keeps no pixels but points at the very bitmap that the entry "strip" returns.
    EXPECT_EQ(static_cast<UBitmapSection*>(view)->getSource(), description->getBitmap("strip"));
    // A referring section draws its source as it is: no mask.
    EXPECT_EQ(view->getTransparentColor(), nullptr);

    UBitmap* fromFile = description->getBitmap("file");
    ASSERT_NE(fromFile, nullptr);
    // The section names the file directly; rows 8 to 12 are the third frame, 4 rows high and red
    // again.
    EXPECT_EQ(fromFile->getHeight(), 4);
    EXPECT_EQ(pixelOf(fromFile, 0, 0), kRed);
}

TEST_F(SkinResources, PreloadDropsTemporarySourcesWhileTheirProductsKeepDrawing)
{
    // The bitmap in the header is information about the skin. It is read through getInfo() and
    // getPreviewBitmap(), not looked up among the resources.
    auto description = load(R"(<skin><header><bitmap name="Preview-Bitmap" path="img/knob.png"/></header>
        <resources>
        <bitmap name="source" data="temporary" path="strip.png"/>
        <filmstrip name="frames" path="source" framecount="3"/>
        <bitmap name="kept" path="img/knob.png"/>
        <cursor name="hand" path="cursors/cross.cur"/>
        </resources></skin>)");
    FString file;
    EXPECT_TRUE(description->getInfo("Preview-Bitmap", file));
    EXPECT_STREQ(file.text(), "img/knob.png");
    description->preloadResources();
    EXPECT_EQ(description->countPreloads(), 1);
    auto* source = static_cast<FBitmapNode*>(description->findBitmapNode("source"));
    // Here and below the nodes are read directly. A getBitmap() would make a missing bitmap on the
    // spot and hide whether the preload had made or dropped it.
    EXPECT_EQ(source->getBitmap(), nullptr);
    auto* frames = static_cast<UFilmStrip*>(static_cast<FBitmapNode*>(description->findBitmapNode("frames"))->getBitmap());
    ASSERT_NE(frames, nullptr);
    // The node has let go of its temporary bitmap, but the strip made from it still holds it, at
    // its full 12 rows.
    EXPECT_EQ(frames->getSource()->getHeight(), 12);
    // Row 5 lies in frame 5 / 4 = 1, the blue one, so the pixels are still intact.
    EXPECT_EQ(pixelOf(frames->getSource(), 0, 5), kBlue);
    EXPECT_NE(static_cast<FBitmapNode*>(description->findBitmapNode("kept"))->getBitmap(), nullptr);
    EXPECT_NE(static_cast<FCursorNode*>(description->getRoot()->getResources()->findChild("hand", 14, false))->getCursor(),
              nullptr);
    ASSERT_NE(description->getPreviewBitmap(), nullptr);
    EXPECT_EQ(description->getPreviewBitmap()->getWidth(), 4);
    // Made again from its file on the next lookup.
    EXPECT_NE(description->getBitmap("source"), nullptr);

    UBitmap* kept = description->getBitmap("kept");
    // This second reference belongs to the test, next to the one the description holds.
    kept->addRef();
    // The description gives up the bitmap without lowering its count: its reference passes to the
    // caller. The second call finds nothing to give up. Two references are then left, and the
    // releases below return 1 and 0.
    EXPECT_TRUE(description->releaseBitmap(kept));
    EXPECT_FALSE(description->releaseBitmap(kept));
    EXPECT_EQ(kept->release(), 1);
    EXPECT_EQ(kept->release(), 0);
}

TEST_F(SkinResources, CursorsOfTheResourcesAndOfTheScheme)
{
    auto description = load(R"(<skin><resources>
        <cursor name="hand" path="cursors\cross.cur"/>
        <cursor name="broken" path="img/broken.png"/>
        </resources><scheme><cursor name="arrow" path="cursors/cross.cur"/></scheme></skin>)");
    UCursor* hand = description->getCursor("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(hand->getResource(), nullptr);
    // The cursor is stored after the first lookup, as bitmaps are, and the caller does not release
    // it.
    EXPECT_EQ(description->getCursor("hand"), hand);
    // A file that is no cursor gives way to the standard cursor of its name
    // (there is none called "broken").
    EXPECT_EQ(description->getCursor("broken"), nullptr);
    // Unlike description->getCursor(), this call hands out a reference that the caller must
    // release. A cursor in the scheme is no resource, so "arrow" still means the standard one at
    // this point.
    UCursor* arrow = UCursor::getCursorByName("arrow");
    EXPECT_EQ(description->getCursor("arrow"), arrow);
    arrow->release();

    UScheme scheme;
    // Applying the scheme loads its cursor and puts it in place of the standard cursor of that
    // name, so the same call by name now returns the cursor of the skin.
    description->applyScheme(&scheme);
    auto* schemeCursor =
        static_cast<FCursorNode*>(description->getRoot()->getScheme()->findChild("arrow", FTagNode::kCursor, false));
    ASSERT_NE(schemeCursor->getCursor(), nullptr);
    arrow = UCursor::getCursorByName("arrow");
    EXPECT_EQ(arrow, schemeCursor->getCursor());
    arrow->release();
    // The replacement reaches beyond this description. Clearing the cache keeps the arrow of this
    // skin from turning up in later tests.
    UCursor::releaseCache();
}

TEST_F(SkinResources, CollectionsShapesAndAnimations)
{
    auto description = load(R"(<skin><resources>
        <collection name="leds"><bitmap name="on" path="img/knob.png"/><bitmap name="off" path="img/missing.png"/>
          <filmstrip name="blink" path="strip.png" framecount="3"/></collection>
        <collection name="empty"/>
        <bitmap name="body" path="img/knob.png" mask="#FF00FF"/>
        <bitmap name="plain" path="img/knob.png"/>
        <shape name="window"><area bitmap="plain"/><area bitmap="body" offset="3,4" attach="all"/></shape>
        <shape name="none"/>
        <filmstrip name="wheel" path="strip.png" framecount="3"/>
        <animation name="spin" bitmap="wheel" mode="repeat backward"/>
        <animation name="flat" bitmap="plain"/>
        </resources></skin>)");
    UBitmapCollection* leds = description->getCollection("leds");
    ASSERT_NE(leds, nullptr);
    // The picture of "off" does not exist, so that entry is left out and "blink" moves up to index
    // 1.
    EXPECT_EQ(leds->getCount(), 2);
    EXPECT_TRUE(leds->getAt(1)->isA("UFilmStrip"));
    EXPECT_EQ(description->getCollection("leds"), leds);
    // A collection without entries gives null, and so does a shape without areas further down.
    EXPECT_EQ(description->getCollection("empty"), nullptr);

    auto* shape = static_cast<UComplexWindowShape*>(description->getShape("window"));
    ASSERT_NE(shape, nullptr);
    UView* area = shape->getAreas()->getFirstSubView();
    ASSERT_NE(area, nullptr);
    // Two areas are declared, over "plain", which has no mask colour, and "body", which has one; a
    // single view comes out of them.
    EXPECT_EQ(shape->getAreas()->getNextSubView(area), nullptr);
    EXPECT_EQ(description->getShape("window"), shape);
    EXPECT_EQ(description->getShape("none"), nullptr);

    // An animation is handed to the caller, who releases it, whereas bitmaps, collections and
    // shapes stay with the description.
    UAnimation* spin = description->getAnimation("spin", nullptr, nullptr);
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(spin->isA("UFilmStripAnimation"));
    // The mode words are looked at in the low byte alone: "repeat" and "backward" together give
    // 0x20 + 0x01 = 0x21.
    EXPECT_EQ(spin->getFlags() & 0xFF, 0x21);
    EXPECT_EQ(static_cast<UFilmStripAnimation*>(spin)->getStrip(), description->getBitmap("wheel"));
    spin->release();
    // Not over a film strip, and no built-in animation of the name.
    EXPECT_EQ(description->getAnimation("flat", nullptr, nullptr), nullptr);
    auto* animated = new UAnimatedBitmap(description->getBitmap("plain"));
    // No entry is called "blend", so the built-in animation of that name is made for the object
    // passed in. It is released before that object.
    UAnimation* blend = description->getAnimation("blend", nullptr, animated);
    ASSERT_NE(blend, nullptr);
    EXPECT_TRUE(blend->isA("UBlendAnimation"));
    blend->release();
    animated->release();
}

TEST_F(SkinResources, BitmapFontsTakeTheirWidthsWhenASeparatorEndsThem)
{
    struct Case
    {
        // A number below 1 is a share of the cell: 0.5 * 4 = 2 and 0.25 * 4 = 1. From 1 up it
        // counts pixels with the fraction cut off, so 7 stays 7 and 1.5 gives 1, not 6. Spaces,
        // the unit and the "x" before a digit are passed over.
        const char* widths;
        // The widths expected for the three characters. A 4 stands for a character without a width
        // of its own, such as b in the first case, whose entry has no separator after it.
        int32 a, b, c;
    };
    // Cells of 4 pixels (one column over a 4-pixel-wide picture).
    const Case cases[] = {
        {"a=0.5,b=7", 2, 4, 4},
        {"a=0.5,b=7;", 2, 7, 4},
        {"c=1.5;", 4, 4, 1},
        {"a = 0.25 px;b=x3;", 1, 3, 4},
    };
    for (const Case& c : cases) {
        // Adds the width text to each failure message, as the same checks run for four cases.
        SCOPED_TRACE(c.widths);
        // Each case needs a new description, since a font once made is kept and returned again.
        auto description = load(std::string(R"(<skin><resources><bitmap name="glyphs" path="strip.png"/>
            <bitmapfont name="digits" bitmap="glyphs" chars="abc" columns="1" charwidth=")") +
                                c.widths + R"(" fallback="face:Courier|size:9"/>
            <bitmapfont name="lost" bitmap="absent" chars="abc"/></resources></skin>)");
        UBitmapFont* font = description->getBitmapFont("digits");
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(description->getBitmapFont("digits"), font);
        EXPECT_EQ(font->getCellWidth(), 4);
        EXPECT_EQ(font->getCharWidth('a'), c.a);
        EXPECT_EQ(font->getCharWidth('b'), c.b);
        EXPECT_EQ(font->getCharWidth('c'), c.c);
        // A font whose bitmap entry does not exist is not made at all.
        EXPECT_EQ(description->getBitmapFont("lost"), nullptr);
    }
}

TEST(UIDescriptionResources, BitmapsMadeInCodeAreEntriesOfTheResources)
{
    skintest::Description description(new UIDescription);
    auto* bitmap = new UBitmap(FTypes::Point(3, 3));
    description->addBitmap("made", bitmap, nullptr, false);
    // A null bitmap under a name already in use changes nothing: the first bitmap stays and no
    // second entry appears.
    description->addBitmap("made", nullptr, nullptr, false);
    EXPECT_EQ(description->getBitmap("made"), bitmap);
    EXPECT_EQ(description->getRoot()->getResources()->countChildren(), 1);
    // The entry holds a reference of its own, so the bitmap outlives the one given back here. The
    // pointer is not used again; the next line looks the bitmap up by name.
    bitmap->release();
    EXPECT_EQ(description->getBitmap("made")->getWidth(), 3);
}

TEST(UIDescriptionResources, TextElementsTakeTheFontOfTheEnclosingFontElement)
{
    FFontNode font;
    font.setFace("Courier");
    auto* inner = new FTagNode;
    font.appendChild(inner);
    UFont found;
    // The search goes up from the element to its parents and finds the font element that encloses
    // it. A node without a parent has nothing to search and returns false.
    EXPECT_TRUE(inner->getFont(found));
    FTagNode alone;
    EXPECT_FALSE(alone.getFont(found));
    // A font element does not count as its own enclosing one.
    const FTagNode& asTag = font;
    // The call goes through the base type, so the getFont() declared for FTagNode is chosen. It
    // begins at the parent, and this font element has none.
    EXPECT_FALSE(asTag.getFont(found));
}

namespace {

// A preset document "<root>" holding object as "Preset".
std::string presetDocument(const char* root, CmObject* object)
{
    auto* document = new FAttributes;
    // The callers pass a new object and never release it, so it belongs to the document from here
    // on and goes when the document does.
    document->setObject("Preset", object, true);
    FMemoryStream out;
    {
        // The inner block ends the archive before the stream is read, so whatever it writes on
        // closing is included. It also ends before the document is released.
        FXmlArchive archive(&out, true);
        EXPECT_TRUE(archive.write(root, *document));
    }
    document->release();
    // The size is passed along because the stream data need not end in a zero byte.
    return std::string(reinterpret_cast<const char*>(out.getData()), size_t(out.getSize()));
}

}  // namespace

TEST_F(SkinResources, PresetsGoIntoTheirListOnlyOfTheExpectedClass)
{
    std::filesystem::create_directories(skin / "presets");
    // The root element has to be the data name of the entry followed by "Preset": "SkinTestTheme"
    // gives "SkinTestThemePreset".
    folder.write("Skin/presets/warm.xml", presetDocument("SkinTestThemePreset", new CmString("warm")));
    folder.write("Skin/presets/cold.xml", presetDocument("SkinTestThemePreset", new CmString("cold")));
    // The files from here on each break one condition: this one has the right root but holds an
    // FAttributes, the next holds a CmString under a wrong root, and the last is a good preset
    // that lies outside the skin.
    folder.write("Skin/presets/other.xml", presetDocument("SkinTestThemePreset", new FAttributes));
    folder.write("Skin/presets/wrongroot.xml", presetDocument("OtherPreset", new CmString("x")));
    folder.write("outside.xml", presetDocument("SkinTestThemePreset", new CmString("outside")));
    auto description = load(R"(<skin><resources>
        <preset name="Warm" data="SkinTestTheme" path="presets\warm.xml"/>
        <preset name="Other" data="SkinTestTheme" path="presets/other.xml"/>
        <preset name="Cold" data="SkinTestTheme" path="presets/cold.xml" flags="temporary"/>
        <preset name="Root" data="SkinTestTheme" path="presets/wrongroot.xml"/>
        <preset name="Away" data="SkinTestTheme" path="../outside.xml"/>
        <preset name="Missing" data="SkinTestTheme" path="presets/missing.xml"/>
        </resources></skin>)");
    description->loadPresets();
    // The pool is one shared instance, so the test uses a list name of its own and empties that
    // list at the end.
    FPresetList* list = FPresetPool::instance()->getList("SkinTestTheme", FPresetList::kInPoolFile);
    ASSERT_NE(list, nullptr);
    // The resources are kept in name order: Cold comes before Warm.
    ASSERT_EQ(list->countPresets(), 2);
    EXPECT_STREQ(list->getPresetName(0), "Cold");
    // The flag "temporary" on the entry makes the preset one that cannot be modified; "Warm" has
    // no flag and can be.
    EXPECT_FALSE(list->isModifiable(0));
    EXPECT_STREQ(list->getPresetName(1), "Warm");
    EXPECT_TRUE(list->isModifiable(1));
    ASSERT_NE(list->getPresetObject(1), nullptr);
    EXPECT_TRUE(list->getPresetObject(1)->isA("CmString"));
    // The list belongs to the pool and outlives the description, so its presets are taken out here
    // to keep them from later tests.
    list->clear();
}
