// Messages posted by 1, 2 and 4 threads and delivered by one main loop that
// runs while they post. items_per_second counts messages posted and
// delivered; every message carries one integer attribute, as most do.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/FMessage.h"
#include "core/FMessenger.h"

namespace {

class CountingReceiver : public CmObject
{
    CM_CLASS(CountingReceiver, CmObject)

public:
    int32 notify(FMessage* message) override
    {
        sum += message->getIntAttr("n");
        ++received;
        return 0;
    }

    int64 sum = 0;
    int64 received = 0;
};

CmObject* CountingReceiver::clone() const
{
    return new CountingReceiver;
}

void postAndDeliver(benchmark::State& state)
{
    const int threads = int(state.range(0));
    constexpr int kPerThread = 20000;
    FMessenger messenger;
    CountingReceiver receiver;
    for (auto _ : state) {
        receiver.received = 0;
        std::vector<std::thread> posters;
        for (int t = 0; t < threads; ++t)
            posters.emplace_back([&messenger, &receiver] {
                for (int i = 0; i < kPerThread; ++i) {
                    auto* message = new FMessage("Work");
                    message->setIntAttr("n", i);
                    messenger.post(&receiver, message);
                }
            });
        while (receiver.received < int64(threads) * kPerThread)
            messenger.processMessages();
        for (std::thread& poster : posters)
            poster.join();
    }
    benchmark::DoNotOptimize(receiver.sum);
    state.SetItemsProcessed(state.iterations() * int64(threads) * kPerThread);
}

}  // namespace

BENCHMARK(postAndDeliver)->ArgName("posting_threads")->Arg(1)->Arg(2)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
