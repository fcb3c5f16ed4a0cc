#pragma once
#include "core/FString.h"
#include "gui/graphics/UGraphicFileHandler.h"
#include "gui/graphics/UPalette.h"
#include "gui/graphics/UPoint.h"

// The header values of a read BMP file, handed to the caller in the
// attributes of load under kAttributeKey. Plain record.
class UGraphicFormat : public CmObject
{
    CM_CLASS(UGraphicFormat, CmObject)

public:
    UGraphicFormat() = default;
    UGraphicFormat(const UGraphicFormat& other) = default;

    UPoint size;             // width and height as stored in the file
    int32 resolutionH = 0;   // pixels per metre as stored, 72 for 12-byte headers
    int32 resolutionV = 0;
    int32 depth = 0;         // bits per pixel of the file
    int32 colorKind = 0;     // 1 indexed (depth < 24), 2 otherwise
};

// The fixed colour table of an indexed BMP file: count packed colours
// 0x00RRGGBB, zero-filled at construction. It allocates nothing: useColor
// and releaseColor answer -1, the setters do nothing. One thread at a time.
class UDibPalette : public UAbstractPalette
{
    CM_CLASS(UDibPalette, UAbstractPalette)

public:
    explicit UDibPalette(int32 count);
    UDibPalette(const UDibPalette& other);
    UDibPalette& operator=(const UDibPalette&) = delete;
    ~UDibPalette() override;

    void realize() override {}
    uint32 getHandle() override { return 0; }
    int32 getSize() const override { return count; }
    int32 getUsedCount() const override { return count; }
    uint32 getColor(int32 index) const override;
    bool getColorInto(int32 index, UColor& color) const override;
    int32 findColor(uint32 color) const override;
    int32 useColor(uint32) override { return -1; }
    int32 releaseColor(uint32) override { return -1; }
    void setColor(uint32, int32) override {}
    void setColorAndUse(uint32, int32, int32) override {}
    int32 getUseCount(int32) const override { return 0; }
    int32 addUse(int32) override { return 0; }
    int32 removeUse(int32) override { return 0; }

    void setColorAt(int32 index, uint32 color);

private:
    uint32* colors = nullptr;
    int32 count = 0;
};

// The own reader and writer of Windows BMP files ("Bitmap File", extension
// bmp): reads uncompressed files with 12-, 40- and 64-byte info headers at
// 1, 4, 8, 16, 24 and 32 bits a pixel, bottom-up or top-down, and writes an
// uncompressed 24-bit file with a 40-byte header. Header values are checked
// before anything is allocated: widths below 1, sides above UBitmap::kMaxSide
// and pixel data the stream cannot hold are refused. errorText keeps the
// message of the last failure. registerType puts the handler in the
// registry on first use. Main thread only.
class UBitmapFileHandler : public UGraphicFileHandler
{
    CM_CLASS(UBitmapFileHandler, UGraphicFileHandler)

public:
    // Flag bit of load: read and check the headers only.
    static constexpr int32 kHeaderOnly = 1;
    // Key of the UGraphicFormat stored in load's attributes ('GFmt').
    static constexpr int32 kAttributeKey = 0x47466D74;

    // The texts of the read and write failures.
    static constexpr const char* kNoSignature = "'BM' signature not found!";
    static constexpr const char* kBadInfoHeader = "Invalid info header size!";
    static constexpr const char* kCompressed = "Bitmap decompression not supported!";
    static constexpr const char* kBadDepth = "Bit depth not supported!";
    static constexpr const char* kBadSize = "Invalid bitmap size!";
    static constexpr const char* kWriteFailed = "Bitmap could not be written!";

    UBitmapFileHandler() = default;
    UBitmapFileHandler(const UBitmapFileHandler& other) = default;

    bool load(UDIBitmap* bitmap, FStream* stream, int32 depth, int32 flags, FAttributeList* attributes) override;
    bool canSave() override { return true; }
    bool save(UDIBitmap* bitmap, FStream* stream, int32 flags) override;
    const char* getErrorText() override { return errorText.text(); }

    // The "Bitmap File" type (static, lives for the run).
    static FFileType& getFileType();
    // Registers the type, its detector ("BM") and the handler; once per run.
    static void registerType();
    // A compressed stream's whole content as a new rewound memory stream;
    // any other stream itself with one more reference. The caller releases.
    static FStream* openSeekable(FStream* stream);

    // File row length in bytes (multiple of 4) for a depth and width; 0 for
    // a depth that is not read.
    static int64 fileRowBytes(int32 depth, int64 width);

private:
    bool fail(const char* text);

    FString errorText;
};
