/*
 * Loads small fixture libraries through FDynamicLibrary and checks how a name is resolved, what a
 * failed load leaves behind and when the code is unloaded again. LoaderFixtureFolder supplies the
 * bundles and plain shared objects, and the two helpers below call the functions they export. One
 * of these answers 42; the other swaps a number kept inside the library, so the number that comes
 * back shows whether the code stayed loaded between two holders.
 */
#include "core/FDynamicLibrary.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/fixtures/LoaderFixture.h"

namespace {

// A missing function gives -1, which differs from the expected 42, so a failed lookup shows up as
// a failed check and not as a call through a null pointer.
int answerOf(const FDynamicLibrary& library)
{
    auto answer = reinterpret_cast<LoaderFixtureAnswer>(library.getFunctionPointer("loaderFixtureAnswer"));
    return answer ? answer() : -1;
}

// Stores value in the library and returns the number held there before. Freshly loaded code
// answers 0, and -1 means that the function was not found.
int swapIn(const FDynamicLibrary& library, int value)
{
    auto swap = reinterpret_cast<LoaderFixtureSwap>(library.getFunctionPointer("loaderFixtureSwap"));
    return swap ? swap(value) : -1;
}

// Runs a test in another working folder and goes back afterwards.
class WorkingFolder
{
public:
    // The old folder is read in the initializer list, before the body changes it. The current
    // folder belongs to the whole process, so later tests would see the change if it were not
    // undone.
    explicit WorkingFolder(const std::filesystem::path& folder) : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

}  // namespace

TEST(FDynamicLibraryTest, LoadsABundleByItsFolderPath)
{
    LoaderFixtureFolder folder;
    FDynamicLibrary library(folder.bundle("Engine.bundle").c_str(), false);
    ASSERT_TRUE(library.loaded);
    EXPECT_EQ(answerOf(library), 42);
    EXPECT_EQ(library.getFunctionPointer("noSuchFunction"), nullptr);
    EXPECT_EQ(library.getFunctionPointer(nullptr), nullptr);
}

TEST(FDynamicLibraryTest, AppendsTheSuffixes)
{
    LoaderFixtureFolder folder;
    folder.bundle("Engine.bundle");
    FDynamicLibrary bundle((folder.path() / "Engine").c_str(), true);
    EXPECT_TRUE(bundle.loaded);
    EXPECT_EQ(answerOf(bundle), 42);

    folder.sharedObject("Plain.so");
    FDynamicLibrary image((folder.path() / "Plain").c_str(), true);
    EXPECT_TRUE(image.loaded);
    EXPECT_EQ(answerOf(image), 42);

    // The same path without the suffix flag fails, because only "Plain.so" exists and the name is
    // taken literally.
    FDynamicLibrary without((folder.path() / "Plain").c_str(), false);
    EXPECT_FALSE(without.loaded);
}

TEST(FDynamicLibraryTest, RelativeNamesTryTheWorkingFolderThenTheExecutablesFolder)
{
    LoaderFixtureFolder folder;
    folder.bundle("Engine.bundle");
    {
        // The inner block ends before the second lookup, so that one runs from the original
        // working folder.
        WorkingFolder inside(folder.path());
        FDynamicLibrary bundle("Engine", true);
        EXPECT_TRUE(bundle.loaded) << "Engine.bundle as given, below the working folder";
        EXPECT_EQ(answerOf(bundle), 42);
    }
    // CMake writes LoaderFixture.so beside this test program.
    FDynamicLibrary beside("LoaderFixture", true);
    EXPECT_TRUE(beside.loaded);
    EXPECT_EQ(answerOf(beside), 42);
}

TEST(FDynamicLibraryTest, NothingLoadableLeavesItUnloaded)
{
    LoaderFixtureFolder folder;
    std::filesystem::create_directories(folder.path() / "Empty.bundle");
    // The last component alone has kWorkingPathSize characters, so the whole path is longer than
    // that constant.
    const std::string tooLong = (folder.path() / std::string(FDynamicLibrary::kWorkingPathSize, 'x')).string();
    // Four ways to fail: nothing at the path, a bundle folder with no code in it, an empty name
    // and an overlong one.
    for (const std::string& path : {(folder.path() / "Missing").string(), (folder.path() / "Empty.bundle").string(),
                                    std::string(), tooLong}) {
        FDynamicLibrary library(path.c_str(), false);
        EXPECT_FALSE(library.loaded) << path;
        EXPECT_EQ(library.getFunctionPointer("loaderFixtureAnswer"), nullptr);
    }
    FDynamicLibrary none(nullptr, true);
    EXPECT_FALSE(none.loaded);
}

TEST(FDynamicLibraryTest, UnloadsABundleOnlyWithTheLastReference)
{
    LoaderFixtureFolder folder;
    const std::string path = folder.bundle("Engine.bundle");
    auto first = std::make_unique<FDynamicLibrary>(path.c_str(), false);
    auto second = std::make_unique<FDynamicLibrary>(path.c_str(), false);
    ASSERT_TRUE(first->loaded && second->loaded);
    // Leaves 7 in the library's own storage as a mark for the second holder to find.
    swapIn(*first, 7);

    first.reset();
    EXPECT_EQ(swapIn(*second, 8), 7) << "another holder still has the code";
    second.reset();

    FDynamicLibrary fresh(path.c_str(), false);
    ASSERT_TRUE(fresh.loaded);
    // Had the code stayed loaded, this would return the 8 stored through the second holder.
    EXPECT_EQ(swapIn(fresh, 9), 0) << "deleting the last holder unloaded the code";
}

TEST(FDynamicLibraryTest, KeepsPlainSharedObjectsLoaded)
{
    LoaderFixtureFolder folder;
    const std::string path = folder.sharedObject("Plain.so");
    auto first = std::make_unique<FDynamicLibrary>(path.c_str(), false);
    ASSERT_TRUE(first->loaded);
    swapIn(*first, 5);
    first.reset();

    FDynamicLibrary again(path.c_str(), false);
    ASSERT_TRUE(again.loaded);
    // The 5 outlives its only holder, where a bundle would have started again at 0.
    EXPECT_EQ(swapIn(again, 6), 5);
}

TEST(FDynamicLibraryTest, ImagePathIsTheExecutable)
{
    FTypes::String path;
    ASSERT_TRUE(FDynamicLibrary::getImagePath(path));
    // canonical follows the /proc/self/exe link to the real file, so both sides are resolved
    // paths.
    EXPECT_EQ(std::string(path.text()), std::filesystem::canonical("/proc/self/exe").string());
}
