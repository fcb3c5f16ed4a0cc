/*
 * Checks how file changes travel from a report to the listeners of the single monitor. A change is
 * wrapped in a "PathChanged" message and posted to the monitor; nothing is heard until the
 * messenger processes its queue, so the tests post first, deliver second and then look at what the
 * recording listeners kept. Around that path they pin down ignore patterns, listener entries,
 * reference counts, cloning and the watching thread. The monitor and the messenger are shared by
 * the whole process, so the fixture empties the queue and replaces the monitor before each test.
 * The shutdown test cannot undo its effect and runs in a child process.
 */
#include "io/FNMonitor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/FDefaultPool.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FileSystemChange.h"
#include "io/FileTestFolder.h"
#include "io/IFileSystemListener.h"

namespace {

// Remembers the kind and the changed path's full text of every change heard.
class RecordingListener : public IFileSystemListener
{
public:
    // A change without a path is recorded with an empty text, so tests can tell it from one that
    // was never delivered.
    void onFileSystemChange(FileSystemChange* change) override
    {
        FString text;
        if (change->getPath())
            change->getPath()->getFullPath(text);
        heard.emplace_back(change->getKind(), text.text());
        // Runs after the change is recorded, so a hook that removes this listener still leaves the
        // change in the list.
        if (onHeard)
            onHeard();
    }

    std::vector<std::pair<int32, std::string>> heard;
    std::function<void()> onHeard;
};

// Native path objects with one reference for the caller.
FNPath* nativePath(const char* text, int16 kind = FPath::kFile)
{
    return new FNPath(text, kind);
}

// Posts a change the way the native file system reports it: root "/", the
// path taken over by the change, to the monitor through the messenger.
void report(int32 kind, const char* path)
{
    // A failed ASSERT here leaves this helper but not the calling test, which then runs on with
    // nothing posted.
    FNMonitor* monitor = FNMonitor::getMonitor();
    ASSERT_NE(monitor, nullptr);
    FNPath* root = nativePath("/", FPath::kFolder);
    // The change adds its own reference to the root, so the caller's is given back right below.
    // The path's single reference passes to the change, so it must not be released here.
    auto* change = new FileSystemChange(kind, root, path ? nativePath(path) : nullptr, nullptr);
    root->release();
    auto* message = new FMessage("PathChanged");
    message->setObjectAttr("change", change, 1);
    FMessenger::instance()->post(monitor, message);
}

void deliverPosted()
{
    FMessenger::instance()->processMessages();
}

// Each test starts with a fresh monitor and leaves none behind.
class FNMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Messages left by an earlier test are used up while the old monitor still stands, so they
        // cannot reach the new one.
        deliverPosted();
        FNMonitor::releaseMonitor();
        monitor = FNMonitor::getMonitor();
        ASSERT_NE(monitor, nullptr);
    }
    void TearDown() override
    {
        // The monitor lets go of its references to watched paths first; the releases after it then
        // give up the ones the test held.
        FNMonitor::releaseMonitor();
        for (FPath* path : paths)
            path->release();
    }

    // A watched path kept alive for the test.
    template <typename Path>
    Path* keep(Path* path)
    {
        // Takes over the caller's one reference, which TearDown gives back. A path passed here
        // must therefore not be released by the test itself.
        paths.push_back(path);
        return path;
    }

    FNMonitor* monitor = nullptr;
    // In the order of the keep() calls; one test relies on this and uses paths[0] as the first
    // path it watched.
    std::vector<FPath*> paths;
};

}  // namespace

TEST_F(FNMonitorTest, OnlyListenersOfTheRootHearNativeReports)
{
    RecordingListener rootListener;
    RecordingListener folderListener;
    monitor->addListener(&rootListener, keep(nativePath("/", FPath::kFolder)));
    monitor->addListener(&folderListener, keep(nativePath("/tmp/", FPath::kFolder)));

    // The listener on "/tmp/" hears nothing of "/tmp/a.txt" although the file lies inside its
    // folder: the change names "/" as its root, and that is what picks the listeners.
    report(FileSystemChange::kCreated, "/tmp/a.txt");
    report(FileSystemChange::kRemoved, "/home/b.txt");
    EXPECT_TRUE(rootListener.heard.empty()) << "delivery waits for the main loop";
    deliverPosted();

    ASSERT_EQ(rootListener.heard.size(), 2u);
    EXPECT_EQ(rootListener.heard[0], std::make_pair(FileSystemChange::kCreated, std::string("/tmp/a.txt")));
    EXPECT_EQ(rootListener.heard[1], std::make_pair(FileSystemChange::kRemoved, std::string("/home/b.txt")));
    EXPECT_TRUE(folderListener.heard.empty());
    // The listeners live on the test's stack and are gone before TearDown releases the monitor, so
    // they are taken off while they still exist.
    monitor->removeListener(&rootListener, nullptr);
    monitor->removeListener(&folderListener, nullptr);
}

