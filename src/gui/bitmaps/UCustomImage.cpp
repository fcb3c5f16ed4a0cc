/*
 * Shows a picture that the user can replace by dropping a file, and keeps that choice between
 * sessions of the view. UScaledBitmap holds the source picture and a version of it in the size
 * last asked for, and UCustomImage draws from either. attached settles the settings key and loads
 * the stored path, loadImage swaps the source, and detached stores the path under the same key.
 * The base's bitmap is left alone throughout, so resetToSkin can return to it.
 */
#include "gui/bitmaps/UCustomImage.h"

#include "archive/FDefaultPool.h"
#include "editing/UDragPack.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UGraphicFileHandler.h"
#include "gui/views/UBaseView.h"
#include "gui/views/UWindow.h"
#include "io/FNPath.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

// ---- the scaled bitmap ------------------------------------------------------

CmObject* UScaledBitmap::clone() const
{
    return new UScaledBitmap(*this);
}

UScaledBitmap::UScaledBitmap(UBitmap* from, const UPoint& wanted) : source(from)
{
    if (source)
        source->addRef();
    setSize(wanted);
}

// Both bitmaps are shared with the original, each with its own reference; a later setSize or
// setSource on one object does not change the other.
UScaledBitmap::UScaledBitmap(const UScaledBitmap& other)
    : CmObject(other), source(other.source), scaled(other.scaled), size(other.size)
{
    if (source)
        source->addRef();
    if (scaled)
        scaled->addRef();
}

UScaledBitmap::~UScaledBitmap()
{
    if (scaled)
        scaled->release();
    if (source)
        source->release();
}

void UScaledBitmap::setSize(const UPoint& wanted)
{
    size = wanted;
    // A version of the right size is kept, so repeated drawing at one size scales only once.
    if (scaled && scaled->getWidth() == size.h && scaled->getHeight() == size.v)
        return;
    if (scaled)
        scaled->release();
    scaled = nullptr;
    if (!source)
        return;
    if (source->getWidth() == size.h && source->getHeight() == size.v)
    {
        // No scaling is needed, so the source itself serves. The second reference lets scaled and
        // source be released independently.
        scaled = source;
        scaled->addRef();
        return;
    }
    auto* copy = new UDIBitmap(FTypes::Point(size.h, size.v), 24);
    URect whole;
    source->getRect(whole);
    copy->drawInto(source, whole, URect(0, 0, size.h, size.v), 0);
    scaled = copy;
}

void UScaledBitmap::setSource(UBitmap* newSource)
{
    if (scaled)
        scaled->release();
    // Must be cleared before setSize, which would otherwise find a version of the right size and
    // keep showing the old picture.
    scaled = nullptr;
    // Taken before the old source is released, in case both are the same bitmap.
    if (newSource)
        newSource->addRef();
    if (source)
        source->release();
    source = newSource;
    setSize(UPoint(size));
}

// ---- the view ---------------------------------------------------------------

CmObject* UCustomImage::clone() const
{
    return new UCustomImage(*this);
}

// The scaler starts at the picture's own size, so no scaled copy is made yet. Without a picture it
// starts at 0 × 0 with no source.
UCustomImage::UCustomImage(const URect& frame, UBitmap* shown, int32 imageOptions, const char* key)
    : UImage(frame, shown), settingsKey(key ? key : ""), options(imageOptions),
      scaled(new UScaledBitmap(shown, UPoint(shown ? shown->getWidth() : 0, shown ? shown->getHeight() : 0)))
{
}

// The path is shared, but the scaler is a new object, because each view sets its own size on it.
UCustomImage::UCustomImage(const UCustomImage& other)
    : UImage(other), ISkinDependent(other), settingsKey(other.settingsKey), options(other.options),
      path(other.path), scaled(new UScaledBitmap(*other.scaled))
{
    if (path)
        path->addRef();
}

UCustomImage::~UCustomImage()
{
    if (path)
        path->release();
    scaled->release();
}

bool UCustomImage::drawBackground(const URect& updateRect)
{
    if (!bitmap)
        return false;
    UDrawPort port(this);
    port.enterFrameCoordinates();
    if (options & kScaleToView)
    {
        URect r = getDrawBounds();
        // Done before r is clipped, so the scaled version covers the whole view. One rectangle can
        // then serve as both source and destination, and only the part in updateRect is copied.
        scaled->setSize(UPoint(r.getWidth(), r.getHeight()));
        if (r.intersect(updateRect) && scaled->getScaled())
            port.drawBitmapRect(scaled->getScaled(), r, r, transferMode);
        return true;
    }
    UBitmap* picture = scaled->getSource();
    if (!picture)
        return true;
    URect r(0, 0, picture->getWidth(), picture->getHeight());
    if (r.intersect(updateRect))
        port.drawBitmapRect(picture, r, r, transferMode);
    return true;
}

