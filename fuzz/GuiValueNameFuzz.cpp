// Feeds arbitrary text to the GUI value names of skins: the description
// parser, the value made from it, and the registry, for two controllers and
// the whole program. A value made from a name keeps its range the right way
// round and its value within it; the same name gives the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/FDependencies.h"
#include "gui/controls/UGuiValues.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"

namespace {

class NamedController : public IController
{
public:
    UValue* findValue(const char*) override { return nullptr; }
};

void checkGuiValue(const UValue* value)
{
    if (value && (value->getMin() > value->getMax() || value->getValue() < value->getMin() ||
                  value->getValue() > value->getMax()))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    static FDependencies dependencies;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* name = text.c_str();

    GuiValueDescription description;
    const bool described = GuiValueDescription::parse(name, description);
    if (described && (description.min > description.max || description.initial < description.min ||
                      description.initial > description.max))
        std::abort();
    UValue* made = GuiValueDescription::createValue(name);
    if ((made != nullptr) != described)
        std::abort();
    checkGuiValue(made);
    if (made)
        made->release();

    NamedController first, second;
    UValue* a = UGuiValues::lookup(name, &first);
    UValue* b = UGuiValues::lookup(name, &first);
    UValue* c = UGuiValues::lookup(name, &second);
    if (a != b || (a == nullptr) != !described)
        std::abort();
    checkGuiValue(c);
    for (UValue* value : {a, b, c})
        if (value)
            value->release();
    return 0;
}
