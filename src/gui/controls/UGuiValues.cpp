/*
 * Turns textual names such as "ctrl:int:0:10:5" into shared values, so that controls using the
 * same name work on the same object. A lookup searches the registry's entries first and only
 * parses the name and creates a value when none matches. Values under "ctrl" are kept per
 * controller and not owned by the registry, which watches them as a dependent; values under "glob"
 * are owned until the registry goes. Either way the caller receives a reference of its own.
 */
#include "gui/controls/UGuiValues.h"

#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

#include "core/FString.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UValue.h"

namespace {

// The fields of a name, empty ones kept, each trimmed of blanks.
std::vector<std::string> guiValueFields(const char* name)
{
    std::vector<std::string> fields;
    std::string field;
    auto push = [&] {
        const size_t first = field.find_first_not_of(" \t\r\n");
        const size_t last = field.find_last_not_of(" \t\r\n");
        fields.push_back(first == std::string::npos ? std::string() : field.substr(first, last - first + 1));
        field.clear();
    };
    for (const char* c = name; *c; ++c)
    {
        if (*c == ':')
            push();
        else
            field += *c;
    }
    // The last field has no colon after it. So "ctrl:" gives two fields, the second empty, and an
    // empty name gives one empty field.
    push();
    return fields;
}

// A decimal integer as a number parser reads it: an optional sign, digits
// up to the first other character (none: 0), cut to 32 bits.
int32 guiValueNumber(const std::string& text)
{
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    int64 magnitude = 0;
    // The cap is one above the largest int32, so that the smallest int32 can still be reached with
    // a minus sign. Clamping at every digit keeps a long number from overflowing: "2147483648"
    // becomes 2147483647, "-2147483648" stays as it is, and "-12px" gives -12.
    constexpr int64 kCap = int64(std::numeric_limits<int32>::max()) + 1;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        magnitude = std::min(kCap, magnitude * 10 + (text[pos] - '0'));
    const int64 number = negative ? -magnitude : magnitude;
    if (number > std::numeric_limits<int32>::max())
        return std::numeric_limits<int32>::max();
    return int32(number);
}

// The registry, made on first use and given back at program exit.
struct GuiValuesHolder
{
    ~GuiValuesHolder()
    {
        if (registry)
            registry->release();
    }
    UGuiValues* registry = nullptr;
};

}  // namespace

// Fields are scope, type and then the type's own: an initial state for bool; minimum, maximum and
// initial value for int. The result goes to a local first, so a name that is refused leaves the
// caller's description untouched.
bool GuiValueDescription::parse(const char* name, GuiValueDescription& description)
{
    if (!name)
        return false;
    const std::vector<std::string> fields = guiValueFields(name);
    if (fields.size() < 2)
        return false;
    GuiValueDescription parsed;
    if (fields[0] == "ctrl")
        parsed.scope = Scope::Controller;
    else if (fields[0] == "glob")
        parsed.scope = Scope::Global;
    else
        return false;
    if (FString(fields[1].c_str()) == FString("bool"))
    {
        parsed.type = Type::Bool;
        if (fields.size() > 2)
        {
            parsed.hasInitial = true;
            // Anything but exactly "true" counts as off, an empty field included.
            parsed.initial = fields[2] == "true" ? 1 : 0;
        }
    }
    else if (FString(fields[1].c_str()) == FString("int"))
    {
        parsed.type = Type::Int;
        // Presence goes by the number of fields, not their content: in "ctrl:int::10" the minimum
        // is present and reads as 0.
        parsed.hasMin = fields.size() > 2;
        parsed.hasMax = fields.size() > 3;
        parsed.hasInitial = fields.size() > 4;
        parsed.min = parsed.hasMin ? guiValueNumber(fields[2]) : 0;
        parsed.max = parsed.hasMax ? guiValueNumber(fields[3]) : 0;
        // A range the wrong way round holds the minimum only; without a
        // maximum the range is the minimum alone too.
        if (parsed.max < parsed.min)
            parsed.max = parsed.min;
        parsed.initial = parsed.hasInitial ? guiValueNumber(fields[4]) : 0;
    }
    else
        return false;
    description = parsed;
    return true;
}

