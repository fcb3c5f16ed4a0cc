#include "skin/UIDescription.h"

#include "core/FString.h"
#include "gui/graphics/UColor.h"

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
}

UIDescription::~UIDescription()
{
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
