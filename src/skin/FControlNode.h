#pragma once
#include <string>
#include <utility>
#include <vector>

#include "skin/FViewNode.h"

// The "control" element of a skin (kind 48): a view element whose "class"
// attribute names a creator registered with UIWizard::registerControlClass,
// and whose other attributes that creator reads. Main thread.
// TODO: the skin's control and button elements keep the element's whole
// attribute list, with its record and the style readers.
class FControlNode : public FViewNode
{
    TW_SKIN_ELEMENT(FControlNode, FViewNode, 48)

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
