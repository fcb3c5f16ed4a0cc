/*
 * Stores a model's name in an attribute set and reads it back into a second model.
 */
#include "core/GModel.h"

#include <gtest/gtest.h>

#include "archive/FAttributes.h"

TEST(GModelAttributesTest, TheNameIsTheStringAttributeName)
{
    GModel model("Studio");
    FAttributes set;
    EXPECT_TRUE(model.storeAttributes(set));
    EXPECT_STREQ(set.getString("Name"), "Studio");
    model.setName("Renamed");
    EXPECT_STREQ(set.getString("Name"), "Studio");  // a copy, not the model's text

    GModel restored;
    EXPECT_TRUE(restored.restoreAttributes(set));
    EXPECT_STREQ(restored.getName().text(), "Studio");
    // Without a "Name" entry the restore answers false and leaves the name from the earlier
    // restore in place.
    FAttributes empty;
    EXPECT_FALSE(restored.restoreAttributes(empty));
    EXPECT_STREQ(restored.getName().text(), "Studio");
}
