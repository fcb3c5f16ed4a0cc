// Port names come from other programs (other JACK clients, MIDI endpoints):
// arbitrary names, one a line, become registered ports of a few subtypes
// (the line's first byte picks it; a second field after a tab is the user
// name). The port choice's menu, its columns and the connections texts are
// built from them. Every port is an entry tagged with its number, whatever
// its name (the separator text included); separators only stand between
// groups; the texts keep their bracketed form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/FDependencies.h"
#include "core/FMessenger.h"
#include "devices/PPort.h"
#include "devices/PPortRegistry.h"
#include "devices/PPortValue.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "platform/draw/TextEngine.h"

namespace {

constexpr size_t kMaxPorts = 24;
const char* const kSubtypes[] = {"system", "virtual", "merged", "alias", "x"};

class FuzzPort : public PPort
{
public:
    FuzzPort(const char* name, bool input, const char* subtypeName) : PPort(nullptr, name), subtype(subtypeName)
    {
        setFlags(input ? uint32(kMulti | kInput) : uint32(kMulti));
    }
    FuzzPort(const FuzzPort& other) = default;
    CmObject* clone() const override { return new FuzzPort(*this); }
    const char* getTypeName() override { return "midi"; }
    const char* getSubtypeName() override { return subtype; }

private:
    const char* subtype;
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    static FDependencies dependencies;
    static UScheme* scheme = [] {
        tw::platform::selectTextEngine(tw::platform::TextEngineKind::FixedMetric);
        auto* made = new UScheme;
        made->loadFonts();
        UScheme::setDefaultScheme(made);
        return made;
    }();
    (void)scheme;

    // Lines: a subtype byte, the system name, optionally a tab and a user name.
    std::vector<FuzzPort*> ports;
    const std::string text(reinterpret_cast<const char*>(data), size);
    PPortRegistry* registry = PPortRegistry::instance();
    auto* hub = new FuzzPort("Hub", true, "system");
    size_t start = 0;
    while (start < text.size() && ports.size() < kMaxPorts) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        const char* subtype = kSubtypes[uint8_t(line[0]) % std::size(kSubtypes)];
        line.erase(0, 1);
        std::string user;
        if (const size_t tab = line.find('\t'); tab != std::string::npos) {
            user = line.substr(tab + 1);
            line.erase(tab);
        }
        auto* port = new FuzzPort(line.c_str(), false, subtype);
        if (!user.empty())
            port->getUserName().assign(user.c_str());
        registry->registerPort(port);
        hub->connect(port);
        ports.push_back(port);
    }

    auto* value = new PPortValue(nullptr, PPortQuery(PPortQuery::kOutputs, "midi"));
    value->buildMenu();
    UMenu* menu = value->getUMenu();
    const int32 items = menu->countItemsDeep();
    check(items >= 1 && std::strcmp(menu->getItemAtDeepIndex(0)->getTitle(), PPortValue::getEmptyText()) == 0);
    size_t offered = 0;
    for (const FuzzPort* port : ports)
        offered += std::strcmp(const_cast<FuzzPort*>(port)->getSubtypeName(), "alias") != 0 ? 1 : 0;
    size_t entries = 0;
    bool lastWasSeparator = false;
    for (int32 i = 1; i < items; ++i) {
        UMenuItem* item = menu->getItemAtDeepIndex(i);
        if (item->isSeparator()) {
            check(!lastWasSeparator && i + 1 < items);
            lastWasSeparator = true;
            continue;
        }
        lastWasSeparator = false;
        ++entries;
        PPort* port = registry->findPortByNumber(item->getTag());
        check(port != nullptr && !port->isOfSubtype("alias"));
    }
    check(entries == offered);
    UColumnList* columns = value->makeColumns();
    check(columns->getCount() == (offered > 0 ? 2 : 1));
    columns->release();
    value->releaseMenu();

    FString connections;
    check(PPortValue::getConnectionsText(hub, connections) == !ports.empty());
    if (!ports.empty()) {
        check(std::strncmp(connections.text(), "[ ", 2) == 0);
        const size_t length = std::strlen(connections.text());
        check(ports.size() > 2 ? length >= 3 && std::strcmp(connections.text() + length - 3, "...") == 0
                               : connections.text()[length - 1] == ' ');
    }
    value->release();

    hub->disconnectAll();
    for (FuzzPort* port : ports) {
        registry->unregisterPort(port);
        port->release();
    }
    hub->release();
    FMessenger::instance()->processMessages();
    dependencies.deliverDeferredChanges(nullptr);
    return 0;
}
