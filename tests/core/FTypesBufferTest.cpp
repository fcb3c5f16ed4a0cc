#include "core/FTypesBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/FTypesString.h"

using FTypes::Buffer;

namespace {

std::string usedBytes(const Buffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.getData()), buffer.getFillSize());
}

}  // namespace

TEST(FTypesBufferTest, ConstructorsSetSizeAndContent)
{
    Buffer empty;
    EXPECT_EQ(empty.getSize(), 0u);
    EXPECT_EQ(empty.getData(), nullptr);
    EXPECT_EQ(empty.getDelta(), 4096);

    Buffer filled(5, 'q');
    EXPECT_EQ(filled.getSize(), 5u);
    EXPECT_EQ(filled.getFillSize(), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(filled.getData()), 5), "qqqqq");

    Buffer copied("hello", 5);
    ASSERT_TRUE(copied.setFillSize(3));
    Buffer copy(copied);
    EXPECT_EQ(copy.getSize(), 5u);
    EXPECT_EQ(copy.getFillSize(), 3u);
    EXPECT_TRUE(copy == copied);
    EXPECT_NE(copy.getData(), copied.getData());

    Buffer assigned(2, 'x');
    assigned = copied;
    EXPECT_TRUE(assigned == copied);
    EXPECT_EQ(assigned.getFillSize(), 3u);
    const Buffer& itself = assigned;  // a self-assignment the compiler cannot see as one
    assigned = itself;
    EXPECT_EQ(usedBytes(assigned), "hel");
}

TEST(FTypesBufferTest, AppendsGrowByTheStepBeyondWhatTheyNeed)
{
    Buffer buffer;
    const std::string ten(10, 'a');
    ASSERT_TRUE(buffer.put(ten.data(), 10));
    EXPECT_EQ(buffer.getSize(), 4106u);
    EXPECT_EQ(buffer.getFillSize(), 10u);
    const std::string big(5000, 'b');
    ASSERT_TRUE(buffer.put(big.data(), 5000));
    EXPECT_EQ(buffer.getSize(), 4106u + 5000u + 4096u);
    EXPECT_EQ(usedBytes(buffer), ten + big);

    Buffer full(4096);
    ASSERT_TRUE(full.setFillSize(4096));
    EXPECT_TRUE(full.putByte('z'));
    EXPECT_EQ(full.getSize(), 8192u);
    EXPECT_EQ(full[4096], 'z');
}

TEST(FTypesBufferTest, AppendsTextAndStrings)
{
    Buffer buffer;
    EXPECT_TRUE(buffer.putText("ab"));
    EXPECT_TRUE(buffer.putString(FTypes::String("cd")));
    EXPECT_TRUE(buffer.putString(FTypes::String()));
    EXPECT_TRUE(buffer.putText(""));
    EXPECT_EQ(usedBytes(buffer), std::string("abcd\0\0", 6));

    EXPECT_FALSE(buffer.putText(nullptr));
    EXPECT_FALSE(buffer.put(nullptr, 3));
    EXPECT_FALSE(buffer.put("x", 0xFFFFFFFFu)) << "past the 32-bit size";
    EXPECT_EQ(buffer.getFillSize(), 6u);
}

TEST(FTypesBufferTest, SetSizeKeepsContentAndLowersTheFillSize)
{
    Buffer buffer;
    buffer.putText("0123456789");
    ASSERT_TRUE(buffer.setSize(3));
    EXPECT_EQ(buffer.getSize(), 3u);
    EXPECT_EQ(usedBytes(buffer), "012");
    ASSERT_TRUE(buffer.grow(2)) << "grow never shrinks";
    EXPECT_EQ(buffer.getSize(), 3u);
    ASSERT_TRUE(buffer.grow(6));
    EXPECT_EQ(buffer.getSize(), 6u);
    ASSERT_TRUE(buffer.setSize(0));
    EXPECT_EQ(buffer.getData(), nullptr);
    EXPECT_EQ(buffer.getFillSize(), 0u);

    EXPECT_FALSE(buffer.setFillSize(1));
    buffer.setSize(4);
    EXPECT_TRUE(buffer.setFillSize(4));
    EXPECT_FALSE(buffer.setFillSize(5));
    EXPECT_EQ(buffer.getFillSize(), 4u);
    buffer.rewind();
    EXPECT_EQ(buffer.getFillSize(), 0u);
    EXPECT_EQ(buffer.getSize(), 4u);
}

