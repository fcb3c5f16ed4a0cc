/*
 * Checks how the ReWire library is searched for, loaded, counted and released, using folder trees
 * built in a temporary directory. The search cases call findReWireLibraryFile with plain files,
 * while the load cases link a prebuilt executable into a bundle folder and pass a local
 * ReWireLibraryState through loadReWireLibrary and unloadReWireLibrary. The last case goes through
 * the panel and device entry points, which keep a state each and take their folders from the XDG
 * environment variables. Results are numbers: 1 for success, 4 for a closed library, 6 for one
 * already open and 9 when nothing could be loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/rewire/ReWireLoader.h"
#include "io/FileTestFolder.h"
#include "platform/loader/LoadableCode.h"
#include "platform/rewire/ReWireBuilds.h"

using namespace ReWireFramework;
namespace fs = std::filesystem;
namespace rw = tw::platform::rewire;

namespace {

// The application folder and the data folders user, local, a missing one
// and system, all under root.
ReWireSearchFolders foldersIn(const fs::path& root)
{
    ReWireSearchFolders result;
    result.applicationFolder = (root / "app").string();
    for (const char* name : {"app", "user", "local", "system"})
        fs::create_directories(root / name);
    // The missing folder is listed but never created, so a search that gets past local also has to
    // step over a data folder that does not exist.
    result.dataFolders = {(root / "user").string(), (root / "local").string(), (root / "missing").string(),
                          (root / "system").string()};
    return result;
}

// A tree of data folders: user, local and system, with bundles linked in.
class ReWireLoaderTest : public ::testing::Test
{
protected:
    std::string folder(const std::string& relative)
    {
        // Asking for a folder creates it, so a test can link into the returned path at once.
        fs::create_directories(tree.path() / relative);
        return (tree.path() / relative).string();
    }

    // A bundle folder named name in folder, whose executable is the given build.
    std::string placeBundle(const std::string& inFolder, const std::string& name, const char* executable)
    {
        const fs::path bundle = fs::path(folder(inFolder)) / name;
        // The name must end in .bundle, since its last seven characters are cut off unchecked:
        // "ReWire Testing.bundle" gives the executable "ReWire Testing.so".
        const std::string stem = name.substr(0, name.size() - std::string(".bundle").size());
        fs::create_directories(bundle / "Contents" / "x86_64-linux");
        // A link is enough: the bundle gets its own path in the tree while the code stays in the
        // build folder.
        fs::create_symlink(executable, bundle / "Contents" / "x86_64-linux" / (stem + ".so"));
        return bundle.string();
    }

    ReWireSearchFolders folders() { return foldersIn(tree.path()); }

    FileTestFolder tree;
};

}  // namespace

TEST_F(ReWireLoaderTest, SearchTakesTheFirstExistingCandidateInChainOrder)
{
    struct Case
    {
        const char* what;
        // Files to create, relative to the root. Their folders come into being with them, so a
        // ReWire folder exists just where a case names one.
        std::vector<std::string> present;
        std::string expected;  // empty: not found
    };
    // In the last case local/ReWire exists without X, so local/X is passed over and the search
    // goes on to system/ReWire/X. The case before it has no user/ReWire folder, and there user/X
    // is taken.
    const Case cases[] = {
        {"nowhere", {}, ""},
        {"system only", {"system/ReWire/X"}, "system/ReWire/X"},
        {"user before system", {"system/ReWire/X", "user/ReWire/X"}, "user/ReWire/X"},
        {"local before system", {"system/ReWire/X", "local/ReWire/X"}, "local/ReWire/X"},
        {"application folder first", {"user/ReWire/X", "app/X"}, "app/X"},
        {"missing ReWire folder: the data folder itself", {"user/X"}, "user/X"},
        {"an existing ReWire folder hides the data folder", {"local/X", "local/ReWire/Other", "system/ReWire/X"},
         "system/ReWire/X"},
    };
    for (const Case& c : cases)
    {
        // A new tree for each case keeps the files of one case from being found by the next.
        FileTestFolder fresh;
        const ReWireSearchFolders searched = foldersIn(fresh.path());
        for (const std::string& file : c.present)
        {
            fs::create_directories((fresh.path() / file).parent_path());
            fresh.write(file, "x");
        }
        std::string path;
        const bool found = findReWireLibraryFile(searched, "X", path);
        EXPECT_EQ(found, !c.expected.empty()) << c.what;
        if (found)
        {
            // The search answers a resolved path, so the expected one is made canonical too; the
            // temporary folder may itself lie behind a link.
            EXPECT_EQ(path, fs::canonical(fresh.path() / c.expected).string()) << c.what;
        }
    }
}

TEST_F(ReWireLoaderTest, SearchResolvesSymbolicLinks)
{
    const std::string target = tree.write("elsewhere", "x");
    fs::create_symlink(target, fs::path(folder("user/ReWire")) / "X");
    std::string path;
    ASSERT_TRUE(findReWireLibraryFile(folders(), "X", path));
    // The answer is the file the link points to, not the link's own place in user/ReWire.
    EXPECT_EQ(path, fs::canonical(target).string());
}

TEST_F(ReWireLoaderTest, LoadCountsReferencesAndReleasesTheLastOne)
{
    const std::string bundle = placeBundle("user/ReWire", "ReWire.bundle", rw::kLibraryExecutable);
    ReWireLibraryState state;
    ASSERT_EQ(loadReWireLibrary(state, folders()), 1);
    EXPECT_EQ(state.referenceCount, 1);
    EXPECT_TRUE(tw::platform::isBundleLoaded(bundle.c_str()));
    EXPECT_NE(resolveReWireEntry(state, "RWPOpenImp"), nullptr);
    EXPECT_EQ(resolveReWireEntry(state, "NoSuchEntry"), nullptr);

    // A second load with the same state just raises the count to 2, so it takes two unloads to let
    // the bundle go: the first leaves it loaded, the second clears the state.
    ASSERT_EQ(loadReWireLibrary(state, folders()), 1);
    EXPECT_EQ(state.referenceCount, 2);
    EXPECT_EQ(unloadReWireLibrary(state), 1);
    EXPECT_TRUE(tw::platform::isBundleLoaded(bundle.c_str()));
    EXPECT_EQ(unloadReWireLibrary(state), 1);
    EXPECT_EQ(state.bundle, nullptr);
    EXPECT_FALSE(tw::platform::isBundleLoaded(bundle.c_str()));
    // With no bundle in the state, even a name that resolved before gives null.
    EXPECT_EQ(resolveReWireEntry(state, "RWPOpenImp"), nullptr);
}

TEST_F(ReWireLoaderTest, AnotherMajorVersionIsRefusedAndUnloaded)
{
    const std::string bundle = placeBundle("user/ReWire", "ReWire.bundle", rw::kWrongVersionExecutable);
    ReWireLibraryState state;
    // A library of the wrong version gives the same 9 as none at all, and the state must be left
    // as if nothing had been tried.
    EXPECT_EQ(loadReWireLibrary(state, folders()), 9);
    EXPECT_EQ(state.bundle, nullptr);
    EXPECT_EQ(state.referenceCount, 0);
    EXPECT_FALSE(tw::platform::isBundleLoaded(bundle.c_str()));
}

TEST_F(ReWireLoaderTest, DebuggingAndTestingNamesComeBeforeTheLibrary)
{
    // The plain name lies in user, which is searched before system, yet the testing name must win.
    // Names are therefore tried one after another over all folders; going folder by folder would
    // meet the wrong version first and answer 9.
    placeBundle("user/ReWire", "ReWire.bundle", rw::kWrongVersionExecutable);
    const std::string testing = placeBundle("system/ReWire", "ReWire Testing.bundle", rw::kLibraryExecutable);
    ReWireLibraryState state;
    ASSERT_EQ(loadReWireLibrary(state, folders()), 1);
    EXPECT_TRUE(tw::platform::isBundleLoaded(testing.c_str()));
    unloadReWireLibrary(state);
}

TEST_F(ReWireLoaderTest, NothingToLoadAnswersNine)
{
    ReWireLibraryState state;
    EXPECT_EQ(loadReWireLibrary(state, folders()), 9);
    // A bundle folder without its executable is found but cannot be loaded.
    fs::create_directories(fs::path(folder("user/ReWire")) / "ReWire.bundle" / "Contents");
    EXPECT_EQ(loadReWireLibrary(state, folders()), 9);
    EXPECT_EQ(state.bundle, nullptr);
}

// Both copies open the library found through the environment's data folders
// and share its code.
TEST_F(ReWireLoaderTest, PanelAndDeviceCopiesOpenAndCloseTheLibrary)
{
    placeBundle("user/ReWire", "ReWire.bundle", rw::kLibraryExecutable);
    ::setenv("XDG_DATA_HOME", folder("user").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (tree.path() / "missing").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", folder("runtime").c_str(), 1);

    // Neither answer below is 7, so reading 1 later proves that the call wrote the flag.
    uint8_t flag = 7;
    EXPECT_EQ(panel::RWPIsCloseOK(&flag), 4) << "a closed library answers wrong state";
    EXPECT_EQ(panel::RWPClose(), 4);
    ASSERT_EQ(panel::RWPOpen(), 1);
    // Unlike loadReWireLibrary, which counts a repeated load, opening twice through one copy is
    // refused with 6.
    EXPECT_EQ(panel::RWPOpen(), 6);
    ASSERT_EQ(device::RWDOpen(), 1);
    EXPECT_EQ(device::RWDOpen(), 6);
    // One holder for each copy: both opened the same bundle, and closing the panel below leaves
    // the device's hold in place.
    EXPECT_EQ(tw::platform::holderCount(panel::libraryState().bundle), 2);

    EXPECT_EQ(panel::RWPIsCloseOK(&flag), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(device::RWIsReWireMixerAppRunning(&flag), 1);
    EXPECT_EQ(flag, 0);

    EXPECT_EQ(panel::RWPClose(), 1);
    EXPECT_EQ(panel::libraryState().bundle, nullptr);
    EXPECT_EQ(panel::RWPComCheckConnection(1), 4);
    EXPECT_EQ(device::RWDClose(), 1);
    EXPECT_EQ(device::libraryState().bundle, nullptr);

    ::setenv("XDG_DATA_HOME", folder("empty").c_str(), 1);
    // The folders are looked up again at this open. The new data folder is empty and XDG_DATA_DIRS
    // still names a missing one, so there is nothing to find and the count stays 0.
    EXPECT_EQ(panel::RWPOpen(), 9);
    EXPECT_EQ(panel::libraryState().referenceCount, 0);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
    ::unsetenv("XDG_RUNTIME_DIR");
}
