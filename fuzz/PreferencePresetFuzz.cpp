// Feeds arbitrary bytes, as a preference preset file, to the preference
// manager: the document is read as a preset list reads it, and whatever it
// holds is restored into a tree of preferences of every kind. Preferences
// the preset does not name keep their state, every live value stays inside
// its range and the manager can still store a preset afterwards.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FPresetPool.h"
#include "archive/FXmlArchive.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceManager.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"

namespace {

struct Filed
{
    GPreference* preference;
    const char* identifier;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.empty())
        bytes.push_back(0);
    FMemoryStream source(bytes.data(), static_cast<int32>(size));
    auto* document = new FAttributes;
    {
        FXmlArchive reader(&source, false);
        reader.setClassFilter(FPresetPool::isObjectClassAllowed);
        reader.read("ConfigurationsPreset", *document);  // what read before damage is kept
    }
    FAttributes* preset = document;
    if (CmObject* inner = document->getObject("Preset", "FAttributes"))
        preset = static_cast<FAttributes*>(inner);

    auto* manager = new GPreferenceManager;
    static bool flag = false;
    flag = false;
    auto* path = new FNPath("/tmp", FNPath::kFolder);
    const char* general[] = {"General", nullptr};
    const char* other[] = {"Other", nullptr};
    std::vector<Filed> filed;
    auto file = [&](GPreference* preference, const char* key, const char* const* where) {
        preference->setIdentifier(key);
        filed.push_back({preference, key});
        manager->addValue(preference, where);
    };
    file(new GPreferenceValue(GPreferenceValue::kNumber, "Number", new UIntValue(0, 100)), "Number", general);
    file(new GPreferenceValue(GPreferenceValue::kText, "Text", nullptr), "Text", general);
    file(new GPreferenceValue(GPreferenceValue::kOnOff, "Switch", nullptr), "Switch", other);
    file(new GPrefBoolValue("Bool", &flag), "Bool", other);
    file(new GPathPreference("Path", path), "Path", other);
    file(new GPreferenceValue(GPreferenceValue::kChoice, "Untouched", new UIntValue(0, 5)), "Untouched", other);
    auto* untouched = static_cast<GPreferenceValue*>(filed.back().preference);
    untouched->getValue()->setValue(3);

    manager->restoreAttributes(*preset);

    if (!preset->contains("Untouched") && untouched->getValue()->getValue() != 3)
        __builtin_trap();
    for (const Filed& f : filed) {
        if (!f.preference->isKindOf("GPreferenceValue"))
            continue;
        UValue* value = static_cast<GPreferenceValue*>(f.preference)->getValue();
        if (value->getMin() <= value->getMax() && value->getValue() != value->limit(value->getValue()))
            __builtin_trap();
    }
    FAttributes again;
    if (!manager->storeAttributes(again))
        __builtin_trap();
    manager->release();
    path->release();
    document->release();
    return 0;
}
