#pragma once
#include "core/FTypes.h"
#include "core/FTypesString.h"
#include "core/FUID.h"
#include "core/FUnknown.h"

// The interface through which a component hands a text back to the host: the
// component calls setText, the host reads what it was given.
class IStringResult : public FUnknown
{
public:
    virtual void setText(const char* text) = 0;

    static const FUID iid;

protected:
    ~IStringResult() = default;
};

namespace FTypes {

// A holder for one text that a component fills through IStringResult.
// Create it with new (count 1), pass it to the component operation, read
// getText() and release() it; it deletes itself when the count reaches 0.
// The count is a plain integer: a holder belongs to one thread. Each live
// holder is counted in the process's count of interface objects.
class StringResult final : public IStringResult
{
public:
    StringResult();
    StringResult(const StringResult&) = delete;
    StringResult& operator=(const StringResult&) = delete;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;
    void setText(const char* text) override;  // null empties it

    const char* getText() const { return result.text(); }
    const String& getString() const { return result; }

private:
    ~StringResult();

    int32 refCount = 1;
    String result;
};

}  // namespace FTypes
