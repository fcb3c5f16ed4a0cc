// Threads over pthreads and POSIX semaphores. Timed waits use CLOCK_MONOTONIC.
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <new>

#include "platform/threads/Threads.h"

namespace tw::platform {

namespace {

static_assert(sizeof(pthread_mutex_t) <= 64 && alignof(pthread_mutex_t) <= 16);
static_assert(sizeof(pthread_cond_t) <= 64 && alignof(pthread_cond_t) <= 16);
static_assert(sizeof(sem_t) <= 64 && alignof(sem_t) <= 16);

pthread_mutex_t* asMutex(unsigned char* storage)
{
    return std::launder(reinterpret_cast<pthread_mutex_t*>(storage));
}
pthread_cond_t* asCondition(unsigned char* storage)
{
    return std::launder(reinterpret_cast<pthread_cond_t*>(storage));
}
sem_t* asSemaphore(unsigned char* storage)
{
    return std::launder(reinterpret_cast<sem_t*>(storage));
}

timespec toTimespec(const Deadline& deadline)
{
    timespec t{};
    t.tv_sec = time_t(deadline.seconds);
    t.tv_nsec = long(deadline.nanoseconds);
    return t;
}

// Time-sharing levels are told apart by niceness: the framework's normal
// level (31) is niceness 0, the two lower levels step down. Raising niceness
// back needs a RLIMIT_NICE allowance; without it the thread stays lower.
int nicenessFor(int32 priority)
{
    if (priority >= 31)
        return 0;
    if (priority >= 27)
        return 5;
    return 10;
}

int32 priorityForNiceness(int niceness)
{
    if (niceness <= 0)
        return 31;
    if (niceness <= 5)
        return 27;
    return 15;
}

// Real-time priorities keep their level values (35, 39, 48): they lie inside
// Linux's round-robin range, and keeping them makes the mapping one-to-one.
int clampRealTimePriority(int32 priority)
{
    int lo = sched_get_priority_min(SCHED_RR);
    int hi = sched_get_priority_max(SCHED_RR);
    return priority < lo ? lo : (priority > hi ? hi : int(priority));
}

}  // namespace

// ---- Mutex

Mutex::Mutex(LockKind kind)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, kind == LockKind::Recursive ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_NORMAL);
    pthread_mutex_init(new (storage) pthread_mutex_t, &attr);
    pthread_mutexattr_destroy(&attr);
}

Mutex::~Mutex()
{
    pthread_mutex_destroy(asMutex(storage));
}

void Mutex::lock()
{
    pthread_mutex_lock(asMutex(storage));
}

void Mutex::unlock()
{
    pthread_mutex_unlock(asMutex(storage));
}

bool Mutex::tryLock()
{
    return pthread_mutex_trylock(asMutex(storage)) == 0;
}

// ---- Condition

Condition::Condition()
{
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(new (storage) pthread_cond_t, &attr);
    pthread_condattr_destroy(&attr);
}

Condition::~Condition()
{
    pthread_cond_destroy(asCondition(storage));
}

void Condition::wait(Mutex& mutex)
{
    pthread_cond_wait(asCondition(storage), asMutex(mutex.storage));
}

bool Condition::waitUntilDeadline(Mutex& mutex, const Deadline& deadline)
{
    timespec t = toTimespec(deadline);
    return pthread_cond_timedwait(asCondition(storage), asMutex(mutex.storage), &t) != ETIMEDOUT;
}

void Condition::signal()
{
    pthread_cond_signal(asCondition(storage));
}

void Condition::broadcast()
{
    pthread_cond_broadcast(asCondition(storage));
}

// ---- Deadline

Deadline Deadline::afterMilliseconds(int32 ms)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (ms < 0)
        ms = 0;
    int64 ns = int64(now.tv_nsec) + int64(ms % 1000) * 1000000;
    Deadline d;
    d.seconds = int64(now.tv_sec) + ms / 1000 + ns / 1000000000;
    d.nanoseconds = ns % 1000000000;
    return d;
}

bool Deadline::hasPassed() const
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec > seconds || (now.tv_sec == seconds && now.tv_nsec >= nanoseconds);
}

// ---- Semaphore

Semaphore::Semaphore(int32 initialCount)
{
    valid = initialCount >= 0 && sem_init(new (storage) sem_t, 0, unsigned(initialCount)) == 0;
}

Semaphore::~Semaphore()
{
    if (valid)
        sem_destroy(asSemaphore(storage));
}

