// 100,000 actions recorded by the undo processor and undone again, against
// the same actions pushed on a std::vector and popped from it. Both sides
// make the same actions on the same target, undo each one through it and
// keep the undone ones for a redo (the processor on its redo stack, the
// baseline on a second vector); freeing them afterwards is not timed on
// either side. The processor also offers each new action to the target for
// a merge (the clock stands still, so every record falls in the merge
// window and the target refuses), tells its dependents of each change and
// posts the Edit menu's update, as an application's processor does.
#include <benchmark/benchmark.h>

#include <vector>

#include "commands/GAction.h"
#include "commands/GActionProcessor.h"
#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"

namespace {

constexpr int kActions = 100000;

// Counts what it is told; refuses every merge.
class CountingTarget : public CmObject
{
public:
    CmObject* clone() const override { return new CountingTarget; }
    int32 notify(FMessage* message) override
    {
        ++messages;
        return message->is("UniteActions") ? 0 : 1;
    }
    int64 messages = 0;
};

uint32 standingClock()
{
    return 5000;
}

GAction* newAction(CountingTarget& target)
{
    auto* action = new GAction("Edit", "Type");
    action->setTarget(&target);
    action->setExecuted(true);
    return action;
}

void RecordAndUndo(benchmark::State& state)
{
    FDependencies registry;
    GActionProcessorBase::setClock(standingClock);
    CountingTarget target;
    for (auto _ : state) {
        auto* processor = new GActionProcessor;
        for (int i = 0; i < kActions; ++i) {
            GAction* action = newAction(target);
            processor->execute(action);
            action->release();
        }
        for (int i = 0; i < kActions; ++i)
            processor->undo();
        state.PauseTiming();
        processor->release();
        if (FMessenger* messenger = FMessenger::instance())
            messenger->processMessages();
        state.ResumeTiming();
    }
    GActionProcessorBase::setClock(nullptr);
    benchmark::DoNotOptimize(target.messages);
}
BENCHMARK(RecordAndUndo)->Unit(benchmark::kMillisecond);

void VectorPushAndPop(benchmark::State& state)
{
    CountingTarget target;
    for (auto _ : state) {
        std::vector<GAction*> undo;
        std::vector<GAction*> redo;
        for (int i = 0; i < kActions; ++i)
            undo.push_back(newAction(target));
        while (!undo.empty()) {
            GAction* action = undo.back();
            undo.pop_back();
            action->undoAction();
            redo.push_back(action);
        }
        state.PauseTiming();
        for (GAction* action : redo)
            action->release();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(target.messages);
}
BENCHMARK(VectorPushAndPop)->Unit(benchmark::kMillisecond);

}  // namespace
