// 10,000 messages through the simple object archive and 10,000 attribute sets
// through the binary attribute archive, each written into one memory stream
// and read back. items_per_second counts messages or sets.
#include <benchmark/benchmark.h>

#include <vector>

#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "core/FMessage.h"
#include "io/FMemoryStream.h"
#include "io/FSimpleArchive.h"

namespace {

constexpr int kCount = 10000;

std::vector<FMessage*> makeMessages()
{
    std::vector<FMessage*> messages;
    for (int i = 0; i < kCount; ++i) {
        auto* message = new FMessage("Note On");
        message->setIntAttr("Channel", i % 16);
        message->setIntAttr("Pitch", i % 128);
        message->setStringAttr("Port", "Keyboard In");
        messages.push_back(message);
    }
    return messages;
}

std::vector<FAttributes*> makeSets()
{
    std::vector<FAttributes*> sets;
    for (int i = 0; i < kCount; ++i) {
        auto* set = new FAttributes;
        set->setInt("Index", i);
        set->setFloat("Gain", i * 0.25);
        set->setString("Name", "Preset", true);
        sets.push_back(set);
    }
    return sets;
}

template <class T>
void releaseAll(std::vector<T*>& objects)
{
    for (T* object : objects)
        object->release();
    objects.clear();
}

void BM_MessagesWriteSimpleArchive(benchmark::State& state)
{
    std::vector<FMessage*> messages = makeMessages();
    for (auto _ : state) {
        FMemoryStream stream;
        FSimpleArchive archive(&stream, true);
        for (FMessage* message : messages)
            archive.writeObject(message, false);
        benchmark::DoNotOptimize(stream.getSize());
    }
    releaseAll(messages);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_MessagesWriteSimpleArchive)->Unit(benchmark::kMillisecond);

void BM_MessagesReadSimpleArchive(benchmark::State& state)
{
    std::vector<FMessage*> messages = makeMessages();
    FMemoryStream stream;
    {
        FSimpleArchive archive(&stream, true);
        for (FMessage* message : messages)
            archive.writeObject(message, false);
    }
    releaseAll(messages);
    for (auto _ : state) {
        stream.seek(0, 0, nullptr);
        FSimpleArchive archive(&stream, false);
        for (int i = 0; i < kCount; ++i) {
            CmObject* message = archive.readObject("FMessage", false);
            if (!message) {
                state.SkipWithError("a message did not read back");
                return;
            }
            message->release();
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_MessagesReadSimpleArchive)->Unit(benchmark::kMillisecond);

void BM_SetsWriteBinaryAttributeArchive(benchmark::State& state)
{
    std::vector<FAttributes*> sets = makeSets();
    for (auto _ : state) {
        FMemoryStream stream;
        FBinArchive archive(&stream, true);
        for (FAttributes* set : sets)
            archive.write(set);
        benchmark::DoNotOptimize(stream.getSize());
    }
    releaseAll(sets);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_SetsWriteBinaryAttributeArchive)->Unit(benchmark::kMillisecond);

void BM_SetsReadBinaryAttributeArchive(benchmark::State& state)
{
    std::vector<FAttributes*> sets = makeSets();
    FMemoryStream stream;
    {
        FBinArchive archive(&stream, true);
        for (FAttributes* set : sets)
            archive.write(set);
    }
    releaseAll(sets);
    for (auto _ : state) {
        stream.seek(0, 0, nullptr);
        FBinArchive archive(&stream, false);
        for (int i = 0; i < kCount; ++i) {
            auto* set = new FAttributes;
            const bool ok = archive.readAttributes(set);
            set->release();
            if (!ok) {
                state.SkipWithError("a set did not read back");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_SetsReadBinaryAttributeArchive)->Unit(benchmark::kMillisecond);

}  // namespace
