#pragma once
#include "core/FTypes.h"
#include "core/FUID.h"
#include "core/FUnknown.h"

class IPath;
class UBitmap;

// What IBitmap::getInfo writes: the loaded bitmap's size, depth, image (a
// platform image handle, valid while the object lives; no reference added),
// its first pixel row and the bytes of a row. Pointers have the machine's
// full width.
struct IBitmapInfo
{
    int32 width;
    int32 height;
    int32 depth;
    void* image;
    void* pixels;
    int32 rowBytes;
};

// The bitmap service components reach through the host-class table: load a
// picture file and read its pixels. Results: 0 success, 1 nothing there, 2
// bad argument, 3 not implemented.
class IBitmap : public FUnknown
{
public:
    virtual int32 load(IPath* path, int16 depth) = 0;
    // Not implemented: always 3.
    virtual int32 save(IPath* path, int32 flags) = 0;
    // The record, all zero without a bitmap.
    virtual int32 getInfo(IBitmapInfo* info) = 0;
    // The address of a pixel row; null without a bitmap or outside 0 ..
    // height - 1.
    virtual uint8* getRow(int32 row) = 0;

    static const FUID iid;

protected:
    ~IBitmap() = default;
};

class IBitmap2 : public IBitmap
{
public:
    // The bitmap with a reference for the caller.
    virtual int32 getBitmap(UBitmap** out) = 0;

    // Registered with the host-class table beside IBitmap::iid; a query for
    // it answers nothing.
    static const FUID iid;

protected:
    ~IBitmap2() = default;
};
