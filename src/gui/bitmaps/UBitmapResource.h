#pragma once
#include "gui/bitmaps/UBitmap.h"

class FNPath;

// A picture of the application bundle by number: the first of the files
// "bmp%05d" with the extensions "bmp", "png" and "jpg" (in that order) among
// the bundle's named resources (Contents/Resources), loaded into the
// bitmap's own pixels on first use. Loading is tried once: a bundle without
// the picture gives a 0 × 0 bitmap that draws its placeholder frame and
// never looks again. Reference counted; main thread only.
class UBitmapResource : public UBitmap
{
    CM_CLASS(UBitmapResource, UBitmap)

public:
    // bundle: the folder that holds "Contents"; null is the application.
    explicit UBitmapResource(int32 number, const FNPath* bundle = nullptr);
    UBitmapResource(const UBitmapResource& other);
    ~UBitmapResource() override;

    int32 getNumber() const { return number; }
    bool isLoadTried() const { return loadTried; }
    // The picture's file name without extension ("bmp00007", "bmp123456").
    static void makeName(int32 number, char* buffer, size_t size);

    void* getPixels() override;

private:
    int32 number;
    FNPath* bundle = nullptr;
    bool loadTried = false;
};

// A bitmap whose pixels are never loaded on demand: getPixels answers what
// was made (loadPixels, drawing into it), null for a new one.
class UBitmapFile : public UBitmap
{
    CM_CLASS(UBitmapFile, UBitmap)

public:
    UBitmapFile() = default;
    explicit UBitmapFile(const FTypes::Point& size) : UBitmap(size) {}
    UBitmapFile(const UBitmapFile& other) : UBitmap(other) {}

    void* getPixels() override { return getOwnPixels(); }
};
