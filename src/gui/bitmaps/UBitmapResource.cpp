/*
 * Loads a numbered picture on demand by decoding it into a temporary 32-bit UDIBitmap and drawing
 * that into the object's own pixels. Later calls of getPixels return those pixels without touching
 * the files again.
 */
#include "gui/bitmaps/UBitmapResource.h"

#include <cstdio>
#include <string>

#include "gui/bitmaps/UDIBitmap.h"
#include "gui/views/UResource.h"
#include "io/FNPath.h"

CmObject* UBitmapResource::clone() const
{
    return new UBitmapResource(*this);
}

CmObject* UBitmapFile::clone() const
{
    return new UBitmapFile(*this);
}

UBitmapResource::UBitmapResource(int32 pictureNumber, const FNPath* pictureBundle) : number(pictureNumber)
{
    if (pictureBundle)
        bundle = new FNPath(*pictureBundle);
}

UBitmapResource::UBitmapResource(const UBitmapResource& other)
    : UBitmap(other), number(other.number), loadTried(true)
{
    if (other.bundle)
        bundle = new FNPath(*other.bundle);
}

UBitmapResource::~UBitmapResource()
{
    if (bundle)
        bundle->release();
}

void UBitmapResource::makeName(int32 pictureNumber, char* buffer, size_t size)
{
    std::snprintf(buffer, size, "bmp%05d", int(pictureNumber));
}

void* UBitmapResource::getPixels()
{
    if (getOwnPixels() || loadTried)
        return getOwnPixels();
    // Set before the search, so a failed search is remembered too and a nested call of getPixels
    // would return at once.
    loadTried = true;
    char name[32];
    makeName(number, name, sizeof(name));
    for (const char* extension : {"bmp", "png", "jpg"})
    {
        const std::string file = std::string(name) + "." + extension;
        UResource resource(UResource::kPicture, file.c_str(), bundle);
        if (resource.getSize() <= 0)
            continue;
        FNPath* path = resource.getPath();
        if (!path)
            continue;
        auto* picture = new UDIBitmap(*path, 32);
        path->release();
        if (picture->getBits())
        {
            // loadPixels takes no size argument, so the picture's size has to be in place before
            // it runs.
            size.set(picture->getWidth(), picture->getHeight());
            if (loadPixels())
            {
                const URect whole(0, 0, size.h, size.v);
                drawInto(picture, whole, whole, 4);
            }
        }
        picture->release();
        // The first file with a path ends the search even when it does not decode: an unreadable
        // bmp keeps the png from being tried.
        break;
    }
    return getOwnPixels();
}
