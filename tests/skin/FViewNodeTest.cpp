/*
 * Checks a view node along its whole path: attributes are parsed into fields, and the fields are
 * written back as element text or as a binary record and read again. The helpers parsed and
 * written stand at the two ends of that path, so most tests compare plain text or numbers. Other
 * tests build small trees to check what a node takes from its children (bounds) or its ancestors
 * (template). The last test links the two sides: an expression must be resolved in its template
 * before the record can carry the result as numbers.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "containers/CmArray.h"
#include "io/FMemoryStream.h"
#include "skin/FTemplateNode.h"
#include "skin/FViewNode.h"
#include "skin/SkinAttributes.h"
#include "SkinTestSupport.h"

namespace {

// An aggregate, so that a braced list of name and value pairs can be passed straight to parsed.
struct Attribute
{
    const char* name;
    const char* value;
};

// A view node read from the attributes.
std::unique_ptr<FViewNode> parsed(std::initializer_list<Attribute> attributes)
{
    CmArray list;
    initAttributeList(list);
    for (const Attribute& a : attributes)
        setAttribute(list, a.name, a.value);
    auto node = std::make_unique<FViewNode>();
    node->parseAttributes(list);
    return node;
}

// Returns the complete element text, so a comparison with it also fixes attribute order, escaping
// and which attributes are left out.
std::string written(const FTagNode& node)
{
    FString text;
    node.toElementText(text);
    return text.text();
}

// Compares edge by edge so that a failure names the edge that differs.
void expectRect(const URect& rect, int32 left, int32 top, int32 right, int32 bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

}  // namespace

TEST(FViewNode, GeometryFromSizeRectOrExpression)
{
    struct Case
    {
        Attribute geometry;
        URect rect;
        // Empty when the geometry was given in numbers; otherwise the text exactly as it was read.
        const char* expression;
    };
    constexpr int32 kMax = std::numeric_limits<int32>::max();
    // "size" holds left, top, width and height, "rect" holds the four edges: "10,20,100,50" gives
    // right 10+100 = 110 and bottom 20+50 = 70, the same as the rect "10,20,110,70". Text that is
    // not four numbers is kept as an expression and the rect stays empty until it is resolved. In
    // "100,-5,*,*" the right edge 100+kMax is capped at kMax, while the bottom, -5+kMax, fits.
    for (const Case& c : {Case{{"size", "10,20,100,50"}, URect(10, 20, 110, 70), ""},
                          Case{{"rect", "10,20,110,70"}, URect(10, 20, 110, 70), ""},
                          Case{{"size", "left+5,top,width,20"}, URect(), "left+5,top,width,20"},
                          // "*" on a left far from 0 saturates instead of wrapping.
                          Case{{"size", "100,-5,*,*"}, URect(100, -5, kMax, kMax - 5), ""},
                          Case{{"rect", "0,0,*,*"}, URect(0, 0, kMax, kMax), ""},
                          Case{{"other", "1,2,3,4"}, URect(), ""}})
    {
        SCOPED_TRACE(c.geometry.value);
        auto node = parsed({{"name", "v"}, c.geometry});
        const URect rect = node->getRect();
        expectRect(rect, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        EXPECT_STREQ(node->getRectExpression(), c.expression);
    }
}

TEST(FViewNode, AttachAndFocusWords)
{
    struct Case
    {
        const char* attach;
        int32 flags;
    };
    // The bits are left 0x100, top 0x200, right 0x400 and bottom 0x800, so "top bottom" gives
    // 0xA00. "all" counts only when it is the entire text: in "all|left" it is ignored and left
    // alone remains. Matching is case-sensitive, so "All" sets nothing.
    for (const Case& c : {Case{"all", 0xF00}, Case{"all|left", 0x100}, Case{"left|right", 0x500},
                          Case{"top bottom", 0xA00}, Case{"All", 0}})
        EXPECT_EQ(parsed({{"attach", c.attach}})->getAttach(), c.flags) << c.attach;
    // Only these words switch focus off; "yes" and a missing attribute both leave it on.
    for (const char* focus : {"no", "none"})
        EXPECT_TRUE(parsed({{"focus", focus}})->isNoFocus()) << focus;
    EXPECT_FALSE(parsed({{"focus", "yes"}})->isNoFocus());
    EXPECT_FALSE(parsed({})->isNoFocus());
}

TEST(FViewNode, WritesItsAttributesInOrder)
{
    auto node = parsed({{"name", "gain"}, {"data", "Mixer"}, {"size", "1,2,3,4"}, {"attach", "all"},
                        {"title", "Gain"}, {"tip", "Input \"gain\""}, {"cursor", "hand"}, {"focus", "no"}});
    EXPECT_EQ(written(*node), "<view name=\"gain\" data=\"Mixer\" size=\"1,2,3,4\" attach=\"all\" title=\"Gain\" "
                              "tip=\"Input &quot;gain&quot;\" cursor=\"hand\" focus=\"no\"/>");
    CmArray list;
    initAttributeList(list);
    // An empty rect still writes "size", but with an empty value, whereas "focus" is left out
    // entirely unless focus is off. The checks therefore tell an empty string from a null pointer.
    FViewNode zero;
    zero.writeAttributes(list);
    ASSERT_NE(getAttributeValue(list, "size"), nullptr);
    EXPECT_STREQ(getAttributeValue(list, "size"), "");
    EXPECT_EQ(getAttributeValue(list, "focus"), nullptr);
    // 0x500 is 0x100 + 0x400, written as words joined by "|".
    node->setAttach(0x500);
    EXPECT_NE(written(*node).find("attach=\"left|right\""), std::string::npos);
}

TEST(FViewNode, EmptyGeometryTakesTheBoundsOfItsViews)
{
    FViewNode group;
    group.appendChild(new FViewNode("a", URect(0, 0, 10, 10)));
    // A plain tag node has no geometry of its own, yet the views below it count: joining
    // (0,0,10,10) and (20,5,30,15) gives (0,0,30,15).
    auto* plain = new FTagNode;
    plain->appendChild(new FViewNode("b", URect(20, 5, 30, 15)));
    group.appendChild(plain);
    expectRect(group.getBounds(), 0, 0, 30, 15);
    FViewNode lone;
    expectRect(lone.getBounds(), 0, 0, 0, 0);
    // A view with a non-empty rect answers with that rect and ignores its children, even one that
    // is larger.
    FViewNode sized("s", URect(1, 1, 5, 5));
    sized.appendChild(new FViewNode("big", URect(0, 0, 100, 100)));
    expectRect(sized.getBounds(), 1, 1, 5, 5);
}

// The search starts at the node itself, so a template is its own template; a node with no template
// above it gets null.
TEST(FViewNode, TemplateIsTheNearestTemplateAncestor)
{
    FTemplateNode owner;
    auto* group = new FViewNode;
    auto* inner = new FViewNode;
    group->appendChild(inner);
    owner.appendChild(group);
    EXPECT_EQ(inner->getTemplate(), &owner);
    EXPECT_EQ(group->getTemplate(), &owner);
    EXPECT_EQ(owner.getTemplate(), &owner);
    FViewNode alone;
    EXPECT_EQ(alone.getTemplate(), nullptr);
}

TEST(FViewNode, RecordInBothByteOrders)
{
    for (bool big : {false, true})
    {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        // The values make mistakes visible: -1 tests the sign, and 300 needs two bytes, so a wrong
        // byte order changes it.
        auto node = parsed({{"name", "v"}, {"size", "-1,2,300,4"}, {"attach", "left|bottom"}, {"title", "T"},
                            {"cursor", "hand"}, {"focus", "no"}});
        FMemoryStream stream;
        stream.byteOrder = big ? FStreamer::kBigEndian : FStreamer::kLittleEndian;
        ASSERT_TRUE(node->writeBinary(stream));
        // The record stores width and height, not the edges: 300 and 4 are written, although right
        // is 299 and bottom is 6. Attach is 0x100 + 0x800 = 0x900. The empty texts are the unset
        // data and tip, which still take their place. Focus has no field.
        const auto expected = skintest::RecordBytes(big)
                                  .text("v")
                                  .text("")
                                  .int32Field(-1)
                                  .int32Field(2)
                                  .int32Field(300)
                                  .int32Field(4)
                                  .int32Field(0x900)
                                  .text("T")
                                  .text("")
                                  .text("hand")
                                  .get();
        EXPECT_EQ(skintest::contents(stream), expected);
        // Writing leaves the position at the end of the stream, so it must go back before the
        // read.
        stream.rewind();
        FViewNode back;
        // Set beforehand to show that reading resets it: the text below has no "focus" attribute
        // although the flag was on.
        back.setNoFocus(true);
        ASSERT_TRUE(back.readBinary(stream));
        EXPECT_EQ(written(back), "<view name=\"v\" size=\"-1,2,300,4\" attach=\"left|bottom\" title=\"T\" cursor=\"hand\"/>");
    }
}

TEST(FViewNode, TruncatedRecordFails)
{
    auto node = parsed({{"name", "v"}, {"size", "1,2,3,4"}, {"title", "Title"}, {"tip", "Tip"}});
    FMemoryStream full;
    node->writeBinary(full);
    // Tries every proper prefix, from no bytes up to one byte short, so a cut inside or between
    // any two fields must be reported. The full size is excluded because that read would succeed.
    for (int64 size = 0; size < full.getSize(); ++size)
    {
        FMemoryStream cut(full.getData(), int32(size));
        FViewNode back;
        EXPECT_FALSE(back.readBinary(cut)) << size;
    }
}

TEST(FViewNode, ResolvedExpressionTravelsAsNumbers)
{
    FTemplateNode owner;
    auto* view = new FViewNode;
    view->setRect(URect(10, 0, 20, 10));
    // The words refer to the view's geometry before evaluation, (10,0,20,10): left is 10+5 = 15,
    // top 0, width 10 and height 20, which gives (15,0,25,20).
    view->setRectExpression("left+5,top,width,20");
    owner.appendChild(view);
    owner.resolve();
    // Resolving clears the expression, so the numbers are all that is left to write.
    EXPECT_STREQ(view->getRectExpression(), "");
    FMemoryStream stream;
    view->writeBinary(stream);
    stream.rewind();
    FViewNode back;
    ASSERT_TRUE(back.readBinary(stream));
    expectRect(back.getRect(), 15, 0, 25, 20);
    EXPECT_STREQ(back.getRectExpression(), "");
}
