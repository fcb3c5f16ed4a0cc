/*
 * Stands in for a bitmap that the global skin description knows by name, passing calls on to it.
 * reload does the lookup and keeps one reference, which the destructor or the next reload gives
 * back. While the name is not found the object stays usable: sizes are 0, pointers null and the
 * bool results false.
 */
#include "gui/bitmaps/USkinBitmap.h"

#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

CmObject* USkinBitmap::clone() const
{
    return new USkinBitmap(*this);
}

// A null name is stored as empty text and looked up like the others.
USkinBitmap::USkinBitmap(const char* bitmapName) : name(bitmapName ? bitmapName : "")
{
    reload();
}

USkinBitmap::USkinBitmap(const USkinBitmap& other)
    : UBitmap(), ISkinDependent(other), skinBitmap(other.skinBitmap), name(other.name)
{
    // Both objects point to the same skin bitmap, and each destructor releases it, so the copy
    // needs a reference of its own.
    if (skinBitmap)
        skinBitmap->addRef();
}

USkinBitmap::~USkinBitmap()
{
    if (skinBitmap)
        skinBitmap->release();
}

void USkinBitmap::reload()
{
    if (skinBitmap)
        skinBitmap->release();
    // Cleared before the lookup, so a missing wizard or name leaves no bitmap rather than a
    // released one. Pointers got from getPixels or getTransparentColor should not be kept across a
    // reload.
    skinBitmap = nullptr;
    if (UIWizard* wizard = UIWizard::getGlobal())
        if (UBitmap* found = wizard->getDescription()->getBitmap(name.text(), true))
        {
            found->addRef();
            skinBitmap = found;
        }
}

bool USkinBitmap::isValid() const
{
    return skinBitmap != nullptr;
}

void* USkinBitmap::getPixels()
{
    return skinBitmap ? skinBitmap->getPixels() : nullptr;
}

void USkinBitmap::getRect(URect& rect) const
{
    if (skinBitmap)
        skinBitmap->getRect(rect);
    else
        rect = URect(0, 0, 0, 0);
}

int32 USkinBitmap::getWidth() const
{
    return skinBitmap ? skinBitmap->getWidth() : 0;
}

int32 USkinBitmap::getHeight() const
{
    return skinBitmap ? skinBitmap->getHeight() : 0;
}

int32 USkinBitmap::getDepth() const
{
    return skinBitmap ? skinBitmap->getDepth() : 0;
}

void USkinBitmap::setTransparentColor(const UColor& color)
{
    // Changes the skin's bitmap itself, so copies of this object that share it see the new colour
    // too.
    if (skinBitmap)
        skinBitmap->setTransparentColor(color);
}

void USkinBitmap::clearTransparentColor()
{
    if (skinBitmap)
        skinBitmap->clearTransparentColor();
}

bool USkinBitmap::hasTransparentColor() const
{
    return skinBitmap && skinBitmap->hasTransparentColor();
}

const UColor* USkinBitmap::getTransparentColor() const
{
    return skinBitmap ? skinBitmap->getTransparentColor() : nullptr;
}

bool USkinBitmap::loadPixels()
{
    return skinBitmap && skinBitmap->loadPixels();
}

bool USkinBitmap::drawInto(UBitmap* source, const URect& sourceRect, const URect& destRect, int32 mode)
{
    return skinBitmap && skinBitmap->drawInto(source, sourceRect, destRect, mode);
}

bool USkinBitmap::pixelsChanged()
{
    return skinBitmap && skinBitmap->pixelsChanged();
}

// Filled through the skin's bitmap itself: an offscreen over this object
// would take the other bitmap's pixel form for its own.
void USkinBitmap::fill(const UColor& color)
{
    if (skinBitmap)
        skinBitmap->fill(color);
    // The fill reached another object, so this one is marked separately, even when there was no
    // bitmap to fill.
    markChanged();
}

UBitmap* USkinBitmap::copyPart(const URect& rect)
{
    // Null without a skin bitmap, so callers have to check the result.
    return skinBitmap ? skinBitmap->copyPart(rect) : nullptr;
}

void USkinBitmap::draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode)
{
    if (skinBitmap)
        skinBitmap->draw(device, sourceRect, destRect, mode);
}

void USkinBitmap::endEdit()
{
    if (skinBitmap)
        skinBitmap->endEdit();
}
