// Port names come from other programs (other JACK clients, MIDI endpoints):
// arbitrary names, one a line, become registered ports of a few subtypes
// (the line's first byte picks it; a second field after a tab is the user
// name). The port choice's menu, its columns and the connections texts are
// built from them. Every port is an entry tagged with its number, whatever
// its name (the separator text included); separators only stand between
// groups; the texts keep their bracketed form.
//
// Preset names come from files: the same lines also make a bank tree (the
// first line is the filter text; then the first byte of a line opens a bank
// under the root or under the last bank, or adds a preset to the last
// bank). The preset choice's menu holds every preset as an entry, never as
// a separator, tagged in walk order; the browser's tree narrowed by the
// filter shows only presets that match it, and every matching preset of
// the root bank.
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
#include "devices/PBrowsePreset.h"
#include "devices/PPortValue.h"
#include "devices/PPresetBank.h"
#include "devices/PPresetChoice.h"
#include "devices/PPresetChoiceInformer.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeIterator.h"
#include "frame/UMenu.h"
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

constexpr size_t kMaxPresetLines = 64;

// A bank of presets that are only names.
class FuzzBank : public PPresetBank
{
public:
    FuzzBank(const char* name, FuzzBank* parent) : PPresetBank(name, parent)
    {
        if (parent)
            parent->addChild(this);
    }
    FuzzBank(const FuzzBank& other) = default;
    CmObject* clone() const override { return new FuzzBank(*this); }
    int32 getStorageKind() override { return 0; }
    int32 countPresets() override { return int32(names.size()); }
    const char* getPresetName(int32 index) override
    {
        return index >= 0 && index < countPresets() ? names[size_t(index)].c_str() : nullptr;
    }
    int32 getCurrentPreset(PDeviceNode*) override { return 0; }

    std::vector<std::string> names;
};

// Counts the leaf items of a menu and its sub-menus; every one is an entry.
int32 countPresetItems(UMenu* menu)
{
    int32 count = 0;
    for (int32 i = 0; i < menu->getItemCount(); ++i) {
        UMenuItem* item = menu->getItem(i);
        check(!item->isSeparator());
        if (item->isKindOf("UMenu"))
            count += countPresetItems(static_cast<UMenu*>(item));
        else
            ++count;
    }
    return count;
}

// The bank tree and its filtered browser tree from the lines.
void checkPresetTree(const std::vector<std::string>& lines)
{
    if (lines.empty())
        return;
    auto* root = new FuzzBank("Root", nullptr);
    FuzzBank* last = root;
    int32 total = 0;
    for (size_t i = 1; i < lines.size() && i < kMaxPresetLines; ++i) {
        const std::string& line = lines[i];
        const std::string name = line.substr(1);
        switch (uint8_t(line[0]) % 3) {
            case 0: last = new FuzzBank(name.c_str(), root); break;
            case 1: last = new FuzzBank(name.c_str(), last); break;
            default:
                last->names.push_back(name);
                ++total;
                break;
        }
    }

    // The menu: every preset an entry, tags 1 to the count in walk order.
    int32 checkedTag = 0;
    UMenu* menu = PPresetChoice::buildPresetMenu(root, 0, checkedTag);
    check(countPresetItems(menu) == total);
    check(total == 0 ? checkedTag == UMenu::kNoPreselect : checkedTag >= 1 && checkedTag <= total);
    for (int32 tag = 1; tag <= total; ++tag)
        check(PPresetChoice::presetOfMenuTag(root, tag) >= 0);
    check(PPresetChoice::presetOfMenuTag(root, total + 1) == -1);
    menu->release();

    // The browser's tree under the filter (the line up to a NUL): each
    // preset shown matches, and every matching preset of the root bank is
    // shown; without a filter every preset is shown.
    auto* informer = new PPresetChoiceInformer(root, nullptr);
    informer->setFilter(lines[0].c_str());
    informer->revealActivePreset();
    const bool filtered = !PPresetChoiceInformer::getFilterText().isEmpty();
    int32 rootMatches = 0;
    for (int32 i = 0; i < root->countPresets(); ++i)
        rootMatches += !filtered || informer->matches(root, root->getPresetName(i)) ? 1 : 0;
    int32 shown = 0;
    int32 shownOfRoot = 0;
    GTreeIterator walk(informer->getTree(), GTreeIterator::kEveryEntry);
    for (GTreeEntry* entry = walk.current(); entry; entry = walk.next()) {
        CmObject* object = entry->getDataObject();
        if (!object || !object->isKindOf("PBrowsePreset"))
            continue;
        auto* preset = static_cast<PBrowsePreset*>(object);
        check(!filtered || informer->matches(preset->getBank(), preset->getName().text()));
        ++shown;
        shownOfRoot += preset->getBank() == root ? 1 : 0;
    }
    check(shownOfRoot == rootMatches);
    check(filtered || shown == total);
    informer->setFilter("");
    informer->release();
    root->release();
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
    {
        std::vector<std::string> lines;
        size_t from = 0;
        while (from < text.size()) {
            size_t end = text.find('\n', from);
            if (end == std::string::npos)
                end = text.size();
            if (end > from)
                lines.push_back(text.substr(from, end - from));
            from = end + 1;
        }
        checkPresetTree(lines);
    }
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
