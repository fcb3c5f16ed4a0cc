/*
 * Takes in reports of file changes and passes them on to the listeners whose watched paths equal
 * the root of the change. One shared monitor is made on demand and released under a lock; a
 * message reaches notify, which hands the change to deliver, and deliver tests the ignore patterns
 * before it calls the listeners. Listener entries tie a listener to its paths, while path entries
 * count uses separately and go when the last use is dropped. At the end a requested thread must
 * stop before the path entries are cleared, and queued messages must be withdrawn before the
 * monitor is gone.
 */
#include "io/FNMonitor.h"

#include <mutex>

#include "archive/FDefaultPool.h"
#include "containers/CmRegularExpression.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "core/FThread.h"
#include "io/FPath.h"
#include "io/FileSystemChange.h"
#include "io/IFileSystemListener.h"

// The monitor's worker. Changes made outside the program are not watched, so
// the body ends at once; the thread exists so that a watching body can be
// put in without touching the monitor's protocol.
class FNMonitorThread : public FThread
{
public:
    explicit FNMonitorThread(FNMonitor* owner) : monitor(owner) { setName("File system monitor"); }

    int32 run() override { return 0; }
    const char* getName() const override { return "File system monitor"; }

private:
    [[maybe_unused]] FNMonitor* monitor;
};

namespace {

// The process's monitor. Reports come from any thread, so creation and
// release go under one lock.
std::mutex monitorMutex;
FNMonitor* theMonitor = nullptr;
// Tells a final shutdown from a mere release: after releaseMonitor this stays false and getMonitor
// makes a new monitor, after shutDown it answers null for the rest of the run.
bool monitorShutDown = false;

constexpr int32 kIgnoreCase = 2;  // the string comparison's case-insensitive mode

// The settings are saved with hooks once, at the end of the run: the
// monitor goes then, and no report made later finds one.
const bool shutDownRegistered = (FDefaultPool::addSaveHook(&FNMonitor::shutDown), true);

}  // namespace

// ---- FNListenerEntry ----

FNListenerEntry::FNListenerEntry(IFileSystemListener* entryListener) : listener(entryListener)
{
    paths.setOwnership(CmContainer::kShared);
}

FNListenerEntry::FNListenerEntry(const FNListenerEntry& other) : CmObject(other), listener(other.listener)
{
    paths.setOwnership(CmContainer::kShared);
    paths.addAll(other.paths);
}

bool FNListenerEntry::watches(const FPath* path) const
{
    if (!path)
        return false;
    for (int32 i = 0; i < paths.getCount(); ++i)
    {
        const CmObject* watched = paths.at(i);
        if (watched->isEqual(path))
            return true;
    }
    return false;
}

CmObject* FNListenerEntry::clone() const
{
    return new FNListenerEntry(*this);
}

// ---- FNPathEntry ----

FNPathEntry::FNPathEntry(FPath* entryPath, int32 data1, int32 data2)
    : path(entryPath), watchData1(data1), watchData2(data2)
{
    if (path)
        path->addRef();
}

// The copy takes its own reference to the path because both destructors release one. The count is
// read through getUseCount, as another thread may be changing it at that moment.
FNPathEntry::FNPathEntry(const FNPathEntry& other)
    : CmObject(other), path(other.path), watchData1(other.watchData1), watchData2(other.watchData2), useCount(other.getUseCount())
{
    if (path)
        path->addRef();
}

FNPathEntry::~FNPathEntry()
{
    if (path)
        path->release();
}

int32 FNPathEntry::retain()
{
    return atomicIncrement(&useCount);
}

int32 FNPathEntry::releaseUse()
{
    return atomicDecrement(&useCount);
}

int32 FNPathEntry::getUseCount() const
{
    return std::atomic_ref<int32>(const_cast<int32&>(useCount)).load();
}

CmObject* FNPathEntry::clone() const
{
    return new FNPathEntry(*this);
}

// ---- FNMonitor ----

FNMonitor::FNMonitor()
{
    listeners.setOwnership(CmContainer::kOwned);
    pathEntries.setOwnership(CmContainer::kOwned);
    ignorePatterns.setOwnership(CmContainer::kOwned);
}

