#pragma once
#include "core/CmObject.h"
#include "gui/graphics/URect.h"

class UDIBitmap;

// A picture shipped with the application, by the id of its data resource
// in the application's resource file: loaded on construction; isLoaded
// tells whether it had pixels. The bitmap lives with this object (take a
// reference to keep it longer). Main thread.
// TODO: the bitmaps layer adds the option's cases (scaled variants, the
// skin's bitmap cache).
class UBitmapResource : public CmObject
{
    CM_CLASS(UBitmapResource, CmObject)

public:
    UBitmapResource(int16 resourceId, int32 option);
    ~UBitmapResource() override;
    UBitmapResource(const UBitmapResource&) = delete;
    UBitmapResource& operator=(const UBitmapResource&) = delete;

    bool isLoaded() const;
    // (0, 0, width, height); empty when not loaded.
    void getBounds(URect& rect) const;
    UDIBitmap* getBitmap() const { return bitmap; }
    int16 getResourceId() const { return resourceId; }
    int32 getOption() const { return option; }

private:
    int16 resourceId;
    int32 option;
    UDIBitmap* bitmap = nullptr;
};
