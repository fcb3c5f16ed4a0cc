#pragma once
#include "core/CmObject.h"
#include "skin/script/IScriptEngine.h"

// A host object that scripts see: its class description names its
// properties and methods, which reach setProperty, getProperty and invoke
// by their ids; each answers 0 when handled and 1 when not (the base: 1).
// The engine holds its references through IScriptObject, which counts on
// the object's own reference count. Values given to the operations are
// lent; results may own their payload. Main thread only.
class UColor;

class FScriptObject : public CmObject, public IScriptObject
{
    CM_CLASS(FScriptObject, CmObject)

public:
    FScriptObject() = default;
    FScriptObject(const FScriptObject&) = delete;
    FScriptObject& operator=(const FScriptObject&) = delete;

    // IScriptObject's identifier gives the script face (with a reference);
    // every other goes to CmObject.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    int32 setProperty(int32 id, const FTaggedValue* value) override;
    int32 getProperty(int32 id, FTaggedValue* value) override;
    int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) override;
    const FScriptClassDescription* getClassDescription() override = 0;

    // How every script object reads numbers: a 64-bit integer through a
    // double, a double truncated toward zero, anything else as 0; the
    // result is clamped to int32 (or, unsigned, to 0 ... 4294967295).
    static int32 readInt(const FTaggedValue& value);
    static uint32 readUnsigned(const FTaggedValue& value);
    // The argument at index, or null past the end.
    static const FTaggedValue* argumentAt(const FScriptArgumentList* arguments, int32 index);
    // The text a value holds when it is a text that is not empty, else null.
    static const char* textOf(const FTaggedValue* value);
    // The script object a value holds (from the engine: its IScriptObject),
    // or null.
    static FScriptObject* objectOf(const FTaggedValue& value);

    // Result makers: an integer, a double, a text copied and owned by the
    // value, an object shared with the value (a reference of its own).
    static void setInt(FTaggedValue* value, int64 number);
    static void setDouble(FTaggedValue* value, double number);
    static void setText(FTaggedValue* value, const char* text);
    static void setObject(FTaggedValue* value, CmObject* object);

    // Colours cross the script interface as integers 0x00BBGGRR (red in
    // the low byte), from the 8-bit channel values.
    static int32 toScriptColor(const UColor& color);
    static UColor fromScriptColor(int32 color);
};
