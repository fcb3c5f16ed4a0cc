/*
 * Finds an icon for a type code, a file type or a path by turning it into a list of icon names,
 * best first, looking these up as PNG files in the theme folders, and decoding and scaling the
 * first one that works. File types and file names go through the MIME database on the way. Themes,
 * MIME tables and lookup results are cached in one state under one mutex. Functions ending in
 * Locked need that mutex held; the public ones take it, and since it is not recursive they must
 * not be called with it held. Decoding runs after the lock is released.
 */
#include "platform/draw/SystemIcons.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/draw/CairoDraw.h"
#include "platform/draw/ImageCodecs.h"
#include "platform/files/Volumes.h"

// System icons from freedesktop icon themes and the shared MIME database.
// Everything read from disk (theme indexes, glob and icon tables) is kept in
// one state that is rebuilt when the variables naming the folders change.

namespace tw::platform {

namespace {

// Larger files are treated as unreadable, which bounds the memory one table or icon can take.
constexpr size_t kMaxTableBytes = size_t(16) << 20;  // index.theme, globs2 ...
constexpr size_t kMaxIconBytes = size_t(8) << 20;
constexpr int kMaxIconSide = 2048;
constexpr int kMaxInheritDepth = 16;

// Atomic because it is raised without holding stateLock.
std::atomic<uint64_t> requestCount{0};

// Packs four characters with the first in the high byte, so "fldr" becomes 0x666C6472 on every
// machine. The uint8_t casts keep a negative char from spreading its sign into the other bytes.
uint32_t code(const char (&text)[5])
{
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

// Changes A to Z only, independent of the locale, so the bytes of UTF-8 names pass through
// untouched.
std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// Strips the carriage return as well, so files with CRLF line ends parse like the others.
std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Empty parts in the middle are kept, one after a trailing separator is not: "a,,b" gives three
// parts, "a,b," gives two, and empty text gives none.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

bool isFolder(const std::string& path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The whole file when it is a regular file of at most limit bytes.
bool readFile(const std::string& path, size_t limit, std::string& content)
{
    struct stat info;
    // The type is checked before opening because opening a named pipe could block.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || size_t(info.st_size) > limit)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The size is checked again since the file may have grown after stat. In that case content has
    // already been overwritten although the answer is false.
    return content.size() <= limit;
}

// A folder name from an index file, relative to the theme's folder: no
// absolute path, no "." or ".." component.
bool isSafeSubFolder(const std::string& folder)
{
    if (folder.empty() || folder[0] == '/')
        return false;
    // "48x48/apps" passes, while "48x48//apps" and "../apps" do not.
    for (const std::string& part : split(folder, '/'))
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string::npos)
            return false;
    return true;
}

// ---- the folders searched ----

struct SearchFolders
{
    std::vector<std::string> dataFolders;  // XDG_DATA_HOME first, then XDG_DATA_DIRS
    std::vector<std::string> iconBases;    // $HOME/.icons, then each data folder's "icons"
    std::string userTheme;                 // $TONEWRIGHT_ICON_THEME when valid
    std::string key;                       // what they were made from
};

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Reads the variables afresh on each call. The order of the resulting lists is the search
// priority, highest first.
SearchFolders currentFolders()
{
    SearchFolders folders;
    const std::string home = environment("HOME");
    const std::string dataHome = environment("XDG_DATA_HOME");
    const std::string dataDirs = environment("XDG_DATA_DIRS");
    const std::string theme = environment("TONEWRIGHT_ICON_THEME");
    // Joins the raw values, so a change to one of the four gives a new key and makes currentState
    // start over.
    folders.key = home + '\n' + dataHome + '\n' + dataDirs + '\n' + theme;

    // Relative entries are ignored, as the base directory rules say.
    auto addData = [&](const std::string& folder) {
        // A folder named twice keeps its first, higher-priority place.
        if (!folder.empty() && folder[0] == '/' &&
            std::find(folders.dataFolders.begin(), folders.dataFolders.end(), folder) == folders.dataFolders.end())
            folders.dataFolders.push_back(folder);
    };
    // A relative XDG_DATA_HOME counts as unset and falls through to the home folder.
    if (!dataHome.empty() && dataHome[0] == '/')
        addData(dataHome);
    else if (!home.empty() && home[0] == '/')
        addData(home + "/.local/share");
    for (const std::string& folder : split(dataDirs.empty() ? "/usr/local/share:/usr/share" : dataDirs, ':'))
        addData(folder);

    if (!home.empty() && home[0] == '/')
        folders.iconBases.push_back(home + "/.icons");
    for (const std::string& folder : folders.dataFolders)
        folders.iconBases.push_back(folder + "/icons");
    // The name becomes part of a path, so one that fails the check is dropped and the search goes
    // on without a user theme.
    if (isValidIconName(theme))
        folders.userTheme = theme;
    return folders;
}

// ---- themes ----

enum class DirType
{
    Fixed,
    Scalable,
    Threshold,
};

// One size folder of a theme, its sizes in pixels (Size × Scale).
struct ThemeFolder
{
    std::string name;
    DirType type = DirType::Threshold;
    int size = 0;
    int minSize = 0;
    int maxSize = 0;
    int threshold = 2;

    // True when the folder serves this side without resorting to the nearest size. A Threshold
    // folder of size 48 with threshold 2 matches 46 to 50.
    bool matches(int side) const
    {
        switch (type)
        {
        case DirType::Fixed: return side == size;
        case DirType::Scalable: return minSize <= side && side <= maxSize;
        case DirType::Threshold: return size - threshold <= side && side <= size + threshold;
        }
        return false;
    }

    // Pixels between the side and the folder's range, 0 exactly where matches answers true. For
    // side 64, a Threshold folder covering 46 to 50 is 14 away.
    int distance(int side) const
    {
        int low = size;
        int high = size;
        if (type == DirType::Scalable)
        {
            low = minSize;
            high = maxSize;
        }
        else if (type == DirType::Threshold)
        {
            low = size - threshold;
            high = size + threshold;
        }
        if (side < low)
            return low - side;
        if (side > high)
            return side - high;
        return 0;
    }
};

struct Theme
{
    // A theme may be spread over several bases, for instance extra icons in the user's folder. The
    // order is that of the search bases, so a file in an earlier one hides the same file in a
    // later one.
    std::vector<std::string> roots;  // base/name for every base that has it
    std::vector<std::string> inherits;
    std::vector<ThemeFolder> folders;
};

// Sections of an ini-style file: group name → key → value.
using IniFile = std::map<std::string, std::map<std::string, std::string>>;

// A group that appears twice is merged, and a repeated key keeps its last value. Lines without an
// equals sign and keys before the first group header are dropped.
IniFile parseIni(const std::string& text)
{
    IniFile groups;
    std::string group;
    for (const std::string& rawLine : split(text, '\n'))
    {
        const std::string line = trim(rawLine);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']')
        {
            group = line.substr(1, line.size() - 2);
            // Creates the group even if no keys follow, so that a lookup finds it.
            groups[group];
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos || group.empty())
            continue;
        groups[group][trim(line.substr(0, equals))] = trim(line.substr(equals + 1));
    }
    return groups;
}

// Leaves value alone when the key is missing or is not a whole number from 0 to 65536; callers
// rely on this by setting the default first. A number too large for long is clamped by strtol and
// then fails the range test.
bool parseSize(const std::map<std::string, std::string>& keys, const char* name, int& value)
{
    auto it = keys.find(name);
    if (it == keys.end())
        return false;
    char* end = nullptr;
    const long number = std::strtol(it->second.c_str(), &end, 10);
    if (end == it->second.c_str() || *end != '\0' || number < 0 || number > 65536)
        return false;
    value = int(number);
    return true;
}

// Collects the theme's folder in each base, but takes the index from the first base that has a
// non-empty one. Returns null when there is no index or it lacks the "Icon Theme" group.
std::unique_ptr<Theme> loadTheme(const SearchFolders& search, const std::string& name)
{
    auto theme = std::make_unique<Theme>();
    std::string index;
    for (const std::string& base : search.iconBases)
    {
        const std::string root = base + '/' + name;
        if (!isFolder(root))
            continue;
        theme->roots.push_back(root);
        if (index.empty())
            readFile(root + "/index.theme", kMaxTableBytes, index);
    }
    if (index.empty())
        return nullptr;  // a folder without an index is no theme
    IniFile ini = parseIni(index);
    auto head = ini.find("Icon Theme");
    if (head == ini.end())
        return nullptr;
    const auto& keys = head->second;
    // The order of the parents is kept, since it decides the order in which they are searched.
    if (auto it = keys.find("Inherits"); it != keys.end())
        for (const std::string& parent : split(it->second, ','))
            if (isValidIconName(trim(parent)))
                theme->inherits.push_back(trim(parent));
    std::vector<std::string> names;
    // Both lists go into one, without duplicates, so a folder listed in both is loaded once.
    for (const char* key : {"Directories", "ScaledDirectories"})
        if (auto it = keys.find(key); it != keys.end())
            for (const std::string& folder : split(it->second, ','))
                if (isSafeSubFolder(trim(folder)) &&
                    std::find(names.begin(), names.end(), trim(folder)) == names.end())
                    names.push_back(trim(folder));
    for (const std::string& folderName : names)
    {
        auto section = ini.find(folderName);
        // A folder listed without a section of its own has no known size and is left out.
        if (section == ini.end())
            continue;
        ThemeFolder folder;
        folder.name = folderName;
        int scale = 1;
        if (!parseSize(section->second, "Size", folder.size) || folder.size == 0)
            continue;
        if (!parseSize(section->second, "Scale", scale) || scale == 0)
            scale = 1;
        // With both limits the largest product is 65536 * 16 = 1048576.
        if (scale > 16)
            continue;  // no display has such a scale; and sizes stay well inside int
        // MinSize and MaxSize default to Size, so this has to come after Size is parsed and before
        // the two are read.
        folder.minSize = folder.size;
        folder.maxSize = folder.size;
        parseSize(section->second, "MinSize", folder.minSize);
        parseSize(section->second, "MaxSize", folder.maxSize);
        parseSize(section->second, "Threshold", folder.threshold);
        auto type = section->second.find("Type");
        // A missing type means Threshold, and an unknown one ends up there too, because the field
        // starts as Threshold and the tests below change it only for the other two.
        const std::string typeName = type == section->second.end() ? "Threshold" : type->second;
        if (typeName == "Fixed")
            folder.type = DirType::Fixed;
        else if (typeName == "Scalable")
            folder.type = DirType::Scalable;
        // Scaling here lets matches and distance compare plain pixels. Size 24 at scale 2 with
        // threshold 2 becomes 48 with threshold 4, which matches 44 to 52.
        folder.size *= scale;
        folder.minSize *= scale;
        folder.maxSize *= scale;
        folder.threshold *= scale;
        theme->folders.push_back(folder);
    }
    return theme;
}

// ---- the MIME database ----

struct Glob
{
    int weight = 50;
    std::string mimeType;
    std::string pattern;  // lower-cased unless caseSensitive
    bool caseSensitive = false;
};

// The map keys are lower-case MIME types, so a type has to be lower-cased before it is looked up.
// The globs stand in order of rising folder priority, which the tie rule in
// mimeTypeForFileNameLocked depends on.
struct MimeDatabase
{
    std::vector<Glob> globs;
    std::map<std::string, std::string> aliases;
    std::map<std::string, std::string> icons;
    std::map<std::string, std::string> genericIcons;
};

// Lines "mime/type value" of aliases, icons and generic-icons (the icon
// tables use a colon). Later (higher-priority) folders override.
void readPairs(const std::string& path, char separator, std::map<std::string, std::string>& table)
{
    std::string text;
    // A missing or oversized file leaves the table as the lower-priority folders filled it.
    if (!readFile(path, kMaxTableBytes, text))
        return;
    for (const std::string& rawLine : split(text, '\n'))
    {
        const std::string line = trim(rawLine);
        const size_t at = line.find(separator);
        if (line.empty() || line[0] == '#' || at == std::string::npos)
            continue;
        // Splits at the first separator: "text/x-log:text-x-generic" maps the type text/x-log to
        // the icon name text-x-generic. Values keep their case, since icon file names may depend
        // on it.
        table[lowerAscii(line.substr(0, at))] = trim(line.substr(at + 1));
    }
}

// Appends to globs, so the folders must be read from the lowest priority to the highest. As an
// example, "50:image/png:*.png" becomes weight 50, type image/png and pattern "*.png".
void readGlobs(const std::string& path, std::vector<Glob>& globs)
{
    std::string text;
    if (!readFile(path, kMaxTableBytes, text))
        return;
    for (const std::string& rawLine : split(text, '\n'))
    {
        if (rawLine.empty() || rawLine[0] == '#')
            continue;
        // weight:mime/type:glob[:flags[:...]]
        std::string line = rawLine;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        Glob glob;
        char* end = nullptr;
        const long weight = std::strtol(line.c_str(), &end, 10);
        // The number has to end exactly at the first colon, so an empty weight or one with
        // trailing letters drops the line.
        if (end != line.c_str() + first || weight < 0 || weight > 100)
            continue;
        glob.weight = int(weight);
        glob.mimeType = lowerAscii(line.substr(first + 1, second - first - 1));
        std::string rest = line.substr(second + 1);
        // A pattern holding a colon cannot be told from the flags; the
        // database never writes one.
        const size_t flagsAt = rest.find(':');
        if (flagsAt != std::string::npos)
        {
            // The flags end at a further colon only if a comma precedes it; just "cs" as a whole
            // flag has an effect.
            for (const std::string& flag : split(rest.substr(flagsAt + 1), ','))
                if (flag == "cs")
                    glob.caseSensitive = true;
            rest.erase(flagsAt);
        }
        if (glob.mimeType.empty() || rest.empty())
            continue;
        // Handled before a pattern is stored, so the marker itself never becomes a glob. It
        // removes what has been read so far for the type, and globs on later lines, in the same
        // file too, still count.
        if (rest == "__NOGLOBS__")
        {
            // Globs of lower-priority folders for this type no longer count.
            globs.erase(std::remove_if(globs.begin(), globs.end(),
                                       [&](const Glob& g) { return g.mimeType == glob.mimeType; }),
                        globs.end());
            continue;
        }
        // Matches the lower-cased file name that is used for patterns that are not case-sensitive.
        glob.pattern = glob.caseSensitive ? rest : lowerAscii(rest);
        globs.push_back(std::move(glob));
    }
}

MimeDatabase loadMimeDatabase(const SearchFolders& search)
{
    MimeDatabase database;
    // Lowest priority first, so that the user's folders override.
    for (auto it = search.dataFolders.rbegin(); it != search.dataFolders.rend(); ++it)
    {
        const std::string mime = *it + "/mime/";
        readGlobs(mime + "globs2", database.globs);
        readPairs(mime + "aliases", ' ', database.aliases);
        readPairs(mime + "icons", ':', database.icons);
        readPairs(mime + "generic-icons", ':', database.genericIcons);
    }
    // With the keys already lower-case, resolveAlias returns lower-case text whether or not there
    // is an alias.
    for (auto& entry : database.aliases)
        entry.second = lowerAscii(entry.second);
    return database;
}

// ---- the shared state ----

struct IconState
{
    SearchFolders search;
    std::map<std::string, std::unique_ptr<Theme>> themes;  // null: no such theme
    bool chainBuilt = false;
    std::vector<const Theme*> chain;
    // Failed lookups are stored too, which saves repeating the disk search for icons that no theme
    // has.
    std::map<std::pair<std::string, int>, std::string> found;  // (name, side) → file or ""
    bool mimeLoaded = false;
    MimeDatabase mime;
};

// Guards state and everything reached through it.
std::mutex stateLock;
std::unique_ptr<IconState> state;

// The state for the variables as they are now; call with stateLock held.
IconState& currentState()
{
    // The returned reference holds only while the lock is held, as a later call may replace the
    // state. Changes on disk alone do not cause a rebuild: a theme, table or lookup that is
    // already cached stays as it was until one of the variables changes.
    SearchFolders search = currentFolders();
    if (!state || state->search.key != search.key)
    {
        state = std::make_unique<IconState>();
        state->search = std::move(search);
    }
    return *state;
}

// Loads a theme on first use. A null result is stored as well, so a missing theme is searched for
// once per state.
const Theme* themeNamed(IconState& s, const std::string& name)
{
    auto it = s.themes.find(name);
    if (it == s.themes.end())
        it = s.themes.emplace(name, loadTheme(s.search, name)).first;
    return it->second.get();
}

// Adds the theme and then its parents, depth first. The set of names seen stops themes that
// inherit each other in a circle and keeps a shared parent from being added twice. "hicolor" is
// passed over here because themeChain puts it at the very end.
void addToChain(IconState& s, const std::string& name, std::set<std::string>& seen, int depth)
{
    if (depth > kMaxInheritDepth || name == "hicolor" || !seen.insert(name).second)
        return;
    const Theme* theme = themeNamed(s, name);
    if (!theme)
        return;
    s.chain.push_back(theme);
    for (const std::string& parent : theme->inherits)
        addToChain(s, parent, seen, depth + 1);
}

const std::vector<const Theme*>& themeChain(IconState& s)
{
    if (!s.chainBuilt)
    {
        s.chainBuilt = true;
        std::set<std::string> seen;
        if (!s.search.userTheme.empty())
            addToChain(s, s.search.userTheme, seen, 0);
        // Adwaita backs up the user's theme and its parents. If theme A inherits B and the themes
        // load, with no further parents, the order is A, B, Adwaita, hicolor.
        addToChain(s, "Adwaita", seen, 0);
        // hicolor is every theme's last parent, whatever the chain says.
        if (const Theme* hicolor = themeNamed(s, "hicolor"))
            s.chain.push_back(hicolor);
    }
    return s.chain;
}

// Works in two passes: folders made for the size first, then the nearest size that has the file.
// Within a pass each candidate is checked on disk, so a folder that lacks this icon does not end
// the search.
std::string lookupInTheme(const Theme& theme, const std::string& fileName, int side)
{
    for (const ThemeFolder& folder : theme.folders)
        if (folder.matches(side))
            for (const std::string& root : theme.roots)
                if (std::string file = root + '/' + folder.name + '/' + fileName; isFile(file))
                    return file;
    // No folder of the size: the nearest one, the larger at equal distance
    // since scaling down loses less than scaling up.
    std::string best;
    int bestDistance = 0;
    int bestSize = 0;
    for (const ThemeFolder& folder : theme.folders)
    {
        const int distance = folder.distance(side);
        // A Scalable folder is ranked by its upper limit when distances are equal.
        const int size = folder.type == DirType::Scalable ? folder.maxSize : folder.size;
        // Tested before the disk is touched, so a folder that cannot improve the result costs no
        // stat calls. For side 40, fixed folders of 32 and 48 are both 8 away and 48 wins in
        // either order.
        if (!best.empty() && (distance > bestDistance || (distance == bestDistance && size <= bestSize)))
            continue;
        for (const std::string& root : theme.roots)
            if (std::string file = root + '/' + folder.name + '/' + fileName; isFile(file))
            {
                best = file;
                bestDistance = distance;
                bestSize = size;
                // Leaves the loop over the roots only; the remaining folders are still compared.
                break;
            }
    }
    return best;
}

std::string findIconFileLocked(IconState& s, const std::string& iconName, int side)
{
    // Rejected requests return before the cache, so they take up no entries in it.
    if (!isValidIconName(iconName) || side < 1)
        return std::string();
    const auto key = std::make_pair(iconName, side);
    if (auto it = s.found.find(key); it != s.found.end())
        return it->second;
    std::string file;
    // The order of the themes comes before the size: a file of another size in an earlier theme
    // wins over an exact one in a later theme. Only PNG files are looked for.
    for (const Theme* theme : themeChain(s))
        if (!(file = lookupInTheme(*theme, iconName + ".png", side)).empty())
            break;
    s.found.emplace(key, file);
    return file;
}

// Reads the tables on the first request that needs them. The reference shares the lifetime of the
// state, so use it under the lock.
const MimeDatabase& mimeDatabase(IconState& s)
{
    if (!s.mimeLoaded)
    {
        s.mimeLoaded = true;
        s.mime = loadMimeDatabase(s.search);
    }
    return s.mime;
}

// Follows one alias step; the target is not looked up again.
std::string resolveAlias(const MimeDatabase& database, const std::string& mimeType)
{
    std::string type = lowerAscii(mimeType);
    if (auto it = database.aliases.find(type); it != database.aliases.end())
        return it->second;
    return type;
}

// Picks the best matching glob by weight, then by pattern length, then by case sensitivity, then
// by position. At equal weight "*.tar.gz" beats "*.gz" for "a.tar.gz" because its pattern is
// longer. Returns an empty string when nothing matches.
std::string mimeTypeForFileNameLocked(IconState& s, const std::string& fileName)
{
    const MimeDatabase& database = mimeDatabase(s);
    if (fileName.empty())
        return std::string();
    const std::string lower = lowerAscii(fileName);
    const Glob* best = nullptr;
    for (const Glob& glob : database.globs)
    {
        // Case-sensitive patterns see the name as given, the others the lower-cased copy, in line
        // with how readGlobs stored them.
        const std::string& name = glob.caseSensitive ? fileName : lower;
        // Without flags a wildcard also matches a leading dot, so hidden files get a type too. An
        // error from fnmatch is nonzero and counts as no match.
        if (::fnmatch(glob.pattern.c_str(), name.c_str(), 0) != 0)
            continue;
        if (best)
        {
            if (glob.weight != best->weight)
            {
                if (glob.weight < best->weight)
                    continue;
            }
            else if (glob.pattern.size() != best->pattern.size())
            {
                if (glob.pattern.size() < best->pattern.size())
                    continue;
            }
            else if (best->caseSensitive && !glob.caseSensitive)
                continue;  // a case-sensitive glob beats one that is not
            // Otherwise the later glob wins a tie: it comes from a folder of
            // higher priority.
        }
        best = &glob;
    }
    return best ? resolveAlias(database, best->mimeType) : std::string();
}

// Mac type codes whose MIME type is plain.
const char* mimeTypeForMacType(uint32_t macType)
{
    static const struct
    {
        char code[5];
        const char* mimeType;
    } table[] = {
        {"TEXT", "text/plain"}, {"WAVE", "audio/x-wav"}, {"AIFF", "audio/x-aiff"}, {"AIFC", "audio/x-aifc"},
        {"Midi", "audio/midi"}, {"MIDI", "audio/midi"}, {"PNGf", "image/png"},    {"JPEG", "image/jpeg"},
        {"BMP ", "image/bmp"},  {"BMPf", "image/bmp"},  {"PDF ", "application/pdf"},
    };
    for (const auto& entry : table)
        if (code(entry.code) == macType)
            return entry.mimeType;
    return nullptr;
}

// Tries the extensions first, then the MIME types given, then the Mac type code, and stops at the
// first that gives an answer.
std::string mimeTypeForFileTypeLocked(IconState& s, const IconFileType& type)
{
    // The extension comes without its dot and is put behind a dummy name, so "wav" is looked up as
    // "x.wav" by the same rules as a real file.
    for (const std::string* extension : {&type.dosExtension, &type.unixExtension})
        if (!extension->empty() && extension->find('/') == std::string::npos)
            if (std::string mime = mimeTypeForFileNameLocked(s, "x." + *extension); !mime.empty())
                return mime;
    // A given type needs only a slash to be accepted; it does not have to be known to the
    // database.
    for (const std::string* mime : {&type.mimeType, &type.altMimeType})
        if (mime->find('/') != std::string::npos)
            return resolveAlias(mimeDatabase(s), *mime);
    if (const char* mime = mimeTypeForMacType(type.macType))
        return resolveAlias(mimeDatabase(s), mime);
    // A type with some field set but no match gets the general binary type and so still an icon,
    // while an entirely empty one gives an empty string.
    const bool defined = type.macType != 0 || !type.dosExtension.empty() || !type.unixExtension.empty() ||
                         !type.mimeType.empty() || !type.altMimeType.empty();
    return defined ? "application/octet-stream" : std::string();
}

// Lists names from the most specific to the most general. Without table entries, audio/x-wav gives
// audio-x-wav, audio-x-generic and application-x-generic.
std::vector<std::string> iconNamesForMimeTypeLocked(IconState& s, const std::string& mimeType)
{
    std::vector<std::string> names;
    const std::string type = lowerAscii(mimeType);
    const size_t slash = type.find('/');
    // Both halves must be present: "audio/" and "/x-wav" give no names.
    if (slash == std::string::npos || slash == 0 || slash + 1 == type.size())
        return names;
    const MimeDatabase& database = mimeDatabase(s);
    // Drops repeated names, keeping the earlier place, and names that are not valid as a file
    // name. The latter also covers a type with a second slash, as only the first is turned into a
    // dash.
    auto add = [&](const std::string& name) {
        if (isValidIconName(name) && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    if (auto it = database.icons.find(type); it != database.icons.end())
        add(it->second);
    std::string dashed = type;
    dashed[slash] = '-';
    add(dashed);
    if (auto it = database.genericIcons.find(type); it != database.genericIcons.end())
        add(it->second);
    add(type.substr(0, slash) + "-x-generic");
    add("application-x-generic");
    return names;
}

// The files of the names in order (the lock is taken per call).
std::vector<std::string> filesFor(const std::vector<std::string>& names, int side)
{
    // Paths are returned as copies, so the caller can go on using them once the lock is released.
    std::vector<std::string> files;
    std::lock_guard<std::mutex> guard(stateLock);
    IconState& s = currentState();
    for (const std::string& name : names)
        if (std::string file = findIconFileLocked(s, name, side); !file.empty())
            files.push_back(file);
    return files;
}

// The first of the names whose file decodes.
std::shared_ptr<DrawImage> firstIcon(const std::vector<std::string>& names, int side)
{
    if (side < 1 || side > kMaxIconSide)
        return nullptr;
    // A file that fails to decode does not end the search; the next name's file is tried. Null
    // means that none could be used.
    for (const std::string& file : filesFor(names, side))
        if (auto image = loadIconFile(file, side))
            return image;
    return nullptr;
}

class MemorySource : public ImageByteSource
{
public:
    // Keeps a reference, not a copy, so the string must outlive the source and stay unchanged.
    explicit MemorySource(const std::string& bytes) : bytes(bytes) {}
    size_t read(void* buffer, size_t count) override
    {
        // The position never passes the end, so the subtraction cannot wrap. At the end the result
        // is 0 bytes.
        const size_t served = std::min(count, bytes.size() - position);
        std::memcpy(buffer, bytes.data() + position, served);
        position += served;
        return served;
    }
    void skip(size_t count) override { position += std::min(count, bytes.size() - position); }
    void rewind() override { position = 0; }

private:
    const std::string& bytes;
    size_t position = 0;
};

// Fits the picture into a square of the given side, keeping its proportions and centring it on a
// transparent ground. A 64 x 32 picture for side 48 is scaled by 0.75 to 48 x 24, with 12 rows
// free above and below.
std::shared_ptr<DrawImage> scaleImage(const DrawImage& image, int side)
{
    cairo_surface_t* source = acquireImageSurface(image);
    if (!source)
        return nullptr;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    std::shared_ptr<DrawImage> result;
    // A failed creation still returns a surface object that may be destroyed, so both paths meet
    // at the cleanup below and a failure gives null.
    if (cairo_surface_status(target) == CAIRO_STATUS_SUCCESS)
    {
        cairo_t* cr = cairo_create(target);
        const double scale = std::min(double(side) / image.width(), double(side) / image.height());
        cairo_translate(cr, (side - image.width() * scale) / 2, (side - image.height() * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // Padding keeps the border pixels from fading into the transparent
        // outside when scaling up; the rectangle keeps the padding itself
        // out of the margins of a picture that is not square.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, image.width(), image.height());
        cairo_fill(cr);
        cairo_destroy(cr);
        // Pending drawing has to reach memory before the pixels are read directly.
        cairo_surface_flush(target);
        const uint8_t* data = cairo_image_surface_get_data(target);
        const int stride = cairo_image_surface_get_stride(target);
        std::vector<uint8_t> pixels(size_t(side) * size_t(side) * 4);
        for (int y = 0; y < side; ++y)
        {
            // Rows are found by the stride, which cairo may make longer than the pixels need; the
            // copy is packed without gaps.
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            uint8_t* out = &pixels[size_t(y) * size_t(side) * 4];
            for (int x = 0; x < side; ++x, out += 4)
            {
                // Cairo keeps a pixel as a native 32-bit value with alpha in the top byte.
                // Shifting gives the byte order alpha, red, green, blue on any machine, as the
                // layout passed below expects: opaque red 0xFFFF0000 becomes FF FF 00 00.
                out[0] = uint8_t(row[x] >> 24);
                out[1] = uint8_t(row[x] >> 16);
                out[2] = uint8_t(row[x] >> 8);
                out[3] = uint8_t(row[x]);
            }
        }
        result = DrawImage::createOwning(std::move(pixels), side, side, PixelLayout::PremultipliedFirst);
    }
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    return result;
}

}  // namespace

// Decides whether a name can stand as a single path component. It guards theme names, parent names
// and icon names before they are joined to a folder.
bool isValidIconName(const std::string& name)
{
    if (name.empty() || name.size() > 255 || name[0] == '.' || name.find('/') != std::string::npos ||
        name.find("..") != std::string::npos)
        return false;
    for (char c : name)
        if (uint8_t(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

// Gives the names in order of preference, the second being a fallback for themes without the
// first. An unknown code gives an empty list, which leads to no icon.
std::vector<std::string> iconNamesForTypeCode(uint32_t typeCode)
{
    static const struct
    {
        char code[5];
        const char* names[2];
    } table[] = {
        {"fldr", {"folder", nullptr}},
        {"ofld", {"folder-open", "folder"}},
        {"caut", {"dialog-warning", nullptr}},
        {"stop", {"dialog-error", nullptr}},
        {"note", {"dialog-information", nullptr}},
        {"hdsk", {"drive-harddisk", nullptr}},
        {"flpy", {"media-floppy", "drive-removable-media"}},
        {"cddr", {"media-optical", "drive-optical"}},
        {"rmov", {"drive-removable-media", "drive-harddisk"}},
        {"srvr", {"network-server", "folder-remote"}},
    };
    std::vector<std::string> names;
    for (const auto& entry : table)
        if (code(entry.code) == typeCode)
            for (const char* name : entry.names)
                if (name)
                    names.push_back(name);
    return names;
}

std::string mimeTypeForFileName(const std::string& fileName)
{
    std::lock_guard<std::mutex> guard(stateLock);
    return mimeTypeForFileNameLocked(currentState(), fileName);
}

std::string mimeTypeForFileType(const IconFileType& type)
{
    std::lock_guard<std::mutex> guard(stateLock);
    return mimeTypeForFileTypeLocked(currentState(), type);
}

std::vector<std::string> iconNamesForMimeType(const std::string& mimeType)
{
    std::lock_guard<std::mutex> guard(stateLock);
    return iconNamesForMimeTypeLocked(currentState(), mimeType);
}

std::string findIconFile(const std::string& iconName, int side)
{
    std::lock_guard<std::mutex> guard(stateLock);
    return findIconFileLocked(currentState(), iconName, side);
}

std::shared_ptr<DrawImage> loadIconFile(const std::string& file, int side)
{
    // Checked before the file is read; the side is later used for the surface and buffer sizes.
    if (side < 1 || side > kMaxIconSide)
        return nullptr;
    std::string bytes;
    if (!readFile(file, kMaxIconBytes, bytes))
        return nullptr;
    MemorySource source(bytes);
    ImageDecodeLimits limits;
    limits.maxWidth = kMaxIconSide;
    limits.maxHeight = kMaxIconSide;
    // Multiplied as 64-bit: 2048 * 2048 = 4194304 pixels.
    limits.maxPixels = int64_t(kMaxIconSide) * kMaxIconSide;
    limits.maxInputBytes = kMaxIconBytes;
    std::shared_ptr<DrawImage> image = decodeImage(source, pngTypeIdentifier, limits);
    if (!image)
        return nullptr;
    // A picture of the exact size is returned as decoded, without resampling.
    if (image->width() == side && image->height() == side)
        return image;
    return scaleImage(*image, side);
}

std::shared_ptr<DrawImage> systemIconForTypeCode(uint32_t typeCode, int side)
{
    // Counted on entry, so requests that find no icon are included.
    ++requestCount;
    return firstIcon(iconNamesForTypeCode(typeCode), side);
}

std::shared_ptr<DrawImage> systemIconForFileType(const IconFileType& type, int side)
{
    ++requestCount;
    std::vector<std::string> names;
    {
        // The block ends the lock before firstIcon, which takes the same mutex again through
        // filesFor; holding it across that call would deadlock.
        std::lock_guard<std::mutex> guard(stateLock);
        IconState& s = currentState();
        const std::string mime = mimeTypeForFileTypeLocked(s, type);
        if (mime.empty())
            return nullptr;
        names = iconNamesForMimeTypeLocked(s, mime);
    }
    return firstIcon(names, side);
}

std::shared_ptr<DrawImage> systemIconForPath(const char* path, int side)
{
    ++requestCount;
    if (!path || !*path)
        return nullptr;
    std::string text = path;
    // Trailing slashes would spoil the comparison with the volume's root and leave an empty file
    // name. The root folder "/" itself stays.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    struct stat info;
    if (::stat(text.c_str(), &info) != 0)
        return nullptr;
    if (S_ISDIR(info.st_mode))
    {
        VolumeInfo volume;
        // Only the root of a volume gets a drive icon; a folder inside the volume gets the plain
        // folder icon.
        if (findVolume(text.c_str(), volume) && volume.root == text)
        {
            const uint32_t kind = volume.kind == VolumeKind::Removable ? code("rmov")
                                  : volume.kind == VolumeKind::Network ? code("srvr")
                                                                       : code("hdsk");
            return firstIcon(iconNamesForTypeCode(kind), side);
        }
        return firstIcon(iconNamesForTypeCode(code("fldr")), side);
    }
    const size_t slash = text.rfind('/');
    const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    // Names are gathered under the lock and the icon is loaded after it is released, as in
    // systemIconForFileType.
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> guard(stateLock);
        IconState& s = currentState();
        std::string mime = mimeTypeForFileNameLocked(s, name);
        // An existing file of unknown type still gets names, application-octet-stream and
        // application-x-generic among them.
        if (mime.empty())
            mime = "application/octet-stream";
        names = iconNamesForMimeTypeLocked(s, mime);
    }
    return firstIcon(names, side);
}

uint64_t systemIconRequestCount()
{
    return requestCount.load();
}

}  // namespace tw::platform
