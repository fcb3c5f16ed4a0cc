#pragma once
#include <string>
#include <vector>

#include "core/CmObject.h"
#include "core/FTypes.h"

class IController;
class UValue;

// What a GUI value name describes: fields separated by ":", each trimmed of
// blanks. The scope "ctrl" (one value per controller) or "glob" (one for the
// program), byte for byte; the type "bool" (field 3 "true": on) or "int"
// (fields 3, 4, 5: minimum, maximum, initial value, decimal; an empty or
// missing field reads 0, junk after the digits is ignored, numbers beyond
// 32 bits are cut to the nearest 32-bit number, a maximum below the minimum
// becomes the minimum; a value starts at 0, kept within the range).
// Further fields are ignored; the whole text is the value's identity.
struct GuiValueDescription
{
    enum class Scope
    {
        Controller,
        Global,
    };
    enum class Type
    {
        Bool,
        Int,
    };
    Scope scope = Scope::Controller;
    Type type = Type::Bool;
    bool hasInitial = false;
    bool hasMin = false;
    bool hasMax = false;
    int32 initial = 0;
    int32 min = 0;
    int32 max = 0;

    // False (description untouched) for a name that describes no value:
    // another scope or type, fewer than two fields, null.
    static bool parse(const char* name, GuiValueDescription& description);
    // The value the name describes (one reference for the caller), or null.
    static UValue* createValue(const char* name);
};

// The process-wide registry of values that skin descriptions name by
// describing them (GuiValueDescription) rather than asking a controller:
// "ctrl" values live while controls hold them, "glob" values for the whole
// run. Main thread; only the registry's creation is guarded.
class UGuiValues : public CmObject
{
public:
    // The value of the name for the controller, with one reference for the
    // caller; null for a name that describes no value. Creates the registry
    // on first use; it goes at program exit.
    static UValue* lookup(const char* name, IController* controller);

    UGuiValues();
    UGuiValues(const UGuiValues&) = delete;
    UGuiValues& operator=(const UGuiValues&) = delete;
    ~UGuiValues() override;
    CmObject* clone() const override { return nullptr; }

    UValue* getValue(const char* name, IController* controller);
    // A dying controller value leaves the registry.
    void update(CmObject* subject, int32 code) override;

    int32 countControllerValues() const { return int32(controllerValues.size()); }
    int32 countGlobalValues() const { return int32(globalValues.size()); }

private:
    struct Entry
    {
        std::string name;
        const void* key = nullptr;
        UValue* value = nullptr;
    };
    static Entry* findEntry(std::vector<Entry*>& entries, const char* name, const void* key);

    std::vector<Entry*> controllerValues;
    std::vector<Entry*> globalValues;
};
