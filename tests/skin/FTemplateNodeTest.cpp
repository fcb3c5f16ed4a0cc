// The "template" element.
#include <gtest/gtest.h>

#include "gui/bitmaps/UWindowShape.h"
#include "skin/FTemplateNode.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace template_node_test {

// The cast is unchecked, so the node must be of kind 47, as it is throughout these tests.
FTemplateNode& asTemplate(std::unique_ptr<FTagNode>& node)
{
    return static_cast<FTemplateNode&>(*node);
}

// A style holds at most one kind, whose bits go into the window style together with the separate
// flags. With "dialogstyle|windowstyle" the result is 0xFF and not 0x400FF, which both kinds
// together would give.
TEST(FTemplateNode, StyleIsOneKindAndFlags)
{
    struct Case
    {
        const char* in;
        int32 windowStyle;
        int32 kind;
        const char* out;
    };
    // The written text names the kind and then each flag whose bit is set, even if the kind
    // brought it in: "dialogstyle" alone accounts for "title" and "menu". In the fourth row
    // "rememberpos" adds 0x2000 to 0x400F2, which makes 0x420F2.
    const Case cases[] = {
        {nullptr, 0, 0, ""},
        // The kind table is searched in its own order, not the text's.
        {"dialogstyle|windowstyle", 0xFF, 0xFF, "windowstyle|title|menu|sizable|minimize|maximize"},
        {"windowstyle", 0xFF, 0xFF, "windowstyle|title|menu|sizable|minimize|maximize"},
        {"dialogstyle|rememberpos", 0x420F2, 0x400F2, "dialogstyle|title|menu|rememberpos"},
        {"notitle", 0, 0, ""},
        {"skinstyle", 0x10008200, 0x10008200, "skinstyle|noframe|noerase|clientmovable"},
        {"title sizegrip", 0x840, 0, "title|sizegrip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in ? c.in : "(absent)");
        // A null input leaves the attribute out altogether, which differs from giving it an empty
        // value.
        AttributeList list(c.in ? Pairs{{"style", c.in}} : Pairs{});
        std::unique_ptr<FTagNode> node(createTagNode(47));
        node->parseAttributes(list.get());
        EXPECT_EQ(asTemplate(node).getWindowStyle(), c.windowStyle);
        EXPECT_EQ(asTemplate(node).getStyleKind(), c.kind);
        const std::string written = writtenValue(*node, "style");
        EXPECT_EQ(written, c.out);
        // Reading the longer written form must change nothing: flags that the kind already
        // contains add no new bits.
        auto again = parseNode(47, {{"style", written.c_str()}});
        EXPECT_EQ(asTemplate(again).getWindowStyle(), c.windowStyle);
        EXPECT_EQ(asTemplate(again).getStyleKind(), c.kind);
    }
}

TEST(FTemplateNode, WritesItsAttributesInOrder)
{
    auto node = parseNode(47, {{"name", "Dialog"},
                               {"help", "topic"},
                               {"sizelimit", "0,0,*,*"},
                               {"buttons", "cancel ok"},
                               {"background", "back"},
                               {"background-style", "hrepeat|keepaspect"},
                               {"shape", "round"},
                               {"scheme", "dark"}});
    // Pairs are compared in sequence, so this fixes the order of writing, whatever order the
    // attributes were read in. The button names follow suit: "cancel ok" comes back as
    // "ok|cancel". A star in the size limit is read as the largest int32 and written as that
    // number.
    const Pairs expected{{"background", "back"},
                         {"shape", "round"},
                         {"scheme", "dark"},
                         {"buttons", "ok|cancel"},
                         {"style", ""},
                         {"background-style", "hrepeat|keepaspect"},
                         {"sizelimit", "0,0,2147483647,2147483647"},
                         {"help", "topic"}};
    EXPECT_EQ(ownAttributes(*node), expected);
    EXPECT_EQ(asTemplate(node).getButtons(), 0x3);
    EXPECT_EQ(asTemplate(node).getSizeLimit(), URect(0, 0, 2147483647, 2147483647));
}

TEST(FTemplateNode, SizeLimitAbsentOrShortStaysZero)
{
    auto absent = parseNode(47, {});
    EXPECT_EQ(writtenValue(*absent, "sizelimit"), "0,0,0,0");
    // Three numbers do not make a rectangle, so none of them is taken and the limit keeps its
    // default.
    auto shortLimit = parseNode(47, {{"sizelimit", "1,2,3"}});
    EXPECT_EQ(asTemplate(shortLimit).getSizeLimit(), URect());
}

TEST(FTemplateNode, IsItsOwnTemplate)
{
    std::unique_ptr<FTagNode> node(createTagNode(47));
    EXPECT_EQ(asTemplate(node).getTemplate(), node.get());
    EXPECT_TRUE(node->isKindOf(47));
    EXPECT_TRUE(node->isKindOf(46));
}

// Counts its references; deleted at zero.
class CountedShape : public UWindowShape
{
public:
    // The flag is owned by the test and must outlive the shape, whose destructor writes to it.
    explicit CountedShape(bool* deleted) : deleted(deleted) {}
    ~CountedShape() override { *deleted = true; }

private:
    bool* deleted;
};

// The count goes from 1 at creation to 2 with the first setShape and back to 1 after the release.
// Setting the same shape again must not drop the old reference before the new one is taken, or the
// count would reach zero and the node would keep a deleted shape.
TEST(FTemplateNode, SetShapeWithTheShapeHeldKeepsItAlive)
{
    bool deleted = false;
    auto* shape = new CountedShape(&deleted);
    {
        // The inner scope destroys the node before the last check, which shows that the node gives
        // up its reference and that no extra one was left by the second call.
        std::unique_ptr<FTagNode> node(createTagNode(47));
        asTemplate(node).setShape(shape);
        shape->release();  // the node's reference is now the only one
        asTemplate(node).setShape(shape);
        EXPECT_FALSE(deleted);
        EXPECT_EQ(asTemplate(node).getShape(), shape);
    }
    EXPECT_TRUE(deleted);
}

// Each case gives a label, the kind, the attributes to read, the expected bytes and the attributes
// after reading the record back. "title" changes nothing in 0x400F2, since the dialog style has
// that bit already. After reading, the kind is gone and only the names of its flags, "title|menu",
// are written.
const RecordCase kRecordCases[] = {
    {"template",
     47,
     {{"name", "T"},
      {"size", "1,2,3,4"},
      {"background", "back"},
      {"shape", "round"},
      {"scheme", "dark"},
      {"buttons", "ok"},
      {"style", "dialogstyle|title"},
      {"background-style", "scale"},
      {"sizelimit", "0,0,800,600"},
      {"help", "topic"}},
     [](RecordBytes& r) {
         r.view("T", 1, 2, 3, 4).text("back").text("round").text("dark").i8(1).i32(0x400F2).text("topic");
     },
     // Style kind, background style and size limit are not part of the
     // record; the window style keeps the kind's bits.
     {{"background", "back"},
      {"shape", "round"},
      {"scheme", "dark"},
      {"buttons", "ok"},
      {"style", "title|menu"},
      {"background-style", ""},
      {"sizelimit", "0,0,0,0"},
      {"help", "topic"}}},
};

class TemplateRecordTest : public testing::TestWithParam<RecordCase>
{
};

TEST_P(TemplateRecordTest, IsByteExactAndReadsBack)
{
    // The shared helper does the comparison, so another record needs only a new entry in the table
    // above.
    checkRecordCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, TemplateRecordTest, testing::ValuesIn(kRecordCases));

}  // namespace template_node_test
