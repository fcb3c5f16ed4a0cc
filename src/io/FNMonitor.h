#pragma once
#include "containers/CmArray.h"
#include "core/CmObject.h"
#include "core/FLock.h"

class FPath;
class FNMonitorThread;
class IFileSystemListener;
class FileSystemChange;

// What the monitor knows of one listener: the listener (no reference held;
// it removes itself before it goes) and the paths it watches, each held with
// one reference. Main thread.
class FNListenerEntry : public CmObject
{
    CM_CLASS(FNListenerEntry, CmObject)

public:
    explicit FNListenerEntry(IFileSystemListener* listener);
    FNListenerEntry(const FNListenerEntry& other);
    FNListenerEntry& operator=(const FNListenerEntry&) = delete;

    IFileSystemListener* getListener() const { return listener; }
    CmArray& getPaths() { return paths; }
    // True when one of the paths compares equal to path.
    bool watches(const FPath* path) const;

private:
    IFileSystemListener* listener = nullptr;
    CmArray paths{0, 10};
};

// A watched path with a use count. The two watch words belong to the
// watching thread; the monitor keeps them without reading them. The use
// count is atomic so that a watching thread may read and change it.
class FNPathEntry : public CmObject
{
    CM_CLASS(FNPathEntry, CmObject)

public:
    // Takes a reference to path; the use count starts at 1.
    FNPathEntry(FPath* path, int32 watchData1, int32 watchData2);
    FNPathEntry(const FNPathEntry& other);
    ~FNPathEntry() override;
    FNPathEntry& operator=(const FNPathEntry&) = delete;

    // Atomic increment and decrement of the use count; each answers the
    // count held before the change. The decrement is not called release:
    // that name is the object's own reference counting.
    int32 retain();
    int32 releaseUse();

    FPath* getPath() const { return path; }
    int32 getUseCount() const;
    int32 getWatchData1() const { return watchData1; }
    int32 getWatchData2() const { return watchData2; }

private:
    FPath* path = nullptr;
    int32 watchData1 = 0;
    int32 watchData2 = 0;
    int32 useCount = 1;
};

// The file-system change monitor: one per process, made by getMonitor on
// first use and shut down when the settings are saved at exit. A file system
// reports each change it makes by posting "PathChanged" (with the
// FileSystemChange as "change") to the monitor; on the main thread the
// monitor drops changes whose path matches an ignore pattern (wildcards,
// case ignored) and calls every listener that watches the change's root.
// Listeners, patterns and the monitor itself belong to the main thread; the
// lock guards only the removal of path entries. The thread "File system
// monitor" ends as soon as it starts: only changes the file systems report
// themselves reach the listeners.
class FNMonitor : public CmObject
{
    CM_CLASS(FNMonitor, CmObject)

public:
    static constexpr int32 kThreadRequested = 0x0001;

    FNMonitor();
    // Copies of the three lists; no thread, a lock of its own.
    FNMonitor(const FNMonitor& other);
    ~FNMonitor() override;
    FNMonitor& operator=(const FNMonitor&) = delete;

    // The process's monitor, made on first use; null after shutDown.
    static FNMonitor* getMonitor();
    // Releases the monitor and forbids making another (a save hook of the
    // settings pool).
    static void shutDown();
    // Releases the monitor; the next getMonitor makes a new one.
    static void releaseMonitor();

    bool addListener(IFileSystemListener* listener, FPath* path);
    // With a path: stops watching every path of the listener equal to it;
    // with null: all of them. False when the listener has no entry.
    bool removeListener(IFileSystemListener* listener, FPath* path);
    FNListenerEntry* findListener(IFileSystemListener* listener, bool create);
    FNPathEntry* findPathEntry(const FPath* path) const;
    // One use fewer of the path's entry; true when the entry went with it.
    bool unwatch(const FPath* path);

    void addIgnorePattern(const char* text);
    void removeIgnorePattern(const char* text);

    void startThread();
    void stopThread();
    bool isThreadRunning() const { return thread != nullptr; }
    int32 getFlags() const { return flags; }

    int32 countListeners() const { return listeners.getCount(); }
    int32 countPathEntries() const { return pathEntries.getCount(); }
    int32 countIgnorePatterns() const { return ignorePatterns.getCount(); }

    // Handles "PathChanged" (true); false for any other message.
    int32 notify(FMessage* message) override;

private:
    void deliver(FileSystemChange* change);

    int32 flags = 0;
    CmArray listeners{0, 10};
    CmArray pathEntries{0, 10};
    CmArray ignorePatterns{0, 10};
    FNMonitorThread* thread = nullptr;
    FLock lock;
};
