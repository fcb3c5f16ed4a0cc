#include "core/FTypesStringResult.h"

#include <cstring>

#include "archive/FInterfaceCount.h"

// Built at compile time, so other units' static initialisers may compare with it.
constinit const FUID IStringResult::iid(0x550798BC, 0x872049DB, 0x84920A15, 0x3B50B7A8);

namespace FTypes {

StringResult::StringResult()
{
    incrementInstanceCount();
}

StringResult::~StringResult()
{
    decrementInstanceCount();
}

int32 StringResult::queryInterface(const uint8* iid, void** obj)
{
    if (!obj)
        return -1;
    if (iid && (std::memcmp(iid, FUnknown::iid.bytes(), 16) == 0 || std::memcmp(iid, IStringResult::iid.bytes(), 16) == 0))
    {
        addRef();
        *obj = static_cast<IStringResult*>(this);
        return 0;
    }
    *obj = nullptr;
    return -1;
}

int32 StringResult::addRef()
{
    return ++refCount;
}

int32 StringResult::release()
{
    if (--refCount == 0)
    {
        delete this;
        return 0;
    }
    return refCount;
}

void StringResult::setText(const char* text)
{
    // assign ignores the holder's own buffer and empties the text for null.
    result.assign(text);
}

}  // namespace FTypes