TEST_F(FNMonitorTest, IgnorePatternsMatchWithoutRegardToCase)
{
    RecordingListener listener;
    monitor->addListener(&listener, keep(nativePath("/", FPath::kFolder)));
    monitor->addIgnorePattern("*.tmp");

    // Of these three reports one is dropped. "Song.TMP" fits "*.tmp" when case is ignored, while
    // "Song.tmpx" does not, because the pattern has to cover the text to its end.
    report(FileSystemChange::kCreated, "/Music/Song.TMP");
    report(FileSystemChange::kCreated, "/Music/Song.tmpx");
    report(FileSystemChange::kCreated, nullptr);  // no path: nothing to match
    deliverPosted();

    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[0].second, "/Music/Song.tmpx");
    EXPECT_EQ(listener.heard[1].second, "");

    // Removal ignores case as well. With the pattern gone the same file name gets through, which
    // brings the list from two entries to three.
    monitor->removeIgnorePattern("*.TMP");
    report(FileSystemChange::kRemoved, "/Music/Song.TMP");
    deliverPosted();
    EXPECT_EQ(listener.heard.size(), 3u);
    monitor->removeListener(&listener, nullptr);
}

TEST_F(FNMonitorTest, APatternAddedTwiceInAnotherCaseIsKeptOnce)
{
    // The second spelling adds nothing, so three calls give two patterns. Removing "*.Tmp" takes
    // out the first and leaves "*.bak"; removing an unknown pattern changes nothing.
    monitor->addIgnorePattern("*.tmp");
    monitor->addIgnorePattern("*.TMP");
    monitor->addIgnorePattern("*.bak");
    EXPECT_EQ(monitor->countIgnorePatterns(), 2);
    monitor->removeIgnorePattern("*.Tmp");
    EXPECT_EQ(monitor->countIgnorePatterns(), 1);
    monitor->removeIgnorePattern("*.none");
    EXPECT_EQ(monitor->countIgnorePatterns(), 1);
}

TEST_F(FNMonitorTest, RemovingTheLastWatchedPathStopsTheThread)
{
    RecordingListener listener;
    monitor->addListener(&listener, keep(nativePath("/", FPath::kFolder)));
    monitor->startThread();
    EXPECT_TRUE(monitor->isThreadRunning());
    EXPECT_EQ(monitor->getFlags() & FNMonitor::kThreadRequested, FNMonitor::kThreadRequested);
    monitor->startThread();  // a second start keeps the one thread

    // A null path removes the listener from all its paths. As "/" was the last watched path, the
    // thread ends and the request flag is cleared with it, before the call returns.
    EXPECT_TRUE(monitor->removeListener(&listener, nullptr));
    EXPECT_FALSE(monitor->isThreadRunning());
    EXPECT_EQ(monitor->getFlags() & FNMonitor::kThreadRequested, 0);
    EXPECT_EQ(monitor->countListeners(), 0);
}