bool Semaphore::wait(int32 ms)
{
    if (!valid)
        return false;
    sem_t* sem = asSemaphore(storage);
    if (ms < 0) {
        while (sem_wait(sem) != 0)
            if (errno != EINTR)
                return false;
        return true;
    }
    if (ms == 0)
        return sem_trywait(sem) == 0;
    timespec t = toTimespec(Deadline::afterMilliseconds(ms));
    while (sem_clockwait(sem, CLOCK_MONOTONIC, &t) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

void Semaphore::signal()
{
    if (valid)
        sem_post(asSemaphore(storage));
}

// ---- sleep

void sleepMilliseconds(int32 ms)
{
    if (ms <= 0)
        return;
    timespec t = toTimespec(Deadline::afterMilliseconds(ms));
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

// ---- Thread

struct Thread::State
{
    pthread_t thread{};
    Thread::Entry entry = nullptr;
    void* context = nullptr;
    std::atomic<int32> systemThreadId{0};  // kernel id: niceness is set per thread
    Mutex gateMutex{LockKind::Plain};
    Condition gate;
    bool idKnown = false;
    bool gateOpen = false;
    bool abandoned = false;  // the owner went before opening the gate
    Mutex requestMutex{LockKind::Plain};
    Scheduling request;
};

namespace {

void* threadMain(void* raw)
{
    // The thread's own reference keeps the state alive however long it runs.
    std::unique_ptr<std::shared_ptr<Thread::State>> holder(static_cast<std::shared_ptr<Thread::State>*>(raw));
    Thread::State& st = **holder;
    st.gateMutex.lock();
    st.systemThreadId.store(int32(syscall(SYS_gettid)), std::memory_order_release);
    st.idKnown = true;
    st.gate.broadcast();
    while (!st.gateOpen)
        st.gate.wait(st.gateMutex);
    const bool run = !st.abandoned;
    st.gateMutex.unlock();
    if (run)
        st.entry(st.context);
    return nullptr;
}

}  // namespace

Thread::Thread() = default;

Thread::~Thread()
{
    if (!state || joined)
        return;
    // An owner that gives up on a thread must neither leak it nor leave it
    // parked at the gate for ever; an entry never let through does not run,
    // since its context may go with the owner.
    if (!opened) {
        state->gateMutex.lock();
        state->abandoned = true;
        state->gateOpen = true;
        state->gate.broadcast();
        state->gateMutex.unlock();
    }
    pthread_detach(state->thread);
}

bool Thread::create(Entry entryFunction, void* entryContext)
{
    if (state)
        return false;
    auto fresh = std::make_shared<State>();
    fresh->entry = entryFunction;
    fresh->context = entryContext;
    fresh->request = pending;
    auto* threadReference = new std::shared_ptr<State>(fresh);
    if (pthread_create(&fresh->thread, nullptr, &threadMain, threadReference) != 0) {
        delete threadReference;
        return false;
    }
    // Wait until the kernel id is known so a time-sharing level can be set
    // on the thread before it is let through the gate.
    fresh->gateMutex.lock();
    while (!fresh->idKnown)
        fresh->gate.wait(fresh->gateMutex);
    fresh->gateMutex.unlock();
    state = std::move(fresh);
    // A request made before the thread existed takes effect now, before the
    // entry runs (a refused real-time request leaves normal priority).
    if (!(pending == Scheduling()))
        setScheduling(pending);
    return true;
}

void Thread::open()
{
    if (!state || opened)
        return;
    opened = true;
    // A copy, because the entry may delete this object as soon as the gate
    // opens, before the unlock below has returned.
    std::shared_ptr<State> st = state;
    st->gateMutex.lock();
    st->gateOpen = true;
    st->gate.broadcast();
    st->gateMutex.unlock();
}

void Thread::setScheduling(const Scheduling& scheduling)
{
    if (!state) {
        pending = scheduling;
        return;
    }
    state->requestMutex.lock();
    state->request = scheduling;
    state->requestMutex.unlock();

    sched_param param{};
    if (scheduling.policy == SchedulingPolicy::RoundRobin) {
        param.sched_priority = clampRealTimePriority(scheduling.priority);
        // Refused without a real-time allowance: the thread keeps its present
        // policy, and the request stays recorded.
        if (pthread_setschedparam(state->thread, SCHED_RR, &param) == 0)
            return;
        if (applied().policy == SchedulingPolicy::RoundRobin)
            return;  // still real-time from an earlier grant
    } else {
        param.sched_priority = 0;
        pthread_setschedparam(state->thread, SCHED_OTHER, &param);
    }
    // After a refused real-time request this sets the normal level's
    // niceness, so the thread runs at normal priority.
    int niceness = scheduling.policy == SchedulingPolicy::RoundRobin ? 0 : nicenessFor(scheduling.priority);
    setpriority(PRIO_PROCESS, id_t(state->systemThreadId.load(std::memory_order_acquire)), niceness);
}

Scheduling Thread::requested() const
{
    if (!state)
        return pending;
    state->requestMutex.lock();
    Scheduling s = state->request;
    state->requestMutex.unlock();
    return s;
}

Scheduling Thread::applied() const
{
    Scheduling s;
    if (!state)
        return s;
    int policy = SCHED_OTHER;
    sched_param param{};
    if (pthread_getschedparam(state->thread, &policy, &param) != 0)
        return s;
    if (policy == SCHED_RR || policy == SCHED_FIFO) {
        s.policy = SchedulingPolicy::RoundRobin;
        s.priority = param.sched_priority;
        return s;
    }
    errno = 0;
    int niceness = getpriority(PRIO_PROCESS, id_t(state->systemThreadId.load(std::memory_order_acquire)));
    s.priority = priorityForNiceness(errno == 0 ? niceness : 0);
    return s;
}

bool Thread::join(int32 ms)
{
    if (!state || joined)
        return true;
    int result = 0;
    if (ms < 0) {
        result = pthread_join(state->thread, nullptr);
    } else {
        timespec t = toTimespec(Deadline::afterMilliseconds(ms));
        result = pthread_clockjoin_np(state->thread, nullptr, CLOCK_MONOTONIC, &t);
    }
    if (result != 0)
        return false;
    joined = true;
    return true;
}

uint64 Thread::getHandle() const
{
    return state ? uint64(state->thread) : 0;
}

uint64 Thread::currentHandle()
{
    return uint64(pthread_self());
}

}  // namespace tw::platform