TEST(FTypesBufferTest, FillsAllOrPartOfTheMemory)
{
    Buffer buffer(4, 'a');
    ASSERT_TRUE(buffer.setSizeAndFill(6, 'b', false));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.getData()), 6), "aaaabb");
    ASSERT_TRUE(buffer.setSizeAndFill(3, 'c', true));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.getData()), 3), "ccc");
    buffer.setFillSize(1);
    buffer.fillUnused('d');
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.getData()), 3), "cdd");
    buffer.fill('e');
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.getData()), 3), "eee");
}

TEST(FTypesBufferTest, PrependsInFront)
{
    struct Case
    {
        const char* name;
        bool (*prepend)(Buffer&);
        std::string expected;
    };
    const Case cases[] = {
        {"text", [](Buffer& b) { return b.prependText("ab"); }, "abxyz"},
        {"byte", [](Buffer& b) { return b.prependByte('!'); }, "!xyz"},
        {"zeroed space", [](Buffer& b) { return b.prependSpace(2, true); }, std::string("\0\0xyz", 5)},
    };
    for (const Case& c : cases) {
        Buffer buffer("xyz", 3);
        buffer.setFillSize(3);
        ASSERT_TRUE(c.prepend(buffer)) << c.name;
        EXPECT_EQ(buffer.getSize(), c.expected.size()) << c.name;
        EXPECT_EQ(usedBytes(buffer), c.expected) << c.name;
    }
    Buffer buffer("xyz", 3);
    EXPECT_FALSE(buffer.prependText(""));
    EXPECT_FALSE(buffer.prependText(nullptr));
    EXPECT_EQ(buffer.getSize(), 3u);
}

TEST(FTypesBufferTest, MovesBytesInsideTheBuffer)
{
    Buffer buffer("abcdef", 6);
    buffer.setFillSize(6);
    ASSERT_TRUE(buffer.moveBytes(0, 2, 4));
    EXPECT_EQ(usedBytes(buffer), "ababcd") << "overlapping ranges";
    ASSERT_TRUE(buffer.moveBytes(4, 8, 2));
    EXPECT_EQ(buffer.getSize(), 10u) << "grown to hold the target";
    EXPECT_EQ(buffer.getFillSize(), 6u);
    EXPECT_EQ(buffer[8], 'c');
    EXPECT_EQ(buffer[9], 'd');
    EXPECT_FALSE(buffer.moveBytes(0, 1, 0));
    EXPECT_FALSE(buffer.moveBytes(8, 0, 3)) << "source past the size";
}

TEST(FTypesBufferTest, IndexPastTheEndReachesAZeroDummy)
{
    Buffer buffer("ab", 2);
    EXPECT_EQ(buffer[1], 'b');
    buffer[2] = 'x';
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[1000], 0);
    Buffer empty;
    EXPECT_EQ(empty[0], 0);
}

TEST(FTypesBufferTest, EqualityComparesTheWholeMemory)
{
    Buffer small("abc", 3);
    Buffer large(4);
    std::memcpy(large.getData(), "abc", 3);
    small.setFillSize(3);
    large.setFillSize(3);
    EXPECT_FALSE(small == large) << "same used bytes, different capacities";
    Buffer unusedDiffers("abd", 3);
    unusedDiffers.setFillSize(2);
    small.setFillSize(2);
    EXPECT_FALSE(small == unusedDiffers) << "bytes beyond the fill size count";
    EXPECT_TRUE(small == small);
    EXPECT_TRUE(Buffer() == Buffer());
}

TEST(FTypesBufferTest, TakeAndDetachHandOverTheMemory)
{
    Buffer source("abc", 3);
    source.setFillSize(2);
    uint8* memory = source.getData();
    Buffer target(10);
    target.take(source);
    EXPECT_EQ(target.getData(), memory);
    EXPECT_EQ(target.getSize(), 3u);
    EXPECT_EQ(target.getFillSize(), 2u);
    EXPECT_EQ(source.getData(), nullptr);
    EXPECT_EQ(source.getSize(), 0u);

    void* detached = target.detach();
    EXPECT_EQ(detached, memory);
    EXPECT_EQ(target.getSize(), 0u);
    std::free(detached);
}
