#pragma once
#include "core/CmObject.h"
#include "gui/bitmaps/IBitmap.h"

class UDIBitmap;

// The bitmap object handed to components: it loads a picture file into a
// device-independent bitmap and answers its size, depth, image, pixels and
// rows. A successful load replaces the held bitmap, a failed one keeps it.
// Reference counted; main thread only.
class UBitmapImp : public CmObject, public IBitmap2
{
public:
    UBitmapImp();
    ~UBitmapImp() override;
    UBitmapImp(const UBitmapImp&) = delete;
    UBitmapImp& operator=(const UBitmapImp&) = delete;
    CmObject* clone() const override { return nullptr; }

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    int32 load(IPath* path, int16 depth) override;
    int32 save(IPath*, int32) override { return 3; }
    int32 getInfo(IBitmapInfo* info) override;
    uint8* getRow(int32 row) override;
    int32 getBitmap(UBitmap** out) override;

    // The providers the host-class table calls: a new object's face.
    static FUnknown* provide();

private:
    UDIBitmap* bitmap = nullptr;
};
