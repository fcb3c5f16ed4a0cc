/*
 * Moves audio blocks from the hardware's I/O call to the host's buffer-switch callback.
 * deliverHalBuffer either calls the host at once or puts the block in one of two slots and wakes
 * the thread, whose loop hands it on and then frees the slot. The I/O side advances queued, the
 * thread advances consumed, and the parity of each count picks the slot. skipCounter decides
 * whether a queued block reaches the host; it grows when blocks are dropped.
 */
#include "audio/ASIOXThread.h"

#include "audio/AsioDriverState.h"
#include "audio/HALAudioDevice.h"

namespace {

constexpr int32 kQuitCode = 0x4153494F;  // 'ASIO'

}  // namespace

ASIOXThread::ASIOXThread(AsioDriverState* state_) : state(state_)
{
    setName("ASIOX");
    setPriority(kLevel);
}

ASIOXThread::~ASIOXThread() = default;

void ASIOXThread::requestQuit()
{
    // The flag is set before the signal, so the woken thread finds it.
    quit.store(true, std::memory_order_release);
    semaphore.signal();
}

int32 ASIOXThread::run()
{
    AsioDriverState& s = *state;
    for (;;) {
        semaphore.wait(-1);
        if (quit.load(std::memory_order_acquire))
            return kQuitCode;
        followLag();
        if (!s.running.load(std::memory_order_acquire))
            continue;
        const uint32 consumed = s.consumed.load(std::memory_order_relaxed);
        const int32 idx = static_cast<int32>(consumed & 1);
        if (s.queued.load(std::memory_order_acquire) == consumed)
            continue;  // a stray signal: nothing is queued
        HalBufferHalf* block = s.queuedBlocks[idx];
        if (block) {
            fillAsioTime(s, s.time, *block);
            s.blockFrames.store(block->frames, std::memory_order_relaxed);
        }
        // The counter rests at -1, where the host is called; a value n of 0 or more skips n + 1
        // blocks. One overload lifts -1 to 255, so 256 blocks pass before it is back at -1.
        if (s.skipCounter.fetch_sub(1, std::memory_order_acq_rel) < 0) {
            callHost(s, idx, true);
            // A stop that gave up waiting for this call has moved on: the
            // queue belongs to the next start now.
            if (quit.load(std::memory_order_acquire))
                return kQuitCode;
            // Undoes the subtraction above, so a block the host gets leaves the counter where it
            // was.
            s.skipCounter.fetch_add(1, std::memory_order_acq_rel);
            if (skipped) {
                skipped = false;
                s.message(kAsioResyncRequest);
            }
        } else {
            skipped = true;
        }
        // The slot is freed only after the host returned: until then the block counts as pending
        // and its slot is not refilled. Skipped blocks are freed here too.
        s.consumed.store(consumed + 1, std::memory_order_release);
    }
}

void ASIOXThread::wake()
{
    // The new block is already counted here, so 2 means the one before it is still pending.
    if (state->pending() >= 2)
        lagging.store(true, std::memory_order_release);
    semaphore.signal();
}

void ASIOXThread::followLag()
{
    // Stands for the time-constraint policy sized from the block period: a
    // higher real-time level lets the thread catch up.
    if (lagging.exchange(false, std::memory_order_acq_rel)) {
        calmBlocks = 0;
        if (!boosted.exchange(true, std::memory_order_acq_rel)) {
            setPriority(kBoostedLevel);
            priorityChanges.fetch_add(1, std::memory_order_acq_rel);
        }
    } else if (boosted.load(std::memory_order_acquire) && ++calmBlocks >= kCalmBlocks) {
        boosted.store(false, std::memory_order_release);
        setPriority(kLevel);
        priorityChanges.fetch_add(1, std::memory_order_acq_rel);
    }
}

void reapRetiredThreads(AsioDriverState& state)
{
    std::vector<ASIOXThread*>& retired = state.retiredThreads;
    for (auto it = retired.begin(); it != retired.end();) {
        if ((*it)->join(0)) {
            delete *it;
            it = retired.erase(it);
        } else {
            ++it;
        }
    }
}

