#pragma once
#include <iosfwd>
#include <string>

#include "core/FTypes.h"

namespace tw::platform {

// The folders the application keeps its things in, as absolute UTF-8 paths
// without a trailing '/'. Each lookup reads the environment afresh, so a test
// may point a folder elsewhere by setting a variable:
//   Preferences     $XDG_CONFIG_HOME (else ~/.config) / <application name>,
//                   created with mode 0700 (and its parent) when missing
//   Temporary       $TMPDIR, else /tmp
//   BundleContents  $TONEWRIGHT_CONTENTS_DIR, else the "Contents" folder of
//                   the bundle the executable lies in:
//                   <Bundle>/Contents/x86_64-linux/<executable>
//   SharedData      the first absolute entry of $XDG_DATA_DIRS, else
//                   /usr/local/share: data of all users of the machine
//   UserData        $XDG_DATA_HOME, else ~/.local/share
//   PreferencesRoot $XDG_CONFIG_HOME, else ~/.config (not created)
//   Home            $HOME, else the password database's home folder
//   Music, Documents, Videos, Pictures
//                   the user's folders of that kind as XDG user-dirs names
//                   them ($XDG_CONFIG_HOME/user-dirs.dirs: XDG_MUSIC_DIR,
//                   XDG_DOCUMENTS_DIR, XDG_VIDEOS_DIR, XDG_PICTURES_DIR),
//                   else ~/Music, ~/Documents, ~/Videos, ~/Pictures; made
//                   when missing
// Relative or empty variables are ignored, as the XDG rules ask. A lookup
// answers false (buffer empty when it has room) when the folder cannot be
// found or made or the text does not fit in size bytes. Any thread.
enum class StandardFolder
{
    Preferences,
    Temporary,
    BundleContents,
    SharedData,
    UserData,
    PreferencesRoot,
    Home,
    Music,
    Documents,
    Videos,
    Pictures,
};

inline constexpr const char* kContentsFolderVariable = "TONEWRIGHT_CONTENTS_DIR";

bool getStandardFolder(StandardFolder folder, char* buffer, int32 size);

// The folder a user-dirs.dirs file names for the key ("XDG_MUSIC_DIR"): the
// last line `KEY="$HOME/Music"` or `KEY="/absolute/path"` that gives an
// absolute folder other than the home folder itself, without trailing
// slashes; empty when none does.
std::string userFolderFromDirs(std::istream& dirs, const char* key, const std::string& home);

// The application's name: the file name of the running executable.
bool getApplicationName(char* buffer, int32 size);

// The Contents folder of the bundle holding an executable at the given path;
// false when the path does not have the bundle layout above.
bool contentsFolderOfExecutable(const char* executablePath, char* buffer, int32 size);

// The application's bundle: the folder that holds the BundleContents folder
// ("<Name>.app"); false when the program runs outside a bundle.
bool getBundleFolder(char* buffer, int32 size);
// The folder the running executable lies in.
bool getExecutableFolder(char* buffer, int32 size);

// The user's full name (the first field of the password database's comment),
// else the login name; false when neither is known.
bool getUserName(char* buffer, int32 size);
// The computer's host name.
bool getMachineName(char* buffer, int32 size);

}  // namespace tw::platform
