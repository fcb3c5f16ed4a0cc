#pragma once
#include "core/FString.h"
#include "gui/bitmaps/UImage.h"
#include "gui/graphics/UPoint.h"
#include "skin/ISkinDependent.h"

class FNPath;
class UDragPack;

// Keeps a bitmap at a wanted size: the bitmap itself when the sizes agree,
// else a 24-bit copy stretched to the size, made again only when the size
// or the bitmap changes. Reference counted; main thread only.
class UScaledBitmap : public CmObject
{
    CM_CLASS(UScaledBitmap, CmObject)

public:
    UScaledBitmap(UBitmap* source, const UPoint& size);
    UScaledBitmap(const UScaledBitmap& other);
    ~UScaledBitmap() override;

    void setSize(const UPoint& newSize);
    void setSource(UBitmap* newSource);
    UBitmap* getSource() const { return source; }
    UBitmap* getScaled() const { return scaled; }

private:
    UBitmap* source = nullptr;
    UBitmap* scaled = nullptr;
    UPoint size;
};

// An image view whose picture the user may replace by dropping a picture
// file on it; the choice is remembered in the settings per skin and window
// (group "UCustomImage[\skin name][\state key]", key "Path") and forgotten
// by the skin's reset. Option 1 scales the picture to the view.
class UCustomImage : public UImage, public ISkinDependent
{
    CM_CLASS(UCustomImage, UImage)

public:
    static constexpr int32 kScaleToView = 0x1;

    // bitmap must not be null.
    UCustomImage(const URect& frame, UBitmap* bitmap, int32 options, const char* settingsKey);
    UCustomImage(const UCustomImage& other);
    ~UCustomImage() override;

    bool drawBackground(const URect& updateRect) override;
    bool attached(UView* parent) override;
    bool detached(UView* parent) override;
    bool onDragEnter(const UPoint& where, UDragPack* drag) override;
    bool onDragOver(const UPoint& where, UDragPack* drag) override;
    int32 onDrop(const UPoint& where, UDragPack* drag) override;
    void skinChanged() override {}
    void resetToSkin() override;

    // Loads a picture file (a type the image handlers read); false, the
    // shown picture unchanged, when it cannot be loaded.
    bool loadImage(FNPath* file);
    FNPath* getPath() const { return path; }
    const FString& getSettingsKey() const { return settingsKey; }
    UScaledBitmap* getScaledBitmap() const { return scaled; }
    int32 getLastDropResult() const { return lastDropResult; }

protected:
    // The picture file a drag carries, of a type the image handlers read;
    // null when none (the caller releases it).
    virtual FNPath* getDraggedPath(UDragPack* drag);

private:
    // Another control lies on top of the view where the drag is.
    bool isCovered(UDragPack* drag);

    FString settingsKey;
    int32 options;
    FNPath* path = nullptr;
    UScaledBitmap* scaled = nullptr;
    int32 lastDropResult = 0;
};
