#include <gtest/gtest.h>

#include <fstream>

#include "platform/fixtures/LoaderFixture.h"
#include "platform/loader/LoadableCode.h"

using namespace tw::platform;

namespace {

int answerOf(Bundle* bundle)
{
    auto answer = reinterpret_cast<LoaderFixtureAnswer>(findBundleSymbol(bundle, "loaderFixtureAnswer"));
    return answer ? answer() : -1;
}

int swapIn(Bundle* bundle, int value)
{
    auto swap = reinterpret_cast<LoaderFixtureSwap>(findBundleSymbol(bundle, "loaderFixtureSwap"));
    return swap ? swap(value) : -1;
}

}  // namespace

TEST(LoaderTest, OpensOnlyFolders)
{
    LoaderFixtureFolder folder;
    const std::string shared = folder.sharedObject("Plain.so");
    EXPECT_EQ(openBundle(shared.c_str()), nullptr);
    EXPECT_EQ(openBundle((folder.path() / "Missing.bundle").c_str()), nullptr);
    EXPECT_EQ(openBundle(""), nullptr);
    EXPECT_EQ(openBundle(nullptr), nullptr);
}

TEST(LoaderTest, LoadsBundleCodeAndFindsItsFunctions)
{
    LoaderFixtureFolder folder;
    Bundle* bundle = openBundle(folder.bundle("Engine.bundle").c_str());
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(findBundleSymbol(bundle, "loaderFixtureAnswer"), nullptr) << "not loaded yet";
    ASSERT_TRUE(loadBundleCode(bundle));
    EXPECT_TRUE(loadBundleCode(bundle)) << "loading twice is harmless";
    EXPECT_EQ(answerOf(bundle), 42);
    EXPECT_EQ(findBundleSymbol(bundle, "noSuchFunction"), nullptr);
    releaseBundle(bundle, LastHolder::UnloadCode);
}

TEST(LoaderTest, FolderWithoutCodeOpensButDoesNotLoad)
{
    LoaderFixtureFolder folder;
    std::filesystem::create_directories(folder.path() / "Empty.bundle" / "Contents");
    Bundle* bundle = openBundle((folder.path() / "Empty.bundle").c_str());
    ASSERT_NE(bundle, nullptr);
    EXPECT_FALSE(loadBundleCode(bundle));
    EXPECT_EQ(findBundleSymbol(bundle, "loaderFixtureAnswer"), nullptr);
    releaseBundle(bundle, LastHolder::UnloadCode);
}

TEST(LoaderTest, OneBundlePerFolderWhateverThePathSpelling)
{
    LoaderFixtureFolder folder;
    const std::string path = folder.bundle("Engine.bundle");
    Bundle* first = openBundle(path.c_str());
    Bundle* second = openBundle((folder.path() / "." / "Engine.bundle/").c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(holderCount(first), 2);
    releaseBundle(second, LastHolder::UnloadCode);
    EXPECT_EQ(holderCount(first), 1);
    releaseBundle(first, LastHolder::UnloadCode);
}

TEST(LoaderTest, CodeIsUnloadedOnlyByTheLastHolder)
{
    LoaderFixtureFolder folder;
    const std::string path = folder.bundle("Engine.bundle");
    Bundle* first = openBundle(path.c_str());
    ASSERT_TRUE(loadBundleCode(first));
    swapIn(first, 7);

    Bundle* second = openBundle(path.c_str());
    ASSERT_TRUE(loadBundleCode(second));
    releaseBundle(first, LastHolder::UnloadCode);
    EXPECT_EQ(swapIn(second, 8), 7) << "the other holder's code must stay loaded";
    releaseBundle(second, LastHolder::UnloadCode);

    Bundle* again = openBundle(path.c_str());
    ASSERT_TRUE(loadBundleCode(again));
    EXPECT_EQ(swapIn(again, 9), 0) << "the last holder unloads: the code starts afresh";
    releaseBundle(again, LastHolder::KeepCode);

    Bundle* kept = openBundle(path.c_str());
    ASSERT_TRUE(loadBundleCode(kept));
    EXPECT_EQ(swapIn(kept, 10), 9) << "KeepCode leaves the code in the process";
    releaseBundle(kept, LastHolder::UnloadCode);
}

TEST(LoaderTest, LoadsPlainSharedObjects)
{
    LoaderFixtureFolder folder;
    void* image = loadSharedObject(folder.sharedObject("Plain.so").c_str());
    ASSERT_NE(image, nullptr);
    auto answer = reinterpret_cast<LoaderFixtureAnswer>(findSharedObjectSymbol(image, "loaderFixtureAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(findSharedObjectSymbol(image, "noSuchFunction"), nullptr);
    EXPECT_EQ(loadSharedObject((folder.path() / "Missing.so").c_str()), nullptr);

    std::ofstream((folder.path() / "Junk.so").string()) << "not an image";
    EXPECT_EQ(loadSharedObject((folder.path() / "Junk.so").c_str()), nullptr);
}

TEST(LoaderTest, TellsTheImageOfAnAddress)
{
    static const int inThisProgram = 0;
    std::string path;
    ASSERT_TRUE(imagePathOf(&inThisProgram, path));
    EXPECT_EQ(path, std::filesystem::canonical("/proc/self/exe").string());

    LoaderFixtureFolder folder;
    const std::string shared = folder.sharedObject("Plain.so");
    void* image = loadSharedObject(shared.c_str());
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(imagePathOf(findSharedObjectSymbol(image, "loaderFixtureAnswer"), path));
    EXPECT_EQ(path, shared);

    std::string untouched = "untouched";
    EXPECT_FALSE(imagePathOf(nullptr, untouched));
    EXPECT_EQ(untouched, "untouched");
}
