#include "core/CmString.h"

#include <gtest/gtest.h>

#include "archive/FAttributes.h"

TEST(CmStringAttributesTest, TheTextIsTheAttributeS)
{
    CmString text("Hello");
    FAttributes set;
    EXPECT_TRUE(text.storeAttributes(set));
    EXPECT_EQ(set.getString("s"), text.text());  // pointed at while the tree is written
    ASSERT_TRUE(set.makeSelfContained());
    text.assign("changed");
    EXPECT_STREQ(set.getString("s"), "Hello");

    CmString restored("old");
    EXPECT_TRUE(restored.restoreAttributes(set));
    EXPECT_STREQ(restored.text(), "Hello");
    FAttributes empty;
    EXPECT_FALSE(restored.restoreAttributes(empty));
    EXPECT_STREQ(restored.text(), "Hello");
}
