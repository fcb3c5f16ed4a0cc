/*
 * Checks loading and saving pictures through a registry that picks a handler by file type. Most
 * tests encode a small computed bitmap into a memory stream or file, load it again through
 * UDIBitmap and compare the bytes; others feed damaged data and expect no pixels. The registry and
 * the scripted handler last for the whole run, so a test that uses that handler sets the fields it
 * depends on first. Streams, bitmaps and paths made with new are released by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "containers/CmLinkedList.h"
#include "core/FString.h"
#include "gui/GraphicsArchive.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/dialogs/UFileSelector.h"
#include "gui/graphics/QuartzGraphicHandler.h"
#include "gui/graphics/UBitmapFileHandler.h"
#include "gui/graphics/UGraphicFileHandler.h"
#include "gui/views/UAlert.h"
#include "gui/views/UView.h"
#include "io/FFileType.h"
#include "io/FMemoryStream.h"
#include "platform/PngTestSupport.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"

namespace {

using Bytes = std::vector<uint8>;
using graphicstest::bytesOf;
using graphicstest::streamOf;

FFileType& pngType()
{
    // Called on every lookup, so any test can run first or alone; the repeated calls still leave a
    // single bmp entry in the type list.
    UBitmapFileHandler::registerType();
    return *FFileType::findByExtension("png");
}

FFileType& jpegType()
{
    return *FFileType::findByExtension("jpg");
}

// A handler whose answers the test sets; it counts its saves and tells when
// it is destroyed.
class ScriptedHandler : public UGraphicFileHandler
{
public:
    // The flag belongs to the test and has to outlive the handler, because the destructor writes
    // to it.
    explicit ScriptedHandler(bool* destroyed = nullptr) : destroyed(destroyed) {}
    ~ScriptedHandler() override
    {
        if (destroyed)
            *destroyed = true;
    }
    const char* getClassName() const override { return "ScriptedHandler"; }
    // A clone starts from the defaults: it takes over neither the settings nor the flag, so
    // deleting it does not report the original as destroyed.
    CmObject* clone() const override { return new ScriptedHandler; }

    bool load(UDIBitmap*, FStream*, int32, int32, FAttributeList*) override { return false; }
    bool canSave() override { return savable; }
    // Always fails after counting, which lets a test tell a save that was refused beforehand from
    // one that was tried.
    bool save(UDIBitmap*, FStream*, int32) override
    {
        ++saves;
        return false;
    }
    // Null means that there are no options to ask for, and saving goes on without a dialog.
    UView* createOptionsView() override { return withOptions ? new UView(URect(0, 0, 120, 40)) : nullptr; }
    // Hands out the test's own pointer, so the text has to stay alive as long as the handler may
    // be asked; string literals do.
    const char* getErrorText() override { return error; }

    bool* destroyed;
    bool savable = false;
    bool withOptions = false;
    const char* error = nullptr;
    int saves = 0;
};

// The one scripted handler of the run, under the type "twfail" (registered
// once: the registry keeps its handlers for the run).
ScriptedHandler& scriptedHandler()
{
    static FFileType type("Failing Test Image", "TWFL", "twfail", "twfail", "image/x-tw-fail");
    // The initializer runs on the first call only, so the type is registered once however many
    // tests ask for the handler.
    static ScriptedHandler* handler = [] {
        auto* made = new ScriptedHandler;
        UGraphicFileHandler::registerHandler(type, made);
        return made;
    }();
    return *handler;
}

FFileType& scriptedType()
{
    // Makes sure that the type is registered before anyone looks it up.
    scriptedHandler();
    // A separate object without a name or Mac type: the registry compares types by value, so the
    // extension is enough to find the handler.
    static FFileType probe(nullptr, nullptr, "twfail", "twfail");
    return probe;
}

// A bitmap of distinct opaque colours with one transparent pixel.
UDIBitmap* testBitmap(int32 width, int32 height, bool withTransparent)
{
    // Pixels are four bytes, alpha first, then red, green and blue.
    auto* bitmap = new UDIBitmap(FTypes::Point(width, height), 32);
    for (int32 y = 0; y < height; ++y)
        for (int32 x = 0; x < width; ++x)
        {
            // Rows are stepped by getRowBytes, because a row may be longer than width * 4.
            uint8* p = bitmap->getBits() + size_t(y) * bitmap->getRowBytes() + size_t(x) * 4;
            // The pixel at x 1, y 2 becomes 255, 52, 58, 189. In wide or high bitmaps the values
            // wrap at 256, for red from x 18 on: 40 + 12 * 18 = 256 gives 0.
            p[0] = 255;
            p[1] = uint8(40 + 12 * x);
            p[2] = uint8(30 + 14 * y);
            p[3] = uint8(200 - 5 * x - 3 * y);
        }
    // Clears only the first pixel, colour included, so that it holds no colour under zero alpha
    // that an encoder could lose.
    if (withTransparent)
        std::memset(bitmap->getBits(), 0, 4);
    // Has to follow the last direct write to the bits.
    bitmap->pixelsChanged();
    return bitmap;
}

// Gives the largest difference of any byte, alpha included. The loop follows the size of the first
// bitmap, so the second must be at least as large and also have four bytes per pixel; callers
// check the size or the bits first. Each bitmap uses its own row length, so padding is not
// compared.
int maxDifference(const UDIBitmap& a, const UDIBitmap& b)
{
    int worst = 0;
    for (int32 y = 0; y < a.getHeight(); ++y)
        for (int32 x = 0; x < a.getWidth() * 4; ++x)
        {
            const int d = std::abs(int(a.getBits()[size_t(y) * a.getRowBytes() + size_t(x)]) -
                                   int(b.getBits()[size_t(y) * b.getRowBytes() + size_t(x)]));
            worst = std::max(worst, d);
        }
    return worst;
}

// Saves through the handler for the given type and returns the stream at its start, ready to be
// read. The caller releases it.
FMemoryStream* encoded(UDIBitmap* bitmap, const FFileType& type)
{
    auto* stream = new FMemoryStream;
    stream->setFileType(type);
    // Not an assertion, because those return without a value and this function has to return the
    // stream.
    EXPECT_TRUE(UGraphicFileHandler::saveBitmap(bitmap, stream, false, 0));
    stream->rewind();
    return stream;
}

}  // namespace

TEST(UGraphicFileHandlerTest, RegistryHoldsThePlatformTypesBmpAndTheCatchAll)
{
    UBitmapFileHandler::registerType();
    UGraphicFileHandler* png = UGraphicFileHandler::findHandler(pngType());
    ASSERT_NE(png, nullptr);
    // Guards the casts below, which are unchecked and valid only for this class.
    ASSERT_TRUE(png->isKindOf("QuartzGraphicHandler"));
    EXPECT_STREQ(static_cast<QuartzGraphicHandler*>(png)->getTypeIdentifier().text(), "public.png");
    EXPECT_TRUE(png->canSave());
    EXPECT_EQ(png->getErrorText(), nullptr);

    UGraphicFileHandler* jpeg = UGraphicFileHandler::findHandler(jpegType());
    ASSERT_NE(jpeg, nullptr);
    EXPECT_STREQ(static_cast<QuartzGraphicHandler*>(jpeg)->getTypeIdentifier().text(), "public.jpeg");

    UGraphicFileHandler* meta = UGraphicFileHandler::findHandler(UGraphicFileHandler::getMetaFileType());
    ASSERT_NE(meta, nullptr);
    // The catch-all has no identifier of its own, since it takes the format from the data; it
    // therefore cannot save either.
    EXPECT_TRUE(static_cast<QuartzGraphicHandler*>(meta)->getTypeIdentifier().isEmpty());
    EXPECT_FALSE(meta->canSave());

    UGraphicFileHandler* bmp = UGraphicFileHandler::findHandler(UBitmapFileHandler::getFileType());
    ASSERT_NE(bmp, nullptr);
    EXPECT_TRUE(bmp->isKindOf("UBitmapFileHandler"));
    EXPECT_STREQ(UGraphicFileHandler::getMetaFileType().getName().text(), "Meta Bitmap Importer");
    EXPECT_STREQ(UBitmapFileHandler::getFileType().getName().text(), "Bitmap File");

    // No fallback in findHandler.
    EXPECT_EQ(UGraphicFileHandler::findHandler(FFileType(nullptr, nullptr, "none-such", "none-such")), nullptr);

    // A second handler for an equal type is refused and released.
    bool destroyed = false;
    // The types are equal although this one has no name. The registry takes over the handler even
    // when it refuses it, so the caller must not use or release it after the call.
    EXPECT_FALSE(UGraphicFileHandler::registerHandler(FFileType(nullptr, nullptr, "png", "png"),
                                                      new ScriptedHandler(&destroyed)));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(UGraphicFileHandler::findHandler(pngType()), png);
    EXPECT_FALSE(UGraphicFileHandler::registerHandler(pngType(), nullptr));
}

TEST(UGraphicFileHandlerTest, TypeListsForOpeningAndSaving)
{
    // The handler is shared by the whole run, so the field is set here and not taken for granted.
    scriptedHandler().savable = false;
    auto names = [](bool forSaving) {
        CmLinkedList list;
        UGraphicFileHandler::getFileTypes(list, forSaving);
        std::vector<std::string> out;
        // The iterator is made for the caller, who deletes it; the types it walks over are only
        // borrowed.
        CmIterator* walk = list.newIterator();
        while (!walk->isDone())
            out.push_back(static_cast<FFileType*>(walk->next())->getDosType().text());
        delete walk;
        return out;
    };
    auto has = [](const std::vector<std::string>& list, const char* name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    const std::vector<std::string> open = names(false);
    EXPECT_TRUE(has(open, "png"));
    EXPECT_TRUE(has(open, "jpg"));
    EXPECT_TRUE(has(open, "bmp"));
    EXPECT_TRUE(has(open, "twfail"));
    // The catch-all's "*" is no format a user could choose, so it appears in neither list.
    EXPECT_FALSE(has(open, "*"));
    EXPECT_EQ(std::count(open.begin(), open.end(), "bmp"), 1);

    const std::vector<std::string> save = names(true);
    EXPECT_TRUE(has(save, "png"));
    EXPECT_TRUE(has(save, "bmp"));
    // The list for saving asks each handler's canSave, which the scripted one answers with false.
    EXPECT_FALSE(has(save, "twfail"));
    EXPECT_FALSE(has(save, "*"));
    // The registry still owns the types it handed out.
    EXPECT_NE(UGraphicFileHandler::findHandler(pngType()), nullptr);
}

TEST(UGraphicFileHandlerTest, PngRoundTripIsExact)
{
    UDIBitmap* bitmap = testBitmap(9, 6, true);
    FMemoryStream* stream = encoded(bitmap, pngType());
    const Bytes bytes = bytesOf(*stream);
    // Guards the index below: the signature alone takes 8 bytes, and its second to fourth bytes
    // spell PNG.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    // Read back from a stream without a type: the format is detected.
    stream->setFileType(FFileType());
    auto* back = new UDIBitmap(stream, 32);
    ASSERT_NE(back->getBits(), nullptr);
    EXPECT_EQ(back->getWidth(), 9);
    EXPECT_EQ(back->getHeight(), 6);
    EXPECT_EQ(back->getAlpha(), -1);
    // PNG is lossless, so every byte has to come back, including those of the transparent pixel.
    EXPECT_EQ(maxDifference(*bitmap, *back), 0);
    back->release();
    stream->release();
    bitmap->release();
}

TEST(UGraphicFileHandlerTest, PicturesCutShortAreNeverHalfWritten)
{
    // The decoders write into the bitmap's own rows, which are not cleared
    // first. A PNG whose pixel data ends early leaves no pixels at all; a
    // JPEG cut short still fills every row (grey past the cut), all opaque.
    UDIBitmap* bitmap = testBitmap(40, 30, false);
    for (FFileType* type : {&pngType(), &jpegType()})
    {
        // Comparing addresses works because both functions return the registered type object and
        // not a copy.
        const bool png = type == &pngType();
        FMemoryStream* whole = encoded(bitmap, *type);
        const Bytes bytes = bytesOf(*whole);
        whole->release();
        // Cut a few bytes into the pixel data (PNG's IDAT, JPEG's scan).
        const Bytes marker = png ? Bytes{'I', 'D', 'A', 'T'} : Bytes{0xFF, 0xDA};
        const auto data = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
        ASSERT_LT(std::distance(data, bytes.end()), std::ptrdiff_t(bytes.size()));
        // A marker that was not found gives a distance of 0 and stops the test here. The margin of
        // 40 also keeps the cut at data + 24 inside the bytes.
        ASSERT_GT(std::distance(data, bytes.end()), 40);
        // For PNG the 24 bytes are the four of the chunk name and 20 of compressed data, so the
        // header is whole and only the pixels are missing.
        FMemoryStream* cut = streamOf(Bytes(bytes.begin(), data + 24));
        auto* back = new UDIBitmap(cut, 32);
        const uint8* bits = static_cast<const UDIBitmap*>(back)->getBits();
        if (png)
        {
            EXPECT_EQ(bits, nullptr);
            // A bitmap that failed to load has no bits and is 1 wide, so the width alone does not
            // show that nothing was loaded.
            EXPECT_EQ(back->getWidth(), 1);
        }
        else
        {
            ASSERT_NE(bits, nullptr);
            ASSERT_EQ(back->getHeight(), 30);
            for (int32 y = 0; y < 30; ++y)
                for (int32 x = 0; x < 40; ++x)
                {
                    // The first byte of each pixel is its alpha, checked in every row because the
                    // missing part must not show uncleared memory.
                    EXPECT_EQ(bits[size_t(y) * back->getRowBytes() + size_t(x) * 4], 255) << x << "," << y;
                }
        }
        back->release();
        cut->release();
    }
    bitmap->release();
}

TEST(UGraphicFileHandlerTest, JpegRoundTripIsClose)
{
    UDIBitmap* bitmap = testBitmap(16, 16, false);
    FMemoryStream* stream = encoded(bitmap, jpegType());
    const Bytes bytes = bytesOf(*stream);
    ASSERT_GT(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    auto* back = new UDIBitmap(stream, 24);
    ASSERT_NE(back->getBits(), nullptr);
    EXPECT_EQ(back->getWidth(), 16);
    // JPEG is lossy, so bytes may be off by up to 16. At 16 × 16 no channel wraps: red ends at 40
    // + 12 * 15 = 220 and green at 30 + 14 * 15 = 240, which leaves smooth ramps that compress
    // well.
    EXPECT_LE(maxDifference(*bitmap, *back), 16);
    EXPECT_FALSE(back->hasTransparentColor());  // asked for 24 bits: opaque
    back->release();
    stream->release();
    bitmap->release();
}

TEST(UGraphicFileHandlerTest, FilesByExtensionAndByContent)
{
    FileTestFolder folder;
    UDIBitmap* bitmap = testBitmap(5, 4, false);
    FNPath png(folder.file("picture.png").c_str(), FNPath::kFile);
    // The path's extension chooses the format; the first bytes of the file prove which encoder
    // ran.
    ASSERT_TRUE(UGraphicFileHandler::saveBitmapToFile(bitmap, &png, false, 0));
    EXPECT_EQ(folder.read("picture.png").substr(1, 3), "PNG");
    FNPath jpg(folder.file("picture.jpg").c_str(), FNPath::kFile);
    ASSERT_TRUE(UGraphicFileHandler::saveBitmapToFile(bitmap, &jpg, false, 0));
    EXPECT_EQ(folder.read("picture.jpg").substr(0, 2), "\xFF\xD8");
    FNPath bmp(folder.file("picture.bmp").c_str(), FNPath::kFile);
    ASSERT_TRUE(UGraphicFileHandler::saveBitmapToFile(bitmap, &bmp, false, 0));
    EXPECT_EQ(folder.read("picture.bmp").substr(0, 2), "BM");
    // Nothing is left of the temporary files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);

    for (const char* name : {"picture.png", "picture.jpg", "picture.bmp"})
    {
        SCOPED_TRACE(name);
        UDIBitmap loaded(FNPath(folder.file(name).c_str(), FNPath::kFile), 32);
        ASSERT_NE(loaded.getBits(), nullptr);
        EXPECT_EQ(loaded.getWidth(), 5);
        // One limit serves all three files, set by the JPEG; the other two formats need no
        // tolerance.
        EXPECT_LE(maxDifference(*bitmap, loaded), 16);
    }
    // An unknown extension: the catch-all handler detects the format.
    std::filesystem::copy_file(folder.file("picture.png"), folder.file("picture.xyz"));
    // No handler is registered for this extension, so the load goes to the catch-all. The exact
    // match shows that it read the PNG.
    UDIBitmap unknown(FNPath(folder.file("picture.xyz").c_str(), FNPath::kFile), 32);
    ASSERT_NE(unknown.getBits(), nullptr);
    EXPECT_EQ(maxDifference(*bitmap, unknown), 0);
    // BMP bytes behind a png name are not a PNG: nothing loads.
    std::filesystem::copy_file(folder.file("picture.bmp"), folder.file("fake.png"));
    UDIBitmap fake(FNPath(folder.file("fake.png").c_str(), FNPath::kFile), 32);
    // A known extension binds the load to its handler: there is no second try by content, unlike
    // with the unknown one above.
    EXPECT_EQ(fake.getBits(), nullptr);
    UDIBitmap missing(FNPath(folder.file("missing.png").c_str(), FNPath::kFile), 32);
    EXPECT_EQ(missing.getBits(), nullptr);
    bitmap->release();
}

TEST(UGraphicFileHandlerTest, StreamsWithoutTypeAreDetected)
{
    UDIBitmap* bitmap = testBitmap(3, 3, false);
    // Saving to a stream whose type has no handler writes BMP.
    auto* stream = new FMemoryStream;
    // No handler matches this type, so saving falls back to BMP instead of failing.
    stream->setFileType(FFileType(nullptr, nullptr, "none-such", "none-such"));
    ASSERT_TRUE(UGraphicFileHandler::saveBitmap(bitmap, stream, false, 0));
    EXPECT_EQ(stream->getData()[0], 'B');
    EXPECT_EQ(stream->getData()[1], 'M');
    // Read back from a stream without a type, from a position after a prefix.
    const Bytes bmp = bytesOf(*stream);
    Bytes prefixed = {1, 2, 3};
    prefixed.insert(prefixed.end(), bmp.begin(), bmp.end());
    FMemoryStream* input = streamOf(prefixed);
    // Detection has to start at the stream's current position; from 0 it would meet the bytes 1,
    // 2, 3, which start no known format.
    input->seek(3, FStreamer::kSeekSet);
    UDIBitmap back(input, 32);
    ASSERT_NE(back.getBits(), nullptr);
    EXPECT_EQ(maxDifference(*bitmap, back), 0);
    // Loading stores the detected type in the stream, so the caller can see which format it was.
    EXPECT_TRUE(input->getFileType() == UBitmapFileHandler::getFileType());
    input->release();
    stream->release();
    bitmap->release();
}

TEST(UGraphicFileHandlerTest, CorruptTruncatedAndHostileImagesLoadNothing)
{
    UDIBitmap* bitmap = testBitmap(8, 8, false);
    FMemoryStream* pngStream = encoded(bitmap, pngType());
    FMemoryStream* jpegStream = encoded(bitmap, jpegType());
    const Bytes png = bytesOf(*pngStream);
    const Bytes jpeg = bytesOf(*jpegStream);
    pngStream->release();
    jpegStream->release();
    bitmap->release();

    // A PNG whose header claims 100000 × 100000 pixels, checksum intact.
    Bytes hugePng = png;
    // At four bytes per pixel this would need 40,000,000,000 bytes, more than 32 bits can count.
    // With the checksum intact, the size itself has to be refused.
    tw::test::claimPngSize(hugePng.data(), 100000, 100000);
    Bytes garbledPng = png;
    // The signature and the header chunk take 8 + 25 = 33 bytes and stay intact, so the damage is
    // met only after the size was read. XOR with a nonzero value changes every byte it touches.
    for (size_t i = 40; i < garbledPng.size(); ++i)
        garbledPng[i] ^= 0x5A;

    struct Case
    {
        const char* name;
        Bytes bytes;
        FFileType* type;  // null: detected from the bytes
    };
    const std::vector<Case> cases = {
        {"empty png", {}, &pngType()},
        {"png signature only", Bytes(png.begin(), png.begin() + 8), &pngType()},
        {"truncated png", Bytes(png.begin(), png.begin() + png.size() / 2), &pngType()},
        {"garbled png", garbledPng, &pngType()},
        {"huge png", hugePng, &pngType()},
        {"truncated jpeg", Bytes(jpeg.begin(), jpeg.begin() + 20), &jpegType()},
        {"jpeg bytes as png", jpeg, &pngType()},
        {"text as jpeg", {'h', 'e', 'l', 'l', 'o'}, &jpegType()},
        {"unknown bytes, detected", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, nullptr},
        {"truncated png, detected", Bytes(png.begin(), png.begin() + 30), nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FMemoryStream* stream = streamOf(c.bytes);
        if (c.type)
        {
            // With a known type the handler is called directly, so its own answer is checked;
            // without one the bitmap's constructor has to detect the format and shows failure by
            // having no bits.
            UGraphicFileHandler* handler = UGraphicFileHandler::findHandler(*c.type);
            ASSERT_NE(handler, nullptr);
            UDIBitmap target;
            EXPECT_FALSE(handler->load(&target, stream, 32, 0, nullptr));
        }
        else
        {
            UDIBitmap loaded(stream, 32);
            EXPECT_EQ(loaded.getBits(), nullptr);
            EXPECT_EQ(loaded.getWidth(), 1);
        }
        stream->release();
    }
}

TEST(UGraphicFileHandlerTest, FailedSaveKeepsTheOldFile)
{
    FileTestFolder folder;
    folder.write("keep.bmp", "old content");
    FNPath path(folder.file("keep.bmp").c_str(), FNPath::kFile);
    UDIBitmap empty;  // no pixels: the BMP writer refuses it
    EXPECT_FALSE(UGraphicFileHandler::saveBitmapToFile(&empty, &path, false, 0));
    // A failed save must neither empty nor replace the file already there, and the count of 1
    // shows that no temporary file stays behind.
    EXPECT_EQ(folder.read("keep.bmp"), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    // A folder that is a file: the save cannot even start.
    FNPath nowhere((folder.path() / "keep.bmp/x.bmp").c_str(), FNPath::kFile);
    UDIBitmap* bitmap = testBitmap(2, 2, false);
    EXPECT_FALSE(UGraphicFileHandler::saveBitmapToFile(bitmap, &nowhere, false, 0));
    bitmap->release();
}

TEST(UGraphicFileHandlerTest, SavingWithOptionsAndErrors)
{
    ScriptedHandler& handler = scriptedHandler();
    UDIBitmap* bitmap = testBitmap(2, 2, false);
    auto* stream = new FMemoryStream;
    stream->setFileType(scriptedType());
    // Other tests share this handler, so the counter starts from a known value.
    handler.saves = 0;
    handler.withOptions = false;

    // A failure with options shown reports the handler's text in an alert.
    handler.error = "Disk full";
    // Alerts are counted over the whole run, so only the difference from this value says anything.
    const int32 alerts = UAlert::countAlerts();
    EXPECT_FALSE(UGraphicFileHandler::saveBitmap(bitmap, stream, true, 0));
    // The save was tried although canSave answers false: that answer filters the type list but
    // does not stop saveBitmap.
    EXPECT_EQ(handler.saves, 1);
    EXPECT_EQ(UAlert::countAlerts(), alerts + 1);
    EXPECT_STREQ(UAlert::getLastMessage(), "Disk full");
    // Without options, or without a text, nothing is shown.
    EXPECT_FALSE(UGraphicFileHandler::saveBitmap(bitmap, stream, false, 0));
    // An empty text counts as none, so the failure is reported only by the return value.
    handler.error = "";
    EXPECT_FALSE(UGraphicFileHandler::saveBitmap(bitmap, stream, true, 0));
    EXPECT_EQ(UAlert::countAlerts(), alerts + 1);
    // Each of the three attempts reached the handler; only the alert depended on the options flag
    // and the text.
    EXPECT_EQ(handler.saves, 3);

    // An options view the user does not accept abandons the save: the
    // dialog closes at once where no user can answer it.
    handler.withOptions = true;
    EXPECT_FALSE(UGraphicFileHandler::saveBitmap(bitmap, stream, true, 0));
    // Still 3: the options are asked for before the handler saves, so a dialog that is not
    // accepted leaves the stream alone.
    EXPECT_EQ(handler.saves, 3);
    handler.withOptions = false;
    stream->release();
    bitmap->release();
}

TEST(UGraphicFileHandlerTest, ImageDialogs)
{
    // Scripted answers and the record of past dialogs are global, so they are cleared before and
    // after.
    UFileSelector::clearScript();
    // Queues the answer for the next dialog, which then returns at once without a user.
    UFileSelector::scriptAnswer({"/tmp/chosen.png"});
    FNPath* chosen = UGraphicFileHandler::selectImageToOpen("Open Image", true);
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->getName().text(), "chosen.png");
    // The chosen path is a new object that the caller releases; a cancelled dialog gives null,
    // with nothing to release.
    chosen->release();
    EXPECT_EQ(UFileSelector::getLastMode(), UFileSelector::kOpen);
    EXPECT_STREQ(UFileSelector::getLastTitle().text(), "Open Image");

    UFileSelector::scriptCancel();
    // An FPath and not an FNPath, so the dialog has to ignore it as a starting point.
    FPath notNative("x.bmp", "/tmp/", FPath::kFile);
    EXPECT_EQ(UGraphicFileHandler::selectImageToSave("Save Image", &notNative, nullptr), nullptr);
    EXPECT_EQ(UFileSelector::getLastMode(), UFileSelector::kSave);
    EXPECT_TRUE(UFileSelector::getLastInitialPath().isEmpty());  // only native paths start the dialog
    // A cancelled dialog counts as run as well: one open and one save make 2.
    EXPECT_EQ(UFileSelector::getRunCount(), 2);
    UFileSelector::clearScript();
}
