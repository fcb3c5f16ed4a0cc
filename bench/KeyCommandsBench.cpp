// Restoring a "Key Commands" settings document of 2,000 commands with two
// keys each into a command manager that has those commands, against reading
// the same file into an attribute set with the XML archive alone. Both go
// through the real file system in a temporary settings folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "SettingsFolderBenchSupport.h"
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "commands/GCommandManager.h"
#include "core/FMessenger.h"
#include "core/FString.h"
#include "gui/views/UKeyCode.h"

namespace {

constexpr int kCategories = 20;
constexpr int kCommandsPerCategory = 100;

// The n-th key of a run of distinct keys: named keys and letters under the
// sixteen modifier combinations, again from the start after that.
std::string keyText(int n)
{
    constexpr int kPlainKeys = 26 + 40;
    const int plain = n % kPlainKeys;
    UKeyCode key(0, static_cast<uint8>(plain < 26 ? UKeyCode::kFirstLetterKey + plain : plain - 25),
                 static_cast<uint8>((n / kPlainKeys) % 16));
    FString text;
    key.toText(text, false);
    return text.text();
}

std::string categoryName(int c)
{
    return "Category " + std::to_string(c);
}

std::string commandName(int i)
{
    return "Command " + std::to_string(i);
}

// The manager with every command of the document registered, without keys.
GCommandManager* makeManager()
{
    auto* manager = new GCommandManager;
    for (int c = 0; c < kCategories; ++c)
        for (int i = 0; i < kCommandsPerCategory; ++i)
            manager->registerCommand(categoryName(c).c_str(), commandName(i).c_str(), nullptr);
    return manager;
}

bool writeDocument()
{
    FAttributes tree;
    int n = 0;
    for (int c = 0; c < kCategories; ++c) {
        auto* category = new FAttributes;
        category->setString("Name", categoryName(c).c_str());
        for (int i = 0; i < kCommandsPerCategory; ++i) {
            auto* command = new FAttributes;
            command->setString("Name", commandName(i).c_str());
            command->appendString("Key", keyText(n++).c_str());
            command->appendString("Key", keyText(n++).c_str());
            category->appendSubAttributes("Commands", command);
        }
        tree.appendSubAttributes("Categories", category);
    }
    return FXmlArchive::saveAttributesToFile("Key Commands", "KeyCommands", tree, false);
}

void BM_RestoreKeyCommands(benchmark::State& state)
{
    SettingsFolder folder;
    if (!writeDocument()) {
        state.SkipWithError("document not written");
        return;
    }
    GCommandManager* manager = makeManager();
    for (auto _ : state)
        if (!FXmlArchive::loadObjectFromFile("Key Commands", "KeyCommands", manager))
            state.SkipWithError("restore failed");
    state.counters["keys"] = manager->countKeyCommands();
    FMessenger::instance()->removePending(manager);
    delete manager;
}
BENCHMARK(BM_RestoreKeyCommands)->Unit(benchmark::kMillisecond);

void BM_ReadKeyCommandsDocument(benchmark::State& state)
{
    SettingsFolder folder;
    if (!writeDocument()) {
        state.SkipWithError("document not written");
        return;
    }
    for (auto _ : state) {
        FAttributes set;
        if (!FXmlArchive::loadAttributesFromFile("Key Commands", "KeyCommands", set))
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_ReadKeyCommandsDocument)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The restore alone, from the tree read once.
void BM_RestoreOnly(benchmark::State& state)
{
    SettingsFolder folder;
    FAttributes set;
    if (!writeDocument() || !FXmlArchive::loadAttributesFromFile("Key Commands", "KeyCommands", set)) {
        state.SkipWithError("document not read");
        return;
    }
    GCommandManager* manager = makeManager();
    for (auto _ : state) {
        set.rewindAllLists();
        manager->restoreAttributes(set);
    }
    FMessenger::instance()->removePending(manager);
    delete manager;
}
BENCHMARK(BM_RestoreOnly)->Unit(benchmark::kMillisecond);

}  // namespace
