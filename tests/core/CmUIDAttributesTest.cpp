#include "core/CmUID.h"

#include <gtest/gtest.h>

#include "archive/FAttributes.h"
#include "core/CmString.h"

TEST(CmUIDAttributesTest, StoresThe32DigitsUnderGUIDAndReadsThemBack)
{
    CmUID uid(0x7EA3DDA1, 0x01020304, 0xA0B0C0D0, 0xFFFFFFFF);
    FAttributes set;
    EXPECT_TRUE(uid.storeAttributes(set));
    EXPECT_STREQ(set.getString("GUID"), "7EA3DDA101020304A0B0C0D0FFFFFFFF");
    CmUID restored;
    EXPECT_TRUE(restored.restoreAttributes(set));
    EXPECT_TRUE(restored.isEqual(&uid));
    CmString sameText("7EA3DDA101020304A0B0C0D0FFFFFFFF");
    EXPECT_FALSE(restored.isEqual(&sameText));
}

TEST(CmUIDAttributesTest, AnythingButExactly32DigitsFailsAndKeepsTheIdentifier)
{
    const CmUID before(1, 2, 3, 4);
    for (const char* text : {"", "7EA3DDA1", "7EA3DDA101020304A0B0C0D0FFFFFFFF0"}) {
        SCOPED_TRACE(text);
        FAttributes set;
        set.setString("GUID", text);
        CmUID uid(before);
        EXPECT_FALSE(uid.restoreAttributes(set));
        EXPECT_TRUE(uid.isEqual(&before));
    }
    FAttributes none;
    CmUID uid(before);
    EXPECT_FALSE(uid.restoreAttributes(none));
    EXPECT_TRUE(uid.isEqual(&before));
}
