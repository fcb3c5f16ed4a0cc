// The port pop-up's contents for 500 registered MIDI sources (ten devices of
// 50, a third of them connected): the port value collects the ports its
// query offers, sorts them, fills its menu with group separators and the
// port names, and measures the two columns (bold names, connections texts in
// the list font), then empties the menu again; against collecting the same
// ports from the registry and sorting them alone. Texts are measured by the
// fixed-metric engine, so the figure is the port value's own work.
// Target: at most twice collecting and sorting.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "containers/CmArray.h"
#include "containers/CmTOrderedArray.h"
#include "devices/PDevice.h"
#include "devices/PPort.h"
#include "devices/PPortQuery.h"
#include "devices/PPortRegistry.h"
#include "devices/PPortValue.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "platform/draw/TextEngine.h"

namespace {

constexpr int kDevices = 10;
constexpr int kPortsPerDevice = 50;

// A MIDI port of a device, an output (a source) unless made as an input.
class BenchPort : public PPort
{
public:
    BenchPort(CmObject* device, const char* name, bool input) : PPort(device, name)
    {
        setFlags(input ? uint32(kMulti | kInput) : uint32(kMulti));
    }
    BenchPort(const BenchPort& other) = default;
    CmObject* clone() const override { return new BenchPort(*this); }
    const char* getTypeName() override { return "midi"; }
    const char* getSubtypeName() override { return "system"; }
};

// 500 registered sources, every third connected to one of three inputs.
class PortSet
{
public:
    PortSet()
    {
        // The port value's own work: texts measured by the fixed-metric
        // engine, whatever display the run has.
        tw::platform::selectTextEngine(tw::platform::TextEngineKind::FixedMetric);
        scheme = new UScheme;
        scheme->loadFonts();
        UScheme::setDefaultScheme(scheme);
        PPortRegistry* registry = PPortRegistry::instance();
        for (int d = 0; d < kDevices; ++d) {
            const std::string name = "Interface " + std::to_string(d + 1);
            devices.push_back(new PDevice(name.c_str(), name.c_str()));
        }
        for (int i = 0; i < 3; ++i) {
            auto* sink = new BenchPort(devices[0], ("Synth " + std::to_string(i + 1)).c_str(), true);
            registry->registerPort(sink);
            ports.push_back(sink);
        }
        for (int d = 0; d < kDevices; ++d)
            for (int p = 0; p < kPortsPerDevice; ++p) {
                auto* port = new BenchPort(devices[size_t(d)], ("MIDI In " + std::to_string(p + 1)).c_str(), false);
                registry->registerPort(port);
                if ((d * kPortsPerDevice + p) % 3 == 0)
                    port->connect(ports[size_t(p % 3)]);
                ports.push_back(port);
            }
        app = new BenchPort(nullptr, "App", true);
    }
    ~PortSet()
    {
        PPortRegistry* registry = PPortRegistry::instance();
        for (PPort* port : ports) {
            port->disconnectAll();
            registry->unregisterPort(port);
            port->release();
        }
        app->release();
        for (PDevice* device : devices)
            device->release();
        UScheme::setDefaultScheme(nullptr);
        scheme->release();
    }
    PortSet(const PortSet&) = delete;
    PortSet& operator=(const PortSet&) = delete;

    BenchPort* app = nullptr;

private:
    UScheme* scheme = nullptr;
    std::vector<PDevice*> devices;
    std::vector<PPort*> ports;
};

void buildPortPopup(benchmark::State& state)
{
    PortSet set;
    auto* value = new PPortValue(set.app, PPortQuery(PPortQuery::kOutputs, "midi"));
    for (auto _ : state) {
        value->buildMenu();
        UColumnList* columns = value->makeColumns();
        benchmark::DoNotOptimize(columns->getVisibleWidth());
        columns->release();
        value->releaseMenu();
    }
    value->release();
}
BENCHMARK(buildPortPopup);

void collectAndSortPorts(benchmark::State& state)
{
    PortSet set;
    PPortQuery query(PPortQuery::kOutputs, "midi");
    query.excludeSubtype("alias");
    for (auto _ : state) {
        PPortRegistry* registry = PPortRegistry::instance();
        CmArray found(registry->countPorts() + 1, 10);
        registry->collectPorts(query, found);
        CmTOrderedArray<PPortSorterT<PPortValueSorterComparer>> sorted(found.getCount(), 10);
        for (int32 i = 0; i < found.getCount(); ++i)
            sorted.add(PPortSorterT<PPortValueSorterComparer>{static_cast<PPort*>(found.at(i))});
        benchmark::DoNotOptimize(sorted.getCount());
    }
}
BENCHMARK(collectAndSortPorts);

}  // namespace