TEST_F(FNMonitorTest, ListenersAreFoundByIdentityAndRemovedPathByPath)
{
    RecordingListener listener;
    RecordingListener stranger;
    EXPECT_EQ(monitor->findListener(&listener, false), nullptr);
    EXPECT_FALSE(monitor->removeListener(&stranger, nullptr));

    monitor->addListener(&listener, keep(nativePath("/", FPath::kFolder)));
    // Adding the same listener again extends its existing entry: two paths, but still one
    // listener.
    monitor->addListener(&listener, keep(nativePath("/Users/", FPath::kFolder)));
    FNListenerEntry* entry = monitor->findListener(&listener, false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getPaths().getCount(), 2);
    EXPECT_EQ(monitor->countListeners(), 1);

    // Paths compare without regard to case, so "/users/" names "/Users/".
    FNPath* other = keep(nativePath("/users/", FPath::kFolder));
    EXPECT_TRUE(entry->watches(other));
    // The path to remove is matched by its text, not by its object, so a separate "/users/" takes
    // out "/Users/". One path is left, so the entry stays valid for the checks below.
    EXPECT_TRUE(monitor->removeListener(&listener, other));
    EXPECT_EQ(entry->getPaths().getCount(), 1);
    EXPECT_FALSE(entry->watches(other));

    // With its last path the listener's entry goes too, so the entry pointer is not used after
    // this call.
    EXPECT_TRUE(monitor->removeListener(&listener, paths[0]));
    EXPECT_EQ(monitor->findListener(&listener, false), nullptr);
}

TEST_F(FNMonitorTest, WatchedPathsAreHeldWithAReference)
{
    RecordingListener listener;
    FPath* path = keep(nativePath("/", FPath::kFolder));
    monitor->addListener(&listener, path);
    // One reference is the test's own from keep(), the other belongs to the monitor's entry.
    // Removing the listener gives the second one back.
    EXPECT_EQ(path->getRefCount(), 2);
    monitor->removeListener(&listener, nullptr);
    EXPECT_EQ(path->getRefCount(), 1);
}

TEST_F(FNMonitorTest, AListenerMayRemoveItselfWhileHearing)
{
    RecordingListener leaving;
    RecordingListener staying;
    monitor->addListener(&leaving, keep(nativePath("/", FPath::kFolder)));
    monitor->addListener(&staying, keep(nativePath("/", FPath::kFolder)));
    // The removal happens in the middle of a delivery, while the monitor is still going through
    // its listeners.
    leaving.onHeard = [&] { monitor->removeListener(&leaving, nullptr); };

    report(FileSystemChange::kCreated, "/a");
    report(FileSystemChange::kCreated, "/b");
    deliverPosted();
    // "/a" reaches both, and the removal it triggers must not make the monitor skip the next
    // listener. "/b" then finds just the one that stayed.
    EXPECT_EQ(leaving.heard.size(), 1u);
    EXPECT_EQ(staying.heard.size(), 2u);
    monitor->removeListener(&staying, nullptr);
}

TEST_F(FNMonitorTest, NotifyAnswersOnlyPathChanged)
{
    FMessage other("Idle");
    EXPECT_FALSE(monitor->notify(&other));
    FMessage empty("PathChanged");
    // The answer depends on the message's name alone: "PathChanged" without a change attached
    // still counts as handled, and a null message is refused.
    EXPECT_TRUE(monitor->notify(&empty));
    EXPECT_FALSE(monitor->notify(nullptr));
}

TEST_F(FNMonitorTest, AReleasedMonitorGetsNoReportStillQueued)
{
    RecordingListener listener;
    monitor->addListener(&listener, keep(nativePath("/", FPath::kFolder)));
    report(FileSystemChange::kCreated, "/late");
    // The report is still in the queue here. Delivering it after this must neither reach the
    // listener nor call into the monitor that is gone.
    FNMonitor::releaseMonitor();  // goes with its listeners; the report with it
    deliverPosted();
    EXPECT_TRUE(listener.heard.empty());

    // Asking again after a release builds a new monitor that starts without listeners; TearDown
    // releases this one.
    FNMonitor* fresh = FNMonitor::getMonitor();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->countListeners(), 0);
}

TEST_F(FNMonitorTest, CloneCopiesListsButNoThread)
{
    RecordingListener listener;
    monitor->addListener(&listener, keep(nativePath("/", FPath::kFolder)));
    monitor->addIgnorePattern("*.tmp");
    monitor->startThread();
    // The clone is reference counted, so the deleter calls release() instead of delete. The copy
    // is declared after the listener it refers to and is therefore destroyed before it.
    std::unique_ptr<FNMonitor, void (*)(FNMonitor*)> copy(static_cast<FNMonitor*>(monitor->clone()),
                                                          [](FNMonitor* m) { m->release(); });
    EXPECT_EQ(copy->countListeners(), 1);
    EXPECT_EQ(copy->countIgnorePatterns(), 1);
    EXPECT_FALSE(copy->isThreadRunning());
    // The entries are copied, not shared, so removing the listener from one monitor leaves the
    // other's list as it was.
    EXPECT_NE(copy->findListener(&listener, false), monitor->findListener(&listener, false));
    monitor->removeListener(&listener, nullptr);
}

