// The resource elements: "res", "bitmap", "filmstrip", "dbitmap",
// "themebitmap", "section", "cursor", "preset", and the elements that
// combine them: "collection", "animation", "shape", "area"; the "script"
// element's compiled script.
#include <gtest/gtest.h>

#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UCursor.h"
#include "skin/FAnimationNode.h"
#include "skin/FAreaNode.h"
#include "skin/FBitmapNode.h"
#include "skin/FCursorNode.h"
#include "skin/FDynamicBitmapNode.h"
#include "skin/FFilmStripNode.h"
#include "skin/FPresetNode.h"
#include "skin/FScriptNode.h"
#include "skin/FSectionNode.h"
#include "skin/SkinElementTestSupport.h"
#include "skin/UIScript.h"

using namespace skintest;

namespace bitmap_node_test {

// Checks the resource elements by parsing attributes into nodes, comparing the values held and
// passing nodes through their attribute and binary record forms. Two tables drive much of it:
// optionField turns a node and an attribute name into one number for the option rows, and each
// record row builds its expected bytes in a lambda. The later tests cover what such a row can't
// hold: validity, competing attributes, false counts and markers, and object lifetime. For
// bitmaps, cursors and compiled scripts a final release() must return 0, which shows that the node
// has given up its own reference.
int32 optionField(const FTagNode& node, const char* attribute)
{
    const std::string name(attribute);
    switch (node.getTagIndex()) {
    // The table tests one numeric option of a bitmap node, so the attribute name is not looked at.
    // The dynamic bitmap, preset, animation and area cases work the same way.
    case FBitmapNode::kKind:
        return static_cast<const FBitmapNode&>(node).getAlpha();
    case FFilmStripNode::kKind: {
        const auto& strip = static_cast<const FFilmStripNode&>(node);
        if (name == "framealign")
            return strip.getFrameAlignment();
        if (name == "interval")
            return strip.getInterval();
        // Anything but "framecount" reads the default frame here, so a row for a further film
        // strip attribute needs its own test above this line.
        return name == "framecount" ? strip.getFrameCount() : strip.getDefaultFrame();
    }
    case FDynamicBitmapNode::kKind:
        return static_cast<const FDynamicBitmapNode&>(node).getStyle();
    case FPresetNode::kKind:
        return static_cast<const FPresetNode&>(node).getFlags();
    case FAnimationNode::kKind:
        return static_cast<const FAnimationNode&>(node).getMode();
    case FAreaNode::kKind:
        return static_cast<const FAreaNode&>(node).getAttach();
    }
    // No row expects this number, so a kind without a case above fails its comparison instead of
    // passing by chance with a 0.
    return -12345;
}

// A row gives kind, attribute, text (null when the attribute is absent), the number held and the
// text written back. Numbers may be decimal or hex after "#": "#20" is 32. An interval of 0 or
// below falls back to 100. Area sides are bits, left 0x100, top 0x200, right 0x400 and bottom
// 0x800, so "left top" gives 0x300 and the four together are written as "all". Next to another
// word "all" adds nothing: "all right" is just 0x400.
const OptionCase kOptionCases[] = {
    {8, "alpha", nullptr, -1, ""},
    {8, "alpha", "128", 128, "#80"},
    {8, "alpha", "#80", 128, "#80"},
    {8, "alpha", "5", 5, "#05"},
    {9, "interval", nullptr, 100, "100"},
    {9, "interval", "0", 100, "100"},
    {9, "interval", "-3", 100, "100"},
    {9, "interval", "#20", 32, "32"},
    {9, "framecount", "12", 12, "12"},
    {9, "defaultframe", "3", 3, "3"},
    // The first row of the table that occurs wins, not the first word.
    {9, "framealign", "horizontal vertical", 0, "vertical"},
    {9, "framealign", "horizontal", 1, "horizontal"},
    {10, "style", "vrepeat hrepeat", 0x3, "hrepeat|vrepeat"},
    {10, "style", nullptr, 0, ""},
    {20, "flags", "temporary", 0x1, "temporary"},
    {20, "flags", "lasting", 0, ""},
    {15, "mode", "repeat backward", 0x21, "repeat backward"},
    {15, "mode", "once", 0, "once"},
    {15, "mode", "done-draw-disable interrupt", 0x140, "done-draw-disable interrupt"},
    {19, "attach", "all", 0xF00, "all"},
    {19, "attach", "left top", 0x300, "left|top"},
    {19, "attach", "all right", 0x400, "right"},
    {19, "attach", "left top right bottom", 0xF00, "all"},
};

class ResourceOptionTest : public testing::TestWithParam<OptionCase>
{
};

TEST_P(ResourceOptionTest, ReadsTheFieldAndWritesItBack)
{
    checkOptionCase(GetParam(), optionField, true);
}

INSTANTIATE_TEST_SUITE_P(Table, ResourceOptionTest, testing::ValuesIn(kOptionCases));

// A row holds a label, the kind, the attributes parsed, the expected bytes and the attributes
// expected after reading back. Paths are stored with "/" and come back with "\". A mask is a 1
// followed by its colour, each part moved up eight bits (#10 becomes 0x1000); without a mask a
// lone 0 stands there. Alpha follows, -1 when absent, then a bitmap marker, 0 for none. The
// "center" text is position and size but the record holds edges: 4,4,8,8 is stored as 4,4,12,12. A
// "*" in "rect" becomes 2147483647.
const RecordCase kRecordCases[] = {
    {"res", 7, {{"name", "r"}, {"path", "skin\\data\\a.bin"}},
     [](RecordBytes& r) { r.tag("r", "").text("skin/data/a.bin"); }, {{"path", "skin\\data\\a.bin"}}},
    {"bitmap with mask and alpha", 8, {{"name", "b"}, {"data", "temporary"}, {"path", "k.png"}, {"mask", "#102030"}, {"alpha", "128"}},
     [](RecordBytes& r) { r.tag("b", "temporary").text("k.png").i32(1).color(0x1000, 0x2000, 0x3000).i16(128).i32(0); },
     {{"path", "k.png"}, {"mask", "#102030"}, {"alpha", "#80"}}},
    {"bitmap without mask", 8, {{"name", "b"}, {"path", "k.png"}},
     [](RecordBytes& r) { r.tag("b", "").text("k.png").i32(0).i16(-1).i32(0); },
     {{"path", "k.png"}, {"mask", ""}, {"alpha", ""}}},
    {"filmstrip", 9,
     {{"name", "f"}, {"path", "f.png"}, {"framecount", "31"}, {"defaultframe", "2"}, {"framealign", "horizontal"},
      {"interval", "40"}},
     [](RecordBytes& r) { r.tag("f", "").text("f.png").i32(0).i16(-1).i32(0).i32(31).i32(2).i32(1).i32(40); },
     {{"path", "f.png"}, {"mask", ""}, {"alpha", ""}, {"framecount", "31"}, {"defaultframe", "2"},
      {"framealign", "horizontal"}, {"interval", "40"}}},
    {"dbitmap", 10, {{"name", "d"}, {"path", "d.png"}, {"style", "hrepeat"}, {"center", "4,4,8,8"}},
     [](RecordBytes& r) { r.tag("d", "").text("d.png").i32(0).i16(-1).i32(0).i32(1).i32(4).i32(4).i32(12).i32(12); },
     {{"path", "d.png"}, {"mask", ""}, {"alpha", ""}, {"style", "hrepeat"}, {"center", "4,4,8,8"}}},
    {"themebitmap", 11, {{"name", "t"}, {"path", "t.png"}, {"group", "Meters"}},
     [](RecordBytes& r) { r.tag("t", "").text("t.png").i32(0).i16(-1).i32(0).text("Meters"); },
     {{"path", "t.png"}, {"mask", ""}, {"alpha", ""}, {"group", "Meters"}}},
    {"section", 13, {{"name", "s"}, {"data", "reference"}, {"path", "strip"}, {"rect", "0,0,*,10"}},
     [](RecordBytes& r) { r.tag("s", "reference").text("strip").i32(0).i16(-1).i32(0).i32(0).i32(0).i32(2147483647).i32(10); },
     {{"path", "strip"}, {"mask", ""}, {"alpha", ""}, {"rect", "0,0,2147483647,10"}}},
    {"cursor", 14, {{"name", "hand"}, {"path", "cursors\\hand.cur"}},
     [](RecordBytes& r) { r.tag("hand", "").text("cursors/hand.cur"); }, {{"path", "cursors\\hand.cur"}}},
    {"preset", 20, {{"name", "Warm"}, {"data", "Theme"}, {"path", "warm.xml"}, {"flags", "temporary"}},
     [](RecordBytes& r) { r.tag("Warm", "Theme").text("warm.xml").i32(1); },
     {{"path", "warm.xml"}, {"flags", "temporary"}}},
    {"collection", 12, {{"name", "c"}}, [](RecordBytes& r) { r.tag("c", ""); }, {}},
    {"shape", 18, {{"name", "s"}, {"data", "x"}}, [](RecordBytes& r) { r.tag("s", "x"); }, {}},
    {"area", 19, {{"name", "a"}, {"bitmap", "body"}, {"offset", "3,-4"}, {"attach", "right bottom"}},
     [](RecordBytes& r) { r.tag("a", "").i32(0xC00).text("body").i32(3).i32(-4); },
     {{"bitmap", "body"}, {"offset", "3,-4"}, {"attach", "right|bottom"}}},
    {"animation", 15, {{"name", "spin"}, {"bitmap", "wheel"}, {"mode", "repeat"}},
     [](RecordBytes& r) {
         // An animation stores its mode (1 for "repeat"), then the number of attributes, then that
         // many name and value texts. The count here is 3 because "name" is in the list as well,
         // although the tag already carries it.
         r.tag("spin", "").i16(1).i32(3).text("name").text("spin").text("bitmap").text("wheel").text("mode").text("repeat");
     },
     {{"bitmap", "wheel"}, {"mode", "repeat"}}},
    {"animation without attributes", 15, {},
     [](RecordBytes& r) { r.tag("", "").i16(0).i32(0); }, {{"bitmap", ""}, {"mode", ""}}},
};

class ResourceRecordTest : public testing::TestWithParam<RecordCase>
{
};

TEST_P(ResourceRecordTest, WritesTheRecordTableAndReadsItBack)
{
    checkRecordCase(GetParam());
}

// ValuesIn takes the whole array, so a row added to kRecordCases is run without any other change.
INSTANTIATE_TEST_SUITE_P(Table, ResourceRecordTest, testing::ValuesIn(kRecordCases));

TEST(FBitmapNode, ValidityNeedsAPathAndWhatEachKindAdds)
{
    struct Case
    {
        int32 kind;
        Pairs attributes;
        bool valid;
    };
    // A path is enough for a bitmap or a cursor. A film strip also needs a frame count above 0,
    // and a section a rectangle with some area: "0,0,10,0" has no height and fails. An area
    // depends on its bitmap name instead of a path, and an animation is valid with no attributes
    // at all.
    const Case cases[] = {
        {7, {}, false},
        {8, {{"name", "b"}}, false},
        {8, {{"path", "b.png"}}, true},
        {9, {{"path", "f.png"}}, false},
        {9, {{"path", "f.png"}, {"framecount", "0"}}, false},
        {9, {{"path", "f.png"}, {"framecount", "2"}}, true},
        {13, {{"path", "s.png"}, {"rect", "0,0,10,0"}}, false},
        {13, {{"path", "s.png"}, {"rect", "0,0,10,10"}}, true},
        {14, {{"path", "c.cur"}}, true},
        {20, {}, false},
        {19, {}, false},
        {19, {{"bitmap", "b"}}, true},
        {15, {}, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FTagNode> node(createTagNode(c.kind));
        AttributeList list(c.attributes);
        node->parseAttributes(list.get());
        // The kind is added to the message because the rows share this one line, and an EXPECT
        // lets the remaining rows run after a failure.
        EXPECT_EQ(node->isValid(), c.valid) << "kind " << c.kind;
    }
}

TEST(FSectionNode, TakesTheSizeOnlyWhenTheRectIsIncomplete)
{
    struct Case
    {
        Pairs attributes;
        FTypes::Rect section;
    };
    // "rect" gives edges, while "size" gives a position with width and height. With three numbers
    // "rect" is incomplete, so "10,10,20,5" is used and becomes the edges 10, 10, 10+20=30 and
    // 10+5=15. A complete "rect" wins over "size". In the third row 2147483647+5 would overflow,
    // so the right edge stays at 2147483647. Text without numbers leaves the empty default.
    const Case cases[] = {
        {{{"rect", "1,2,3"}, {"size", "10,10,20,5"}}, FTypes::Rect(10, 10, 30, 15)},
        {{{"rect", "1,2,3,4"}, {"size", "10,10,20,5"}}, FTypes::Rect(1, 2, 3, 4)},
        {{{"size", "2147483647,0,5,5"}}, FTypes::Rect(2147483647, 0, 2147483647, 5)},
        {{{"rect", "x"}}, FTypes::Rect()},
    };
    for (const Case& c : cases) {
        FSectionNode node;
        AttributeList list(c.attributes);
        node.parseAttributes(list.get());
        const FTypes::Rect& got = node.getSection();
        EXPECT_TRUE(got.left == c.section.left && got.top == c.section.top && got.right == c.section.right &&
                    got.bottom == c.section.bottom)
            << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    }
}

TEST(FBitmapNode, ReadingAgainDropsTheBitmapAndARecordCarryingOneFails)
{
    auto node = parseNode(8, {{"name", "b"}, {"path", "b.png"}});
    auto& bitmapNode = static_cast<FBitmapNode&>(*node);
    UBitmap* bitmap = new UBitmap(FTypes::Point(2, 2));
    // The test keeps the reference it got from new, and the node holds one of its own, so the
    // pointer stays valid for the checks below.
    bitmapNode.setBitmap(bitmap);
    EXPECT_EQ(bitmapNode.getBitmap(), bitmap);
    AttributeList again({{"name", "b"}, {"path", "b.png"}});
    // The path is the same as before and the bitmap still goes; a cursor node, tested below, keeps
    // its cursor in this situation.
    bitmapNode.parseAttributes(again.get());
    EXPECT_EQ(bitmapNode.getBitmap(), nullptr);
    // A result of 0 means the test held the last reference. Had the node kept its own, 1 would be
    // left.
    EXPECT_EQ(bitmap->release(), 0);

    // A record whose marker announces a bitmap that is not there fails.
    RecordBytes carrying(FStreamer::kLittleEndian);
    // This marker sits where the table rows have a 0 after alpha. It promises bitmap data, but
    // just a 0 follows, so the read must report failure.
    carrying.tag("b", "").text("b.png").i32(0).i16(-1).i32(FBitmapNode::kBitmapMarker).i32(0);
    FBitmapNode back;
    EXPECT_FALSE(readRecord(back, carrying.get(), FStreamer::kLittleEndian));
}

TEST(FCursorNode, KeepsItsCursorWhileThePathStaysTheSame)
{
    auto node = parseNode(14, {{"name", "hand"}, {"path", "c\\hand.cur"}});
    auto& cursorNode = static_cast<FCursorNode&>(*node);
    auto* cursor = new UCursor(uint16(3));
    cursorNode.setCursor(cursor);
    // The path differs from the first one just in its separator. Both spellings count as the same
    // path, so parsing again must not drop the cursor.
    AttributeList same({{"name", "hand"}, {"path", "c/hand.cur"}});
    cursorNode.parseAttributes(same.get());
    EXPECT_EQ(cursorNode.getCursor(), cursor);
    AttributeList other({{"name", "hand"}, {"path", "c/other.cur"}});
    cursorNode.parseAttributes(other.get());
    EXPECT_EQ(cursorNode.getCursor(), nullptr);
    EXPECT_EQ(cursor->release(), 0);
}

TEST(FAnimationNode, WritesBackTheAttributesItWasReadWith)
{
    auto node = parseNode(15, {{"name", "spin"}, {"class", "wheel"}, {"bitmap", "strip"}, {"mode", "repeat"}});
    const auto& animation = static_cast<const FAnimationNode&>(*node);
    EXPECT_STREQ(animation.getBitmapName(), "strip");
    EXPECT_STREQ(animation.getClassName(), "wheel");
    // The attributes come back in the order they were read, with an empty "data" placed after the
    // name although none was given.
    EXPECT_EQ(writtenAttributes(*node), (Pairs{{"name", "spin"}, {"data", ""}, {"class", "wheel"}, {"bitmap", "strip"},
                                               {"mode", "repeat"}}));
    // A count beyond the bytes left fails instead of reading attributes
    // that are not there.
    RecordBytes lying(FStreamer::kBigEndian);
    lying.tag("a", "").i16(0).i32(1000000).text("name").text("a");
    FAnimationNode back;
    EXPECT_FALSE(readRecord(back, lying.get(), FStreamer::kBigEndian));
    RecordBytes negative(FStreamer::kBigEndian);
    // A negative count must be refused too, not taken as an empty list.
    negative.tag("a", "").i16(0).i32(-1);
    EXPECT_FALSE(readRecord(back, negative.get(), FStreamer::kBigEndian));
}

TEST(FAnimationNode, ClassIsAFilmStripUntilAListWasRead)
{
    // A node made in code keeps no list: its animation is a film strip.
    FAnimationNode made;
    EXPECT_STREQ(made.getClassName(), "filmstrip");
    // A list read without "class" names none.
    auto read = parseNode(15, {{"name", "spin"}, {"bitmap", "strip"}});
    EXPECT_STREQ(static_cast<const FAnimationNode&>(*read).getClassName(), "");
}

// One number does not make a point: the 5 is not taken as a horizontal offset, and the offset
// stays at 0,0. Without "attach" no side bit is set.
TEST(FAreaNode, OffsetOfOneNumberAndAbsentAttachKeepTheirValues)
{
    auto node = parseNode(19, {{"bitmap", "b"}, {"offset", "5"}});
    const auto& area = static_cast<const FAreaNode&>(*node);
    EXPECT_EQ(xy(area.getOffset()), std::make_pair(0, 0));
    EXPECT_EQ(area.getAttach(), 0);
}

TEST(FScriptNode, DropsItsCompiledScriptWheneverItsTextCanChange)
{
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    struct Step
    {
        const char* what;
        void (*change)(FScriptNode& node);
    };
    const Step steps[] = {
        {"new text", [](FScriptNode& node) { node.setText("b();"); }},
        {"more content", [](FScriptNode& node) { node.appendText("c();", 4); }},
        {"read again", [](FScriptNode& node) {
             // The list holds no script text, yet parsing it must still drop the compiled script.
             AttributeList list({{"name", "s"}});
             node.parseAttributes(list.get());
         }},
        {"read from a record", [](FScriptNode& node) {
             RecordBytes record(FStreamer::kLittleEndian);
             record.tag("s", "").text("d();");
             EXPECT_TRUE(readRecord(node, record.get(), FStreamer::kLittleEndian));
         }},
    };
    // Each step gets a fresh node and a fresh compiled script, so one way of changing the text
    // can't hide a failure in another.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        FScriptNode node;
        node.setText("a();");
        auto* compiled = new UIScript;
        node.setCompiled(compiled);
        EXPECT_EQ(node.getCompiled(), compiled);
        step.change(node);
        EXPECT_EQ(node.getCompiled(), nullptr);
        EXPECT_EQ(compiled->release(), 0);
    }
    FScriptNode runs;
    // Text can arrive in pieces. The second argument is the piece's length without the closing
    // null, and the pieces are joined in call order.
    runs.appendText("a(", 2);
    runs.appendText(");", 2);
    EXPECT_STREQ(runs.getText(), "a();");
}

}  // namespace bitmap_node_test
