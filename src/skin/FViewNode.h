#pragma once
#include <string>
#include <utility>
#include <vector>

#include "gui/graphics/URect.h"
#include "skin/FTagNode.h"

// A view element of a skin description: its geometry as a rectangle (left,
// top, left + width, top + height). Main thread.
// TODO: the skin description model adds the view attributes ("style",
// "just", the font, attach modes) read from the element.
class FViewNode : public FTagNode
{
public:
    FViewNode() = default;
    FViewNode(const char* name, const URect& rect) : FTagNode(name), rect(rect) {}

    URect getRect() const { return rect; }
    void setRect(const URect& newRect) { rect = newRect; }

private:
    URect rect;
};

// A "control" element: a view element whose "class" attribute names a
// creator registered with UIWizard::registerControlClass, and whose other
// attributes that creator reads. Main thread.
// TODO: the skin description model fills the attributes from the element.
class FControlNode : public FViewNode
{
public:
    FControlNode() = default;
    FControlNode(const char* name, const URect& rect) : FViewNode(name, rect) {}

    // Replaces an attribute of the same name.
    void setAttribute(const char* attributeName, const char* value);
    // The attribute's text, "" when absent.
    const char* getAttribute(const char* attributeName) const;
    // Copies the attribute's text; true when it is not empty.
    bool copyAttribute(const char* attributeName, FString& value) const;

private:
    std::vector<std::pair<std::string, std::string>> attributes;
};