void ASIOXThread::handleOverload()
{
    // Each overload adds 256, but only 64 net once the counter was above 512. From -1, with no
    // block skipped in between, it goes 255, 511, 767, 831, 895, 959, 1023, 1087: the eighth
    // overload passes 1024, ends the thread and asks for a reset.
    const int32 before = state->skipCounter.fetch_add(256, std::memory_order_acq_rel);
    if (before > 512) {
        const int32 after = state->skipCounter.fetch_add(-192, std::memory_order_acq_rel) - 192;
        if (after > 1024) {
            quit.store(true, std::memory_order_release);
            requestDriverReset();
        }
    }
}

void callHost(AsioDriverState& state, int32 index, bool directProcess)
{
    ASIOCallbacks* cb = state.callbacks.load(std::memory_order_acquire);
    if (!cb)
        return;
    const ASIOBool direct = directProcess ? ASIOTrue : ASIOFalse;
    if (state.timeInfoSupported.load(std::memory_order_acquire)) {
        if (cb->bufferSwitchTimeInfo)
            cb->bufferSwitchTimeInfo(&state.time, index, direct);
    } else if (cb->bufferSwitch) {
        cb->bufferSwitch(index, direct);
    }
}

void deliverHalBuffer(AsioDriverState& state, HALAudioDevice* device, HalBufferHalf& half)
{
    if (!state.running.load(std::memory_order_acquire) || device != state.master())
        return;
    measureInputLatency(state, device);
    const int32 index = state.bufferIndex.load(std::memory_order_relaxed);
    if (state.directMode.load(std::memory_order_acquire)) {
        // Blocks left from queued mode are still with the thread; calling the host here as well
        // would enter it from two threads.
        if (state.pending() != 0)
            return;
        fillAsioTime(state, state.time, half);
        state.blockFrames.store(half.frames, std::memory_order_relaxed);
        callHost(state, index, true);
        state.bufferIndex.store(index ^ 1, std::memory_order_relaxed);
        return;
    }
    ASIOXThread* thread = state.thread.load(std::memory_order_acquire);
    if (state.pending() >= 2) {
        state.message(kAsioOverload);
        if (thread)
            thread->handleOverload();
        return;
    }
    const uint32 queued = state.queued.load(std::memory_order_relaxed);
    state.queuedBlocks[queued & 1] = &half;
    // Release order makes the slot's pointer visible before the count that announces it.
    state.queued.store(queued + 1, std::memory_order_release);
    state.bufferIndex.store(static_cast<int32>((queued + 1) & 1), std::memory_order_relaxed);
    if (thread)
        thread->wake();
}

void measureInputLatency(AsioDriverState& state, HALAudioDevice* device)
{
    const int32 count = state.deviceCount.load(std::memory_order_acquire);
    if (count < 2 || state.bufferIndex.load(std::memory_order_relaxed) != 1)
        return;
    const HALAudioStreamInfo* output = device->getOutputInfo();
    if (!output || output->getChannels() <= 0)
        return;
    const HalBufferHalf& h0 = device->getHalf(0);
    const HalBufferHalf& h1 = device->getHalf(1);
    const uint64 rate = static_cast<uint64>(state.sampleRate);
    const uint64 position = h1.samplePosition;
    const uint64 block = static_cast<uint64>(state.blockSize);
    // At 48000 Hz with blocks of 256, only positions 48000 to 48768 are measured.
    if (position < rate || position > rate + 3 * block)
        return;
    const uint64 denominator = h1.outputStamp.hostTime - h0.outputStamp.hostTime;
    if (denominator == 0)
        return;
    // The distance from input to output in host time, scaled by the time one block takes, so the
    // clock's unit cancels out: 2500 ticks at 1000 ticks per block of 256 give 640 frames.
    const uint64 numerator = h1.outputStamp.hostTime - state.devices[0]->getHalf(1).inputStamp.hostTime;
    state.inputLatencyOverride.store(static_cast<int32>(static_cast<uint32>(block * numerator / denominator)),
                                     std::memory_order_release);
    state.message(kAsioResyncRequest);
}
