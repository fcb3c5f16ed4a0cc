// The package of copied and dragged objects: items as they are and as a
// wanted class, conversion, path resolution and the references it keeps.
#include <gtest/gtest.h>

#include "DragTestSupport.h"
#include "editing/UDataPackage.h"

namespace {

class UDataPackageTest : public ::testing::Test
{
protected:
    // Each object starts with the one reference that new gives it, and add takes a second, so
    // every test begins with counts of 2. The order of adding fixes the indexes: string is 0, path
    // is 1, other is 2.
    void SetUp() override
    {
        string = new CmString("text");
        path = new FNPath("/tmp/song.aif", FPath::kFile);
        other = new CmString("last");
        for (CmObject* object : {static_cast<CmObject*>(string), static_cast<CmObject*>(path), static_cast<CmObject*>(other)})
            package->add(object);
    }
    void TearDown() override
    {
        package->release();
        // The test's own references go last, after the package has given up its own.
        for (CmObject* object : {static_cast<CmObject*>(string), static_cast<CmObject*>(path), static_cast<CmObject*>(other)})
            object->release();
    }
    UDataPackage* package = new UDataPackage;
    CmString* string = nullptr;
    FNPath* path = nullptr;
    CmString* other = nullptr;
};

TEST_F(UDataPackageTest, ItemsAsTheyAreWithoutReferenceOrConversion)
{
    ScopedConverter converter(new PathToString);
    struct Case
    {
        int32 index;
        const char* className;
        CmObject* expected;
    };
    // Index 3 equals the number of items, so it is the first one out of range. The row with
    // "FPath" finds an FNPath object, so a base class name matches as well as the object's own.
    const Case cases[] = {
        {0, nullptr, string}, {1, nullptr, path},   {2, "CmString", other}, {1, "FPath", path},
        {1, "CmString", nullptr},  // a converter exists, but getItem never converts
        {3, nullptr, nullptr},     {-1, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.index) + " " + (c.className ? c.className : "null"));
        EXPECT_EQ(package->getItem(c.index, c.className), c.expected);
    }
    EXPECT_EQ(string->getRefCount(), 2);  // ours and the package's
    UDataPackage empty;
    EXPECT_EQ(empty.getItem(0, nullptr), nullptr);
}

TEST_F(UDataPackageTest, ItemsAsAWantedClassConvertAndCarryAReference)
{
    ScopedConverter converter(new PathToString);
    EXPECT_TRUE(package->canGetItemAs(1, "CmString"));
    EXPECT_FALSE(package->canGetItemAs(0, "FPath"));
    EXPECT_FALSE(package->canGetItemAs(3, "CmString"));

    // Unlike getItem, getItemAs hands the caller a reference even when no conversion is needed:
    // the count goes from 2 to 3 and the caller must release it.
    CmObject* same = package->getItemAs(0, "CmString");
    EXPECT_EQ(same, string);
    EXPECT_EQ(string->getRefCount(), 3);
    same->release();

    CmObject* converted = package->getItemAs(1, "CmString");
    ASSERT_NE(converted, nullptr);
    EXPECT_STREQ(static_cast<CmString*>(converted)->text(), "song.aif");
    EXPECT_EQ(package->getItemAs(0, "FPath"), nullptr);
    EXPECT_EQ(package->getItemAs(3, "CmString"), nullptr);

    // The receiver's object outlives the package.
    package->release();
    package = new UDataPackage;
    // The one reference left is the receiver's, so the package kept none on the object it
    // converted. The fresh package above gives TearDown something to release.
    EXPECT_EQ(converted->getRefCount(), 1);
    converted->release();
}

TEST_F(UDataPackageTest, ResolvedPathsKeepTheirPlace)
{
    ScopedConverter converter(new PathToString);
    package->resolvePaths();
    ASSERT_EQ(package->getCount(), 3);
    EXPECT_EQ(package->getItem(0, nullptr), string);
    ASSERT_TRUE(package->getItem(1, nullptr)->isA("CmString"));
    EXPECT_STREQ(static_cast<CmString*>(package->getItem(1, nullptr))->text(), "song.aif");
    EXPECT_EQ(package->getItem(2, nullptr), other);
    EXPECT_EQ(path->getRefCount(), 1);  // the package let it go
}

TEST_F(UDataPackageTest, PathsWithoutAConverterStay)
{
    package->resolvePaths();
    // With no converter the path is neither replaced nor dropped: the same object stays at index 1
    // with its count of 2.
    EXPECT_EQ(package->getItem(1, nullptr), path);
    EXPECT_EQ(path->getRefCount(), 2);
}

TEST_F(UDataPackageTest, ClonesShareTheObjectsWithCountedReferences)
{
    auto* copy = static_cast<UDataPackage*>(package->clone());
    EXPECT_EQ(copy->getCount(), 3);
    // One reference each for the test, the package and the copy. Clearing the copy gives back only
    // its own, so the original package still holds its objects.
    EXPECT_EQ(string->getRefCount(), 3);
    copy->clear();
    EXPECT_EQ(string->getRefCount(), 2);
    EXPECT_FALSE(copy->add(nullptr));
    copy->release();
}

}  // namespace
