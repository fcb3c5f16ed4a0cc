#include "skin/UIDescription.h"

#include "core/FString.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UBitmapCollection.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "gui/bitmaps/UWindowShape.h"
#include "gui/graphics/UColor.h"

struct UIDescription::BitmapElement
{
    FString name;
    UBitmap* source = nullptr;
    FTypes::Rect part;
    bool whole = true;
    bool reference = false;
    UBitmap* made = nullptr;

    ~BitmapElement()
    {
        if (made)
            made->release();
        if (source)
            source->release();
    }
};

struct UIDescription::CollectionElement
{
    FString name;
    std::vector<FString> bitmapNames;
    UBitmapCollection* made = nullptr;

    ~CollectionElement()
    {
        if (made)
            made->release();
    }
};

struct UIDescription::ShapeElement
{
    FString name;
    std::vector<ShapeArea> areas;
    IWindowShape* made = nullptr;

    ~ShapeElement()
    {
        if (made)
            made->release();
    }
};

namespace {

template <typename Element>
Element* findNamed(const std::vector<Element*>& elements, const char* name)
{
    if (!name)
        return nullptr;
    for (Element* element : elements)
        if (element->name.compare(name, 1) == 0)
            return element;
    return nullptr;
}

}  // namespace

struct UIDescription::NamedColor
{
    FString name;
    UColor color;
    NamedColor* next = nullptr;
};

UIDescription::UIDescription() = default;

UIDescription::UIDescription(const UIDescription& other) : CmObject(other), infos(other.infos)
{
    for (const NamedColor* entry = other.colors; entry; entry = entry->next)
        setColor(entry->name.text(), entry->color);
    for (const BitmapElement* element : other.bitmaps)
        addBitmap(element->name.text(), element->source, element->whole ? nullptr : &element->part,
                  element->reference);
    for (const CollectionElement* element : other.collections)
        addCollection(element->name.text(), element->bitmapNames);
    for (const ShapeElement* element : other.shapes)
        addShape(element->name.text(), element->areas);
}

UIDescription::~UIDescription()
{
    for (ShapeElement* element : shapes)
        delete element;
    for (CollectionElement* element : collections)
        delete element;
    for (BitmapElement* element : bitmaps)
        delete element;
    while (colors) {
        NamedColor* next = colors->next;
        delete colors;
        colors = next;
    }
}

CmObject* UIDescription::clone() const
{
    return new UIDescription(*this);
}

// Names compare exactly, as the skin writes them.
bool UIDescription::getColor(const char* name, UColor& color) const
{
    if (!name)
        return false;
    for (const NamedColor* entry = colors; entry; entry = entry->next) {
        if (entry->name.compare(name, 1) == 0) {
            color = entry->color;
            return true;
        }
    }
    return false;
}

void UIDescription::setColor(const char* name, const UColor& color)
{
    if (!name)
        return;
    NamedColor** link = &colors;
    for (; *link; link = &(*link)->next) {
        if ((*link)->name.compare(name, 1) == 0) {
            (*link)->color = color;
            return;
        }
    }
    *link = new NamedColor{FString(name), color};
}

bool UIDescription::getInfo(const char* name, FString& text) const
{
    for (const auto& [key, value] : infos)
        if (key.compare(name, 1) == 0) {
            text = value;
            return true;
        }
    return false;
}

void UIDescription::setInfo(const char* name, const char* text)
{
    if (!name)
        return;
    for (auto& [key, value] : infos)
        if (key.compare(name, 1) == 0) {
            value = text ? text : "";
            return;
        }
    infos.emplace_back(name, text ? text : "");
}

// ---- bitmaps, collections and shapes ----------------------------------------

void UIDescription::addBitmap(const char* name, UBitmap* source, const FTypes::Rect* part, bool reference)
{
    if (!name || !source || findBitmap(name))
        return;
    auto* element = new BitmapElement;
    element->name = name;
    element->source = source;
    source->addRef();
    if (part)
    {
        element->part = *part;
        element->whole = false;
    }
    element->reference = reference;
    bitmaps.push_back(element);
}

UIDescription::BitmapElement* UIDescription::findBitmap(const char* name)
{
    return findNamed(bitmaps, name);
}

UBitmap* UIDescription::getBitmap(const char* name, bool load)
{
    BitmapElement* element = findBitmap(name);
    if (!element)
        return nullptr;
    if (element->made || !load)
        return element->made;
    if (element->whole)
    {
        element->made = element->source;
        element->made->addRef();
    }
    else if (element->reference)
        element->made = new UBitmapSection(element->source, URect(element->part));
    else
        element->made = element->source->copyPart(URect(element->part));
    return element->made;
}

void UIDescription::addCollection(const char* name, const std::vector<FString>& bitmapNames)
{
    if (!name || findNamed(collections, name))
        return;
    auto* element = new CollectionElement;
    element->name = name;
    element->bitmapNames = bitmapNames;
    collections.push_back(element);
}

UBitmapCollection* UIDescription::getCollection(const char* name)
{
    CollectionElement* element = findNamed(collections, name);
    if (!element)
        return nullptr;
    if (!element->made)
    {
        element->made = new UBitmapCollection;
        for (const FString& bitmapName : element->bitmapNames)
            if (UBitmap* bitmap = getBitmap(bitmapName.text(), true))
            {
                bitmap->addRef();
                element->made->add(bitmap);
            }
    }
    return element->made;
}

void UIDescription::addShape(const char* name, const std::vector<ShapeArea>& areas)
{
    if (!name || findNamed(shapes, name))
        return;
    auto* element = new ShapeElement;
    element->name = name;
    element->areas = areas;
    shapes.push_back(element);
}

IWindowShape* UIDescription::getShape(const char* name)
{
    ShapeElement* element = findNamed(shapes, name);
    if (!element)
        return nullptr;
    if (!element->made)
    {
        auto* shape = new UComplexWindowShape;
        for (const ShapeArea& area : element->areas)
        {
            UBitmap* bitmap = getBitmap(area.bitmap.text(), true);
            if (!bitmap || !bitmap->getTransparentColor())
                continue;
            const UPoint offset(area.offsetH, area.offsetV);
            shape->addArea(new UWindowShape(bitmap, *bitmap->getTransparentColor()), area.attach, &offset);
        }
        element->made = shape;
    }
    return element->made;
}
