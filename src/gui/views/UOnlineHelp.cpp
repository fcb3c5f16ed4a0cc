/*
 * Opens help pages and PDF manuals from the application's Contents folder with the desktop's
 * viewer. A text map in the Help folder is parsed into a list of sections and a table from topic
 * to page, where a page carries its section's number as a prefix such as "[0]". Showing a topic
 * looks it up, splits the prefix off again and builds the path of the page below the section's
 * folder. The map must be loaded before topics can be shown, and it is loaded into one shared
 * instance. Manuals need no map: they are found by name and current language.
 */
#include "gui/views/UOnlineHelp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/FInitializer.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/views/UAlert.h"
#include "gui/views/ULanguageInfo.h"
#include "io/FNFileSystem.h"
#include "io/FStream.h"
#include "platform/system/ProcessLaunch.h"

namespace {

UOnlineHelp* theHelp = nullptr;

UTranslatableString missingManualText("Could not find the manual !\n");

// The map is a small text file; anything beyond this is not a help map.
constexpr size_t kMaxMapBytes = 4 * 1024 * 1024;

bool releaseOnlineHelp()
{
    if (UOnlineHelp* help = theHelp)
        help->release();  // the destructor clears the global pointer
    return true;
}

FTerminator helpTerminator(releaseOnlineHelp, "UOnlineHelp");

// A page, section or manual name stays inside its folder: not absolute, no
// ".." component, no backslash tricks, nothing that reads as an option.
bool isSafeRelative(const std::string& text)
{
    if (text.empty() || text[0] == '/' || text[0] == '-')
        return false;
    // Checks one component at a time, so "a/../b" is refused while "a..b" passes. The <= lets a
    // text that ends in "/" give one last empty component; comparing at position size() is still
    // valid.
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return text.find('\\') == std::string::npos;
}

}  // namespace

CmObject* UOnlineHelp::clone() const
{
    return nullptr;
}

UOnlineHelp::UOnlineHelp() : folder(FPath::kFolder)
{
    // The first instance becomes the shared one and later ones leave it in place. load() relies on
    // this: it creates an instance without storing the pointer itself.
    if (!theHelp)
        theHelp = this;
}

UOnlineHelp::~UOnlineHelp()
{
    if (theHelp == this)
        theHelp = nullptr;
}

UOnlineHelp* UOnlineHelp::getOnlineHelp()
{
    return theHelp;
}

const char* UOnlineHelp::findPage(const char* topic) const
{
    if (!topic)
        return nullptr;
    // The returned text belongs to the table, so it is valid only until load() clears the topics
    // or the instance goes away.
    auto found = topics.find(topic);
    return found == topics.end() ? nullptr : found->second.c_str();
}

const char* UOnlineHelp::getSection(int32 index) const
{
    return index >= 0 && index < countSections() ? sections[size_t(index)].c_str() : nullptr;
}

bool UOnlineHelp::load()
{
    FNPath path("Help", UController::getContentsFolder(), FPath::kFolder);
    path.descend("help map.txt", FPath::kFile);

    // There is no help-book registry on this platform: the book is the
    // "Help" folder itself, found again through the instance's folder.
    UOnlineHelp* help = theHelp ? theHelp : new UOnlineHelp();

    // The map is opened before anything is cleared, so when it can't be opened the topics and
    // sections of an earlier load stay in use.
    FNFileSystem* files = FNFileSystem::getInstance();
    FStream* stream = files->openForRead(&path, 0, nullptr);
    if (!stream)
        return false;

    // Ascending from the map file leaves the Help folder, below which showTopic finds the folder
    // of each section.
    help->folder = path;
    help->folder.ascend();
    help->topics.clear();
    help->sections.clear();

    std::string bytes;
    char buffer[4096];
    for (;;)
    {
        int32 got = 0;
        stream->read(buffer, int32(sizeof buffer), &got);
        if (got <= 0)
            break;
        bytes.append(buffer, size_t(got));
        if (bytes.size() > kMaxMapBytes)
            break;
    }
    files->closeStream(stream);
    return help->readMap(bytes.data(), bytes.size());
}

// The page arrives with its section prefix, so the prefix counts towards the length limit.
void UOnlineHelp::addEntry(const std::string& key, const std::string& page)
{
    // Longer keys and references are no topics a control could name; they
    // are dropped rather than cut, so a cut reference never opens a wrong page.
    if (key.empty() || page.empty() || key.size() > size_t(kMaxEntryLength) ||
        page.size() > size_t(kMaxEntryLength))
        return;
    topics.emplace(key, page);  // a key already present keeps its first page
}

