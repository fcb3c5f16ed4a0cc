/*
 * Exercises the bitmap object behind the IBitmap2 interface through its numeric result codes. An
 * object from provide() starts empty, takes a picture with load and then hands out its data by
 * getInfo, getRow and getBitmap. Success is 0 throughout, while the other codes tell a missing
 * argument from a missing picture or a failed load. Every reference received, from provide,
 * getBitmap, queryInterface or findClass, is paired with a release.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/FHostClasses.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UBitmapImp.h"
#include "io/FNPath.h"

namespace {

FNPath fixturePath(const char* relative)
{
    return FNPath((std::string(TW_TEST_DATA_DIR) + "/" + relative).c_str(), FPath::kFile);
}

}  // namespace

TEST(UBitmapImp, AnswersNothingBeforeALoad)
{
    auto* face = static_cast<IBitmap2*>(UBitmapImp::provide());
    IBitmapInfo info;
    // Filled with a non-zero pattern so that the zeros found below must have been written by
    // getInfo, which succeeds even without a picture.
    std::memset(&info, 0xAB, sizeof(info));
    EXPECT_EQ(0, face->getInfo(&info));
    EXPECT_EQ(0, info.width);
    EXPECT_EQ(nullptr, info.pixels);
    EXPECT_EQ(nullptr, info.image);
    EXPECT_EQ(nullptr, face->getRow(0));
    EXPECT_EQ(2, face->getInfo(nullptr));
    EXPECT_EQ(2, face->load(nullptr, 32));
    EXPECT_EQ(3, face->save(nullptr, 0));
    // A bogus non-null value, so that the null read afterwards proves the out parameter was
    // cleared along with the answer 1.
    UBitmap* bitmap = reinterpret_cast<UBitmap*>(1);
    EXPECT_EQ(1, face->getBitmap(&bitmap));
    EXPECT_EQ(nullptr, bitmap);
    EXPECT_EQ(2, face->getBitmap(nullptr));
    face->release();
}

TEST(UBitmapImp, LoadsPicturesAndKeepsTheLastGoodOne)
{
    auto* face = static_cast<IBitmap2*>(UBitmapImp::provide());
    FNPath first = fixturePath("png/opaque-4x3.png");
    FNPath second = fixturePath("jpeg/white-17x9.jpg");
    FNPath broken = fixturePath("picture-bundle/Contents/Resources/bmp00009.png");
    EXPECT_EQ(0, face->load(first.getInterface(), 32));
    UBitmap* held = nullptr;
    EXPECT_EQ(0, face->getBitmap(&held));
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(4, held->getWidth());
    held->release();
    // A file that cannot be read as a picture answers 1 and leaves the object usable: the next
    // load succeeds.
    EXPECT_EQ(1, face->load(broken.getInterface(), 32));
    EXPECT_EQ(0, face->load(second.getInterface(), 32));
    IBitmapInfo info;
    EXPECT_EQ(0, face->getInfo(&info));
    EXPECT_EQ(17, info.width);
    EXPECT_EQ(9, info.height);
    EXPECT_EQ(32, info.depth);
    EXPECT_NE(nullptr, info.image);
    // Rows are padded to a multiple of 64 bytes. 17 pixels of 4 bytes need 68, so a row takes at
    // least 128; step by rowBytes, not by width * 4.
    EXPECT_EQ(0, info.rowBytes % 64);
    EXPECT_EQ(static_cast<uint8*>(info.pixels) + 3 * info.rowBytes, face->getRow(3));
    EXPECT_EQ(nullptr, face->getRow(9));
    EXPECT_EQ(nullptr, face->getRow(-1));
    EXPECT_EQ(0xFF, face->getRow(8)[0]);  // alpha first
    face->release();
}

TEST(UBitmapImp, QueriesAndTheHostClassTable)
{
    auto* face = static_cast<IBitmap2*>(UBitmapImp::provide());
    void* found = nullptr;
    EXPECT_EQ(0, face->queryInterface(IBitmap::iid.bytes(), &found));
    EXPECT_EQ(face, found);
    // Balances the reference added by the successful query; face itself stays alive.
    face->release();
    // Asking for IBitmap2 by its identifier is refused and clears the pointer, so there is no
    // extra reference to drop.
    EXPECT_EQ(-1, face->queryInterface(IBitmap2::iid.bytes(), &found));
    EXPECT_EQ(nullptr, found);
    face->release();

    // Registered by start-up functions: a lookup through the table makes a
    // new object under either identifier.
    runStartupFunctions();
    for (const FUID* id : {&IBitmap::iid, &IBitmap2::iid})
    {
        FUnknown* made = FHostClasses::findClass(id->bytes());
        ASSERT_NE(nullptr, made);
        made->release();
    }
}
