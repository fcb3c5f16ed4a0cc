// The counting functions of RealtimeTestKit.h: the global allocation
// functions, and the C library's blocking lock and wait calls, which stand
// in for it here and pass every call on to it.
#include "devices/RealtimeTestKit.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>

#include <cerrno>

#include <cstdlib>
#include <ctime>
#include <new>

namespace {

thread_local bool counting = false;
thread_local realtimetest::RealtimeCounts counts;

void* allocate(std::size_t size, std::size_t alignment)
{
    if (counting)
        ++counts.allocations;
    if (size == 0)
        size = 1;
    void* block = nullptr;
    if (alignment <= alignof(std::max_align_t))
        block = std::malloc(size);
    else if (posix_memalign(&block, alignment, size) != 0)
        block = nullptr;
    return block;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment)
{
    void* block = allocate(size, alignment);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void release(void* block)
{
    if (counting && block)
        ++counts.frees;
    std::free(block);
}

void countBlockingCall()
{
    if (counting)
        ++counts.blockingLocks;
}

// The C library's own function of that name, found once.
template <typename Function>
Function next(Function& cached, const char* name)
{
    if (!cached)
        cached = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    return cached;
}

}  // namespace

void* operator new(std::size_t size)
{
    return allocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size)
{
    return allocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, alignof(std::max_align_t));
}
void operator delete(void* block) noexcept
{
    release(block);
}
void operator delete[](void* block) noexcept
{
    release(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    release(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    release(block);
}

// A mutex lock is counted as blocking whether or not it had to wait; one
// that found the mutex taken is counted as contended too. While the C
// library's own function is being looked up (the look-up may lock), a lock
// spins on trylock.
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    static int (*real)(pthread_mutex_t*) = nullptr;
    static thread_local bool resolving = false;
    if (counting) {
        countBlockingCall();
        if (pthread_mutex_trylock(mutex) == 0)
            return 0;
        ++counts.contendedLocks;
    }
    if (!real && !resolving) {
        resolving = true;
        next(real, "pthread_mutex_lock");
        resolving = false;
    }
    if (!real) {
        int result = 0;
        while ((result = pthread_mutex_trylock(mutex)) == EBUSY)
            sched_yield();
        return result;
    }
    return real(mutex);
}

extern "C" int pthread_mutex_timedlock(pthread_mutex_t* mutex, const timespec* deadline)
{
    static int (*real)(pthread_mutex_t*, const timespec*) = nullptr;
    countBlockingCall();
    return next(real, "pthread_mutex_timedlock")(mutex, deadline);
}

extern "C" int sem_wait(sem_t* semaphore)
{
    static int (*real)(sem_t*) = nullptr;
    countBlockingCall();
    return next(real, "sem_wait")(semaphore);
}

extern "C" int sem_timedwait(sem_t* semaphore, const timespec* deadline)
{
    static int (*real)(sem_t*, const timespec*) = nullptr;
    countBlockingCall();
    return next(real, "sem_timedwait")(semaphore, deadline);
}

extern "C" int sem_clockwait(sem_t* semaphore, clockid_t clock, const timespec* deadline)
{
    static int (*real)(sem_t*, clockid_t, const timespec*) = nullptr;
    countBlockingCall();
    return next(real, "sem_clockwait")(semaphore, clock, deadline);
}

namespace realtimetest {

void startCounting()
{
    counts = RealtimeCounts();
    counting = true;
}

RealtimeCounts stopCounting()
{
    counting = false;
    return counts;
}

void startCountingAllocations()
{
    startCounting();
}

long stopCountingAllocations()
{
    return stopCounting().allocations;
}

}  // namespace realtimetest
