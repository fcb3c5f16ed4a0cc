/*
 * Exercises the shared UComparer, which tells whether two interface pointers belong to one object
 * and orders two framework objects. The results are codes, not booleans: isSameObject gives 0 for
 * the same object and 1 otherwise, while compare gives 0 when it could compare and 2 when it could
 * not, with the order itself in the out parameter.
 */
#include "core/UComparer.h"

#include <gtest/gtest.h>

#include "archive/ArchiveBytes.h"
#include "archive/FAttributes.h"
#include "core/CmString.h"
#include "core/CountedUnknown.h"
#include "core/FHostClasses.h"

using archivetest::Ref;

namespace {

// An interface face with no FUnknown answer of its own.
class Mute : public FUnknown
{
public:
    virtual ~Mute() = default;
    int32 queryInterface(const uint8*, void** obj) override
    {
        *obj = nullptr;
        return -1;
    }
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
};

TEST(UComparerTest, SameFrameworkObjectThroughTwoFaces)
{
    UComparer& comparer = UComparer::instance();
    Ref<FAttributes> set(new FAttributes);
    Ref<FAttributes> other(new FAttributes);
    // Both pointers lead to the same FAttributes, but through different bases, so their addresses
    // may differ and comparing them directly would not settle the question.
    FUnknown* asObject = static_cast<CmObject*>(set.get());
    FUnknown* asAttributes = static_cast<IAttributes*>(set.get());
    EXPECT_EQ(comparer.isSameObject(asObject, asAttributes), 0);
    EXPECT_EQ(comparer.isSameObject(asAttributes, static_cast<IAttributes*>(other.get())), 1);
}

TEST(UComparerTest, ForeignObjectsByTheirUnknownFace)
{
    UComparer& comparer = UComparer::instance();
    auto* a = new CountedUnknown;
    auto* b = new CountedUnknown;
    Mute mute;
    EXPECT_EQ(comparer.isSameObject(a, a), 0);
    EXPECT_EQ(comparer.isSameObject(a, b), 1);
    EXPECT_EQ(comparer.isSameObject(&mute, &mute), 1);  // no face to compare
    EXPECT_EQ(comparer.isSameObject(nullptr, nullptr), 1);
    EXPECT_EQ(a->refs(), 1);  // the faces' references are given back
    a->release();
    b->release();
}

TEST(UComparerTest, CompareNeedsTwoFrameworkObjects)
{
    UComparer& comparer = UComparer::instance();
    Ref<CmString> apple(new CmString("apple"));
    Ref<CmString> pear(new CmString("pear"));
    int32 result = 99;
    EXPECT_EQ(comparer.compare(apple.get(), pear.get(), &result), 0);
    EXPECT_EQ(result, apple->compare(pear.get()));
    EXPECT_LT(result, 0);
    auto* foreign = new CountedUnknown;
    // The marker 99 is set again to show that a refused comparison leaves the out parameter
    // unwritten.
    result = 99;
    EXPECT_EQ(comparer.compare(apple.get(), foreign, &result), 2);
    EXPECT_EQ(result, 99);
    EXPECT_EQ(comparer.compare(apple.get(), pear.get(), nullptr), 2);
    foreign->release();
}

TEST(UComparerTest, IsOneStaticObjectOffered)
{
    UComparer& comparer = UComparer::instance();
    void* face = nullptr;
    EXPECT_EQ(comparer.queryInterface(FUnknown::iid.bytes(), &face), 0);
    EXPECT_EQ(face, &comparer);
    EXPECT_EQ(comparer.queryInterface(IComparer::iid.bytes(), &face), 0);
    // A failed query also clears the pointer that the successful one before it had set.
    EXPECT_EQ(comparer.queryInterface(FUID().bytes(), &face), -1);
    EXPECT_EQ(face, nullptr);
    // The count stays at 1 in both directions, since a static object must not be ended by its
    // callers' releases.
    EXPECT_EQ(comparer.addRef(), 1);
    EXPECT_EQ(comparer.release(), 1);

    runStartupFunctions();
    EXPECT_EQ(FHostClasses::findClass(IComparer::iid.bytes()), static_cast<FUnknown*>(&comparer));
}

}  // namespace