TEST(FNPathEntryTest, UseCountStartsAtOneAndAnswersThePreviousCount)
{
    FNPath* path = nativePath("/", FPath::kFolder);
    // The entry adds a reference to the path, which makes two. Its use count is a separate number
    // from its own reference count.
    auto* entry = new FNPathEntry(path, 3, 4);
    EXPECT_EQ(path->getRefCount(), 2);
    EXPECT_EQ(entry->getUseCount(), 1);
    // Both calls answer the count from before the change: retain() answers 1 and leaves 2,
    // releaseUse() answers 2 and leaves 1.
    EXPECT_EQ(entry->retain(), 1);
    EXPECT_EQ(entry->releaseUse(), 2);
    EXPECT_EQ(entry->getUseCount(), 1);
    EXPECT_EQ(entry->getWatchData1(), 3);
    EXPECT_EQ(entry->getWatchData2(), 4);
    entry->release();
    EXPECT_EQ(path->getRefCount(), 1);
    path->release();
}

TEST(FileSystemChangeTest, HoldsTheRootAndTakesOverThePaths)
{
    FNPath* root = nativePath("/", FPath::kFolder);
    FNPath* path = nativePath("/new.txt");
    FNPath* oldPath = nativePath("/old.txt");
    auto* change = new FileSystemChange(FileSystemChange::kRenamed, root, path, oldPath);
    // The root gains a reference and stays the caller's to release. The two paths keep a count of
    // 1 because their single reference now belongs to the change.
    EXPECT_EQ(root->getRefCount(), 2);
    EXPECT_EQ(path->getRefCount(), 1);
    auto* copy = static_cast<FileSystemChange*>(change->clone());
    // The clone points to the same path objects and adds its own references.
    EXPECT_EQ(copy->getPath(), path);
    EXPECT_EQ(path->getRefCount(), 2);
    EXPECT_EQ(copy->getOldPath(), oldPath);
    copy->release();
    // Drops the last references to both paths, so neither pointer may be used from here on; the
    // root survives with the test's reference.
    change->release();
    EXPECT_EQ(root->getRefCount(), 1);
    root->release();
}

// ---- through the native file system ----

TEST_F(FNMonitorTest, NativeFileSystemReportsItsChanges)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.write("gone.txt", "x");
    RecordingListener listener;
    monitor->addListener(&listener, keep(nativePath("/", FPath::kFolder)));

    FNPath path(file.c_str(), FPath::kFile);
    // No report() here: the file system object posts the change itself, and it is delivered
    // through the same queue.
    ASSERT_TRUE(FNFileSystem::getInstance()->removeFile(&path));
    deliverPosted();
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0], std::make_pair(FileSystemChange::kRemoved, file));
    monitor->removeListener(&listener, nullptr);
}

// Shutting down is for good, so it runs in a process of its own.
TEST(FNMonitorShutDownTest, AfterShutDownNothingIsPosted)
{
    // In this style the child process starts the test program afresh, so it does not inherit the
    // threads or half-used singletons of the tests before it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each exit code names the step that failed: 4 no monitor at the start, 5 lost after a save
    // without hooks, 1 still there after the save with hooks, 2 the file not removed, 3 a message
    // still pending. The test passes with 0.
    EXPECT_EXIT(
        {
            FileTestFolder folder;
            const std::string file = folder.write("after.txt", "x");
            ::setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
            FMessenger::instance()->processMessages();
            if (!FNMonitor::getMonitor())
                std::_Exit(4);
            // The end of the run: the settings are saved with their hooks.
            FDefaultPool* pool = FDefaultPool::instance();
            pool->load();
            pool->finishLoading();
            pool->save(false);
            if (!FNMonitor::getMonitor())
                std::_Exit(5);  // a save without hooks leaves the monitor
            pool->save(true);
            if (FNMonitor::getMonitor())
                std::_Exit(1);
            FNPath path(file.c_str(), FPath::kFile);
            if (!FNFileSystem::getInstance()->removeFile(&path))
                std::_Exit(2);
            std::_Exit(FMessenger::instance()->hasPending(nullptr) ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
