#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

// One node of a skin description as a component sees it. Texts stay valid
// until the next call on the same node object; "none" is a null pointer.
class IViewNode : public FUnknown
{
public:
    // Empty texts when the node has none.
    virtual const char* getName() = 0;
    virtual const char* getTitle() = 0;
    virtual const char* getTooltip() = 0;
    // As the node writes the attribute in its XML form; null when it writes
    // none of that name.
    virtual const char* getAttribute(const char* name) = 0;
    // "#" and hexadecimal digits, or a decimal number; the default when
    // absent or not a number.
    virtual int32 getIntAttribute(const char* name, int32 defaultValue) = 0;
    // The node's "property" children.
    virtual int32 countProperties() = 0;
    // Null outside 0..count-1.
    virtual const char* getPropertyName(int32 index) = 0;
    virtual const char* getPropertyValue(int32 index) = 0;
    // The first property of that name; null when none.
    virtual const char* findProperty(const char* name) = 0;

    static const FUID iid;

protected:
    ~IViewNode() = default;
};