bool UCustomImage::attached(UView* parent)
{
    const bool result = UImage::attached(parent);
    // A key given to the constructor is used as it is. Otherwise one is built from what is known,
    // such as UCustomImage\Dark\Main for a skin named Dark and a state key Main; empty parts are
    // left out.
    if (settingsKey.isEmpty())
    {
        settingsKey = "UCustomImage";
        FString skinName;
        if (UIWizard* wizard = UIWizard::getGlobal())
            if (wizard->getDescription()->getInfo("Skin-Name", skinName) && !skinName.isEmpty())
            {
                settingsKey.append("\\");
                settingsKey.append(skinName.text());
            }
        if (UView* base = findAncestorOfClass("UBaseView"))
        {
            const FString& stateKey = static_cast<UBaseView*>(base)->getStateKey();
            if (!stateKey.isEmpty())
            {
                settingsKey.append("\\");
                settingsKey.append(stateKey.text());
            }
        }
    }
    // Comes after the key is settled, since the stored path is looked up under it. A path that no
    // longer loads leaves the current picture in place.
    if (FDefaultPool* pool = FDefaultPool::instance())
        if (CmObject* stored = pool->getObject(settingsKey.text(), "Path", "FNPath", 0))
            loadImage(static_cast<FNPath*>(stored));
    return result;
}

bool UCustomImage::detached(UView* parent)
{
    // Without a loaded file there is no path and nothing is written. The pool is given a clone, so
    // this view's own path object is not shared with it.
    if (path && !settingsKey.isEmpty())
        if (FDefaultPool* pool = FDefaultPool::instance())
            pool->setObject(settingsKey.text(), "Path", path->clone(), 0);
    return UImage::detached(parent);
}

bool UCustomImage::loadImage(FNPath* file)
{
    if (!file)
        return false;
    auto* picture = new UDIBitmap(*file, 24);
    const bool loaded = picture->getBits() != nullptr;
    if (loaded)
    {
        scaled->setSource(picture);
        // Taken before the old path is released, because file may be the path already held.
        file->addRef();
        if (path)
            path->release();
        path = file;
    }
    // setSource took its own reference, so after success the picture lives on in the scaler, and
    // after failure it ends here.
    picture->release();
    return loaded;
}

// The first dragged object as a path: a dropped file, or an object the
// converter turns into one.
FNPath* UCustomImage::getDraggedPath(UDragPack* drag)
{
    return drag ? static_cast<FNPath*>(drag->getItemAs(0, "FNPath")) : nullptr;
}

// Tells whether another view lies over this one at the mouse position, which is converted to
// window coordinates for the search. Views of the kinds UImage and UFrame do not count as
// covering, and neither does finding no view.
bool UCustomImage::isCovered(UDragPack* drag)
{
    UView* window = getWindow();
    if (!window || !drag)
        return false;
    UPoint mouse(0, 0);
    getMousePosition(mouse);
    localToWindow(mouse);
    UView* top = window->findSubViewAt(mouse, true);
    return top && top != this && !top->isKindOf("UImage") && !top->isKindOf("UFrame");
}

bool UCustomImage::onDragEnter(const UPoint&, UDragPack* drag)
{
    if (isCovered(drag))
        return false;
    FNPath* dragged = getDraggedPath(drag);
    if (!dragged)
        return false;
    // The path was fetched only to learn whether the drag holds one; its reference is given back
    // at once.
    dragged->release();
    return true;
}

bool UCustomImage::onDragOver(const UPoint&, UDragPack* drag)
{
    return !isCovered(drag);
}

// A drop is reported handled (2) only when its picture was loaded; a failed
// one answers 0 so that the drag source does not take it as done.
int32 UCustomImage::onDrop(const UPoint&, UDragPack* drag)
{
    lastDropResult = 0;
    FNPath* dropped = getDraggedPath(drag);
    if (!dropped)
        return 0;
    if (loadImage(dropped))
    {
        // loadImage does not redraw by itself, so the view is marked here.
        invalidateAll();
        lastDropResult = 2;
    }
    dropped->release();
    if (drag)
        drag->setDropResult(lastDropResult);
    return lastDropResult;
}

void UCustomImage::resetToSkin()
{
    if (!settingsKey.isEmpty())
        if (FDefaultPool* pool = FDefaultPool::instance())
            pool->setObject(settingsKey.text(), "Path", nullptr, 0);
    if (path)
        path->release();
    // The path has to go as well, or detached would write it back to the pool and undo the reset.
    path = nullptr;
    // Skipped when the base's bitmap is already the source, as no picture changes then.
    if (bitmap != scaled->getSource())
    {
        scaled->setSource(bitmap);
        invalidateAll();
        if (UView* window = getWindow())
            if (window->isKindOf("UWindow"))
                static_cast<UWindow*>(window)->redrawWindow(true);
    }
}