// Reads one entry or section header per line. "<Editor>" as the first header becomes section 0 and
// sets the prefix "[0]"; "Mixer : mixer.html" after it is stored as "Mixer" with "[0]mixer.html".
// Entries before the first header get no prefix, and showTopic looks for them in section 0.
bool UOnlineHelp::readMap(const char* bytes, size_t length)
{
    std::string prefix;
    size_t position = 0;
    while (position < length)
    {
        size_t end = position;
        while (end < length && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        std::string line(bytes + position, end - position);
        // Steps over one line-end byte only; the second byte of a CR LF pair then gives an empty
        // line, which is skipped below.
        position = end + 1;

        size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        if (line.compare(start, 2, "//") == 0)
            continue;
        const size_t colon = line.find(':', start);
        std::string key = line.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (key[0] == '<')
        {
            const size_t close = key.find('>');
            if (close != std::string::npos)
            {
                char text[16];
                // The number is taken before the section is appended, so it equals the index that
                // the section is about to get.
                std::snprintf(text, sizeof text, "[%d]", int(sections.size()));
                prefix = text;
                sections.push_back(key.substr(1, close - 1));
                continue;
            }
        }
        if (colon == std::string::npos)
            continue;
        while (!key.empty() && key.back() == ' ')
            key.pop_back();

        std::string page = line.substr(colon + 1);
        const size_t pageStart = page.find_first_not_of(' ');
        page = pageStart == std::string::npos ? std::string() : page.substr(pageStart);
        // A second colon on an entry line ends the whole reading with false, while the entries
        // added before it remain.
        if (page.find(':') != std::string::npos)
            return false;
        while (!page.empty() && page.back() == ' ')
            page.pop_back();
        // Tested before the prefix is added, because a bare "[0]" would pass the empty check in
        // addEntry.
        if (!page.empty())
            addEntry(key, prefix + page);
    }
    return true;
}

bool UOnlineHelp::openWithViewer(FPath& path)
{
    FString text;
    if (!path.getFullPath(text) || text.length() == 0 || text.text()[0] != '/')
        return false;
    int32 processId = 0;
    return tw::platform::launchProcess({"xdg-open", text.text()}, true, processId);
}

bool UOnlineHelp::openTopic(const char* topic)
{
    if (!topic || !*topic)
        return false;
    lastTopic = topic;
    return showTopic(topic);
}

bool UOnlineHelp::showTopic(const char* topic)
{
    if (!topic)
        topic = "";
    // With all three low modifier bits held, the topic's name is shown instead of its page. This
    // comes before the check for sections, so it works without a loaded map.
    if ((UController::getKeyModifiers() & 7) == 7)
    {
        UAlert::show(topic);
        return true;
    }
    if (sections.empty())
    {
        UAlert::show(missingManualText.getText());
        return false;
    }

    int32 section = 0;
    std::string page;
    if (const char* reference = findPage(topic))
    {
        if (reference[0] == '[')
        {
            const long number = std::atol(reference + 1);
            // Clamps into the list: with 3 sections, "[7]" gives 2. The list can't be empty here,
            // since that case has returned above, so size() - 1 is at least 0.
            section = number < 0 ? 0 : number >= long(sections.size()) ? int32(sections.size()) - 1 : int32(number);
            const char* close = std::strchr(reference, ']');
            page = close ? close + 1 : "";
        }
        else
            page = reference;
    }
    if (section < 0 || section >= countSections())
        return false;

    // The help book of a section is the folder of that name beside the map.
    const std::string& book = sections[size_t(section)];
    if (!isSafeRelative(book))
        return false;
    FNPath target(book.c_str(), folder, FPath::kFolder);
    if (!page.empty())
    {
        if (!isSafeRelative(page))
            return false;
        // With section "Editor", the page "mixer/eq.html" becomes Editor/pgs/mixer/eq.html below
        // the Help folder. The loop descends piece by piece so that each part before the last is
        // added as a folder and only the last as a file.
        target.descend("pgs", FPath::kFolder);
        const std::string full = page;
        size_t slash;
        std::string rest = full;
        while ((slash = rest.find('/')) != std::string::npos)
        {
            target.descend(rest.substr(0, slash).c_str(), FPath::kFolder);
            rest.erase(0, slash + 1);
        }
        target.descend(rest.c_str(), FPath::kFile);
        return openWithViewer(target);
    }
    if (std::strcmp(topic, "toc") == 0)
    {
        target.descend("index.html", FPath::kFile);
        return openWithViewer(target);
    }
    return std::strcmp(topic, "index") == 0;
}

bool UOnlineHelp::openManual(const char* name)
{
    // The name becomes part of a single file name, so a slash is refused here although
    // isSafeRelative lets it pass.
    if (!name || !isSafeRelative(name) || std::strchr(name, '/'))
        return false;
    const char* code = ULanguageInfo::getLanguageCode(ULanguageInfo::getLanguage());
    // English manuals carry no language suffix. For "Manual" in German the search tries
    // "Manual_de" first and then "Manual"; in English it tries only "Manual".
    const bool localized = code && *code && std::strcmp(code, "us") != 0;

    static const FFileType manualType("PDF File", "PDF ", "pdf", "pdf", "pdf");
    // This local folder hides the member of the same name: manuals lie in "documentation", not in
    // the Help folder.
    FNPath folder("documentation", UController::getContentsFolder(), FPath::kFolder);
    FNFileSystem* files = FNFileSystem::getInstance();

    auto tryName = [&](const std::string& fileName, FNPath& path) {
        path = FNPath(fileName.c_str(), folder, FPath::kFile);
        path.setFileType(manualType);
        path.appendExtension(false);
        return files->fileExists(&path);
    };

    FNPath path;
    if (localized && tryName(std::string(name) + "_" + code, path))
        return openWithViewer(path);
    if (tryName(name, path))
        return openWithViewer(path);
    // tryName leaves its last attempt in path, so the message names the file without a language
    // suffix.
    reportMissingManual(&path);
    return false;
}

void UOnlineHelp::reportMissingManual(FPath* path)
{
    std::string message(missingManualText.getText());
    FString text;
    if (path && path->getFullPath(text))
        message += text.text();
    UAlert::show(message.c_str());
}
