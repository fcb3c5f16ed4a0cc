#pragma once
#include <utility>
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/graphics/FTypesGeometry.h"

class IWindowShape;
class UBitmap;
class UBitmapCollection;
class UColor;

// The in-memory description of a loaded skin. So far it answers the skin's
// named colours: getColor copies the colour of that name (palette index and
// channels) and answers false when the skin has none; setColor sets it,
// adding the entry when absent. Main thread.
// TODO: the skin description model replaces the colour list with its tag
// node tree (colour entries are nodes of kind 22) and adds templates,
// fonts, sizes and the rest of the description.
class UIDescription : public CmObject
{
    CM_CLASS(UIDescription, CmObject)

public:
    UIDescription();
    UIDescription(const UIDescription& other);
    UIDescription& operator=(const UIDescription&) = delete;
    ~UIDescription() override;

    bool getColor(const char* name, UColor& color) const;
    void setColor(const char* name, const UColor& color);

    // The description's info entries ("Skin-Name", ...); false when absent.
    bool getInfo(const char* name, FString& text) const;
    void setInfo(const char* name, const char* text);
    // Bitmap resource elements: a bitmap (often a film strip) and the part
    // of it the element names (null: the whole); a "reference" element is
    // given to views as a section of the bitmap, any other as a copy of the
    // part. The description takes a reference on source.
    // TODO: the skin description model reads the bitmap, collection and
    // shape elements from the skin's files into these.
    void addBitmap(const char* name, UBitmap* source, const FTypes::Rect* part, bool reference);
    // The element's bitmap, made on first use (load true); lent, null when
    // there is no such element or it cannot be made.
    UBitmap* getBitmap(const char* name, bool load = true);
    // A collection element: the bitmap elements it names, in order.
    void addCollection(const char* name, const std::vector<FString>& bitmapNames);
    // The collection, built on first use with one bitmap per named bitmap
    // element that exists; lent, null when absent.
    UBitmapCollection* getCollection(const char* name);
    // A shape resource's area: a bitmap element, its attach word (0x100
    // left, 0x200 top, 0x400 right, 0x800 bottom) and offset.
    struct ShapeArea
    {
        FString bitmap;
        int32 attach = 0;
        int32 offsetH = 0;
        int32 offsetV = 0;
    };
    void addShape(const char* name, const std::vector<ShapeArea>& areas);
    // The shape (a UComplexWindowShape), built on first use from the areas
    // whose bitmap exists and has a transparent colour; lent, null when
    // absent.
    IWindowShape* getShape(const char* name);

    // Makes the description's resources ready after a load.
    // TODO: the skin description model prepares its bitmaps and fonts here.
    void prepareResources() { ++preparedCount; }
    int32 countPrepared() const { return preparedCount; }

private:
    struct BitmapElement;
    struct CollectionElement;
    struct ShapeElement;
    BitmapElement* findBitmap(const char* name);

    std::vector<std::pair<FString, FString>> infos;
    std::vector<BitmapElement*> bitmaps;
    std::vector<CollectionElement*> collections;
    std::vector<ShapeElement*> shapes;
    int32 preparedCount = 0;
    struct NamedColor;
    NamedColor* colors = nullptr;  // a singly linked list, owned
};