UValue* GuiValueDescription::createValue(const char* name)
{
    GuiValueDescription description;
    if (!parse(name, description))
        return nullptr;
    if (description.type == Type::Bool)
    {
        auto* value = new UValue;
        if (description.hasInitial)
            value->setValue(description.initial);
        return value;
    }
    // From 0 to 0 at 0, then each field present in its order: a range that
    // leaves 0 inside keeps 0 as the start, one beside it starts at its
    // nearer end.
    auto* value = new UIntValue(0, 0);
    if (description.hasMin)
        value->setMin(description.min);
    if (description.hasMax)
        value->setMax(description.max);
    if (description.hasInitial)
        value->setValue(description.initial);
    return value;
}

UValue* UGuiValues::lookup(const char* name, IController* controller)
{
    static GuiValuesHolder holder;
    static std::once_flag once;
    std::call_once(once, [] { holder.registry = new UGuiValues; });
    return holder.registry->getValue(name, controller);
}

UGuiValues::UGuiValues() = default;

UGuiValues::~UGuiValues()
{
    for (Entry* entry : globalValues)
    {
        // Gives up only the registry's own reference; a control that holds one keeps the value.
        entry->value->release();
        delete entry;
    }
    // The controls still holding controller values keep them; the registry
    // only forgets them.
    for (Entry* entry : controllerValues)
    {
        // These values can outlive the registry, so they must not go on notifying it.
        entry->value->removeDependent(this);
        delete entry;
    }
}

UGuiValues::Entry* UGuiValues::findEntry(std::vector<Entry*>& entries, const char* name, const void* key)
{
    // The controller is compared by address only, so equal names under two controllers are
    // separate entries.
    for (Entry* entry : entries)
        if (entry->key == key && FString(entry->name.c_str()) == FString(name))
            return entry;
    return nullptr;
}

UValue* UGuiValues::getValue(const char* name, IController* controller)
{
    if (!name)
        return nullptr;
    // The prefix is tested on the raw name, before any trimming, so a leading blank makes the
    // lookup answer null.
    if (std::strncmp(name, "ctrl:", 5) == 0)
    {
        if (Entry* entry = findEntry(controllerValues, name, controller))
        {
            entry->value->addRef();
            return entry->value;
        }
        UValue* value = GuiValueDescription::createValue(name);
        if (!value)
            return nullptr;
        // The reference from creation goes to the caller and the entry holds a bare pointer. The
        // entry is therefore valid only while someone else holds the value, and update must remove
        // it in time.
        controllerValues.push_back(new Entry{name, controller, value});
        value->addDependent(this);
        return value;
    }
    if (std::strncmp(name, "glob:", 5) == 0)
    {
        Entry* entry = findEntry(globalValues, name, nullptr);
        if (!entry)
        {
            UValue* value = GuiValueDescription::createValue(name);
            if (!value)
                return nullptr;
            entry = new Entry{name, nullptr, value};
            globalValues.push_back(entry);
        }
        // The creation reference stays with the registry, so the caller's is added here for new
        // and found entries alike.
        entry->value->addRef();
        return entry->value;
    }
    return nullptr;
}

void UGuiValues::update(CmObject* subject, int32 code)
{
    // Code 2 is the notice on which a controller value is forgotten; a later lookup of that name
    // then creates a fresh one.
    if (code != 2 || !subject)
        return;
    for (auto it = controllerValues.begin(); it != controllerValues.end(); ++it)
        if ((*it)->value == subject)
        {
            // The entry is saved first because erase invalidates the iterator, which is also why
            // the loop returns straight after.
            Entry* entry = *it;
            controllerValues.erase(it);
            entry->value->removeDependent(this);
            delete entry;
            return;
        }
}