FNMonitor::FNMonitor(const FNMonitor& other) : CmObject(other)
{
    // Owned lists copy by cloning their elements.
    listeners.setOwnership(CmContainer::kOwned);
    pathEntries.setOwnership(CmContainer::kOwned);
    ignorePatterns.setOwnership(CmContainer::kOwned);
    listeners.copyFrom(other.listeners);
    pathEntries.copyFrom(other.pathEntries);
    ignorePatterns.copyFrom(other.ignorePatterns);
}

FNMonitor::~FNMonitor()
{
    // The thread goes first, since a watching body could still be using the path entries cleared
    // below.
    if (flags & kThreadRequested)
        stopThread();
    // Each pass takes out one entry, either the one unwatch removes or the last one by force, so
    // the loop ends even when an entry has a null path or a count of 3.
    while (pathEntries.getCount() > 0)
    {
        auto* entry = static_cast<FNPathEntry*>(pathEntries.at(pathEntries.getCount() - 1));
        FPath* path = entry->getPath();
        // Unwatching drops one use; an entry still used elsewhere goes anyway.
        if (!path || !unwatch(path))
            pathEntries.removeAt(pathEntries.getCount() - 1);
    }
    // The messenger holds no reference to its receivers: a report still
    // queued must not reach a monitor that is gone.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(this);
}

CmObject* FNMonitor::clone() const
{
    return new FNMonitor(*this);
}

FNMonitor* FNMonitor::getMonitor()
{
    std::lock_guard<std::mutex> hold(monitorMutex);
    if (!theMonitor && !monitorShutDown)
        theMonitor = new FNMonitor;
    return theMonitor;
}

void FNMonitor::shutDown()
{
    FNMonitor* gone = nullptr;
    {
        std::lock_guard<std::mutex> hold(monitorMutex);
        monitorShutDown = true;
        gone = theMonitor;
        theMonitor = nullptr;
    }
    // Released after the lock is dropped: this may run the destructor, and std::mutex would
    // deadlock if anything called from there came back to getMonitor on the same thread.
    if (gone)
        gone->release();
}

void FNMonitor::releaseMonitor()
{
    FNMonitor* gone = nullptr;
    {
        std::lock_guard<std::mutex> hold(monitorMutex);
        gone = theMonitor;
        theMonitor = nullptr;
    }
    if (gone)
        gone->release();
}

bool FNMonitor::addListener(IFileSystemListener* listener, FPath* path)
{
    // Makes the entry even for a null path; such a listener is known but hears of no change until
    // a path is added.
    FNListenerEntry* entry = findListener(listener, true);
    if (path)
        entry->getPaths().add(path);
    return true;
}

bool FNMonitor::removeListener(IFileSystemListener* listener, FPath* path)
{
    FNListenerEntry* entry = findListener(listener, false);
    if (!entry)
        return false;
    CmArray& paths = entry->getPaths();
    // Walks backwards so that removeAt does not shift paths still to be visited. The use is
    // dropped before the path is taken out, because the array's reference may be the last one
    // keeping watched alive.
    for (int32 i = paths.getCount() - 1; i >= 0; --i)
    {
        auto* watched = static_cast<FPath*>(paths.at(i));
        if (path && !path->isEqual(watched))
            continue;
        unwatch(watched);
        paths.removeAt(i);
    }
    if (paths.getCount() == 0)
        listeners.remove(entry);
    if (pathEntries.getCount() == 0)
        stopThread();
    return true;
}

FNListenerEntry* FNMonitor::findListener(IFileSystemListener* listener, bool create)
{
    for (int32 i = 0; i < listeners.getCount(); ++i)
    {
        auto* entry = static_cast<FNListenerEntry*>(listeners.at(i));
        if (entry->getListener() == listener)
            return entry;
    }
    if (!create)
        return nullptr;
    auto* entry = new FNListenerEntry(listener);
    listeners.add(entry);
    return entry;
}

