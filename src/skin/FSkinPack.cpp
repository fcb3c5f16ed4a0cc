/*
 * Holds a skin's path and header information for lists and menus. The path and preview are counted
 * objects: copies share them, and each pack gives back its own references when destroyed.
 */
#include "skin/FSkinPack.h"

#include "gui/bitmaps/UBitmap.h"
#include "io/FPath.h"
#include "skin/UIDescription.h"

CM_REGISTER_CLASS(FSkinPack, CmObject, 0);

FSkinPack::FSkinPack() = default;

FSkinPack::FSkinPack(const FPath& skinPath) : path(static_cast<FPath*>(skinPath.clone())) {}

FSkinPack::FSkinPack(const FSkinPack& other)
    : CmObject(other),
      path(other.path),
      name(other.name),
      author(other.author),
      contact(other.contact),
      comment(other.comment),
      preview(other.preview)
{
    if (path)
        path->addRef();
    if (preview)
        preview->addRef();
}

FSkinPack::~FSkinPack()
{
    if (path)
        path->release();
    if (preview)
        preview->release();
}

CmObject* FSkinPack::clone() const
{
    return new FSkinPack(*this);
}

// Without a path on both sides there is nothing to compare, so the base class decides.
bool FSkinPack::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf("FSkinPack"))
        return CmObject::isEqual(other);
    const FPath* otherPath = static_cast<const FSkinPack*>(other)->path;
    if (!path || !otherPath)
        return CmObject::isEqual(other);
    return path->isEqual(otherPath);
}

void FSkinPack::readInfo(UIDescription& description)
{
    description.getInfo("Skin-Name", name);
    description.getInfo("Author", author);
    description.getInfo("Contact", contact);
    description.getInfo("Comment", comment);
    setPreview(description.getPreviewBitmap());
}

void FSkinPack::getMenuText(FString& text) const
{
    text = name;
    text.append(" - ");
    // A skin named "Blue" in skin.xml gives "Blue - skin.xml"; without a path the text ends after
    // the dash.
    if (path)
        text.append(path->getName().text());
}

void FSkinPack::setPreview(UBitmap* bitmap)
{
    // The new reference is taken before the old one is dropped, so setting the same bitmap again
    // cannot destroy it in between.
    if (bitmap)
        bitmap->addRef();
    if (preview)
        preview->release();
    preview = bitmap;
}