FNPathEntry* FNMonitor::findPathEntry(const FPath* path) const
{
    if (!path)
        return nullptr;
    for (int32 i = 0; i < pathEntries.getCount(); ++i)
    {
        auto* entry = static_cast<FNPathEntry*>(pathEntries.at(i));
        if (entry->getPath() && entry->getPath()->isEqual(path))
            return entry;
    }
    return nullptr;
}

bool FNMonitor::unwatch(const FPath* path)
{
    FLock::Holder hold(lock);
    FNPathEntry* entry = findPathEntry(path);
    if (!entry)
        return false;
    // releaseUse answers the count before the drop, so one is subtracted to get what is left: from
    // 2 it answers 2, 1 remains and the entry stays; from 1 nothing remains and the entry is
    // removed.
    if (entry->releaseUse() - 1 > 0)
        return false;
    pathEntries.remove(entry);
    return true;
}

void FNMonitor::addIgnorePattern(const char* text)
{
    if (!text)
        return;
    // Patterns differing only in case count as one: with "*.tmp" in the list, "*.TMP" adds
    // nothing, and a single removeIgnorePattern in either spelling takes it out.
    FString wanted(text);
    for (int32 i = 0; i < ignorePatterns.getCount(); ++i)
    {
        auto* pattern = static_cast<CmRegularExpression*>(ignorePatterns.at(i));
        if (pattern->getPattern().compareString(wanted, kIgnoreCase) == 0)
            return;
    }
    ignorePatterns.add(new CmRegularExpression(text, false));
}

void FNMonitor::removeIgnorePattern(const char* text)
{
    if (!text)
        return;
    FString wanted(text);
    for (int32 i = 0; i < ignorePatterns.getCount(); ++i)
    {
        auto* pattern = static_cast<CmRegularExpression*>(ignorePatterns.at(i));
        if (pattern->getPattern().compareString(wanted, kIgnoreCase) == 0)
        {
            ignorePatterns.removeAt(i);
            return;
        }
    }
}

void FNMonitor::startThread()
{
    // The flag is what the destructor looks at, so it is set before the early return. A thread
    // whose body has ended still counts as running, because the pointer stays until stopThread.
    flags |= kThreadRequested;
    if (thread)
        return;
    thread = new FNMonitorThread(this);
    thread->setPriority(0);
    thread->start();
}

void FNMonitor::stopThread()
{
    flags &= ~kThreadRequested;
    if (!thread)
        return;
    thread->join(-1);
    thread->cancel();
    thread->join(-1);
    delete thread;
    thread = nullptr;
}

int32 FNMonitor::notify(FMessage* message)
{
    if (!message || std::strcmp(message->getID(), "PathChanged") != 0)
        return false;
    // A matching message without a usable change is still answered as handled; the kind is checked
    // before the cast because the attribute may hold an object of another class.
    FileSystemChange* change = nullptr;
    CmObject* attribute = message->getObjectAttr("change");
    if (attribute && attribute->isKindOf("FileSystemChange"))
        change = static_cast<FileSystemChange*>(attribute);
    if (change)
        deliver(change);
    return true;
}

void FNMonitor::deliver(FileSystemChange* change)
{
    // One matching pattern drops the change for all listeners. Patterns are tested against the
    // path of the change, listeners against its root.
    if (ignorePatterns.getCount() > 0 && change->getPath())
    {
        FString fullText;
        change->getPath()->getFullPath(fullText);
        for (int32 i = 0; i < ignorePatterns.getCount(); ++i)
            if (static_cast<CmRegularExpression*>(ignorePatterns.at(i))->match(fullText.text()))
                return;
    }
    // A listener may remove itself (or others) while it is called: walk a
    // snapshot of the listeners and skip entries that went in the meantime.
    CmArray snapshot(listeners.getCount(), 10);
    snapshot.setOwnership(CmContainer::kShared);
    snapshot.addAll(listeners);
    // A listener added during a call is not in the snapshot and first hears of the next change.
    for (int32 i = 0; i < snapshot.getCount(); ++i)
    {
        auto* entry = static_cast<FNListenerEntry*>(snapshot.at(i));
        if (listeners.indexOf(entry) < 0)
            continue;
        if (entry->watches(change->getRoot()))
            entry->getListener()->onFileSystemChange(change);
    }
}
