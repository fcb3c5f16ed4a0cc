#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"
#include "io/FNPath.h"

// The application's online help: maps short topic ids ("window/windows",
// "keycommands") to pages of the help book and opens them, and opens the
// PDF manual in the user's language. load reads the help map "help map.txt"
// of the bundle's "Contents/Help" folder and creates the one global
// instance; until then help controls and the help key do nothing.
// Pages and manuals are handed to the desktop's default viewer (xdg-open)
// as one argument each, never through a shell. Main thread only.
class UOnlineHelp : public CmObject
{
    CM_CLASS(UOnlineHelp, CmObject)

public:
    static constexpr int32 kMaxEntryLength = 255;

    UOnlineHelp();
    ~UOnlineHelp() override;
    UOnlineHelp(const UOnlineHelp&) = delete;
    UOnlineHelp& operator=(const UOnlineHelp&) = delete;

    // The process's online help, or null when the application has none.
    static UOnlineHelp* getOnlineHelp();

    // Creates the global instance when missing and reads the help map; false
    // when the map cannot be opened or holds a ':' inside a page reference
    // (the entries read before it stay).
    static bool load();
    // Shows the topic's page; see the source for the steps.
    bool showTopic(const char* topic);
    // Opens the manual "<name>_<language>.pdf" (or "<name>.pdf") of the
    // bundle's "Contents/documentation" folder; false and an alert when
    // neither exists.
    static bool openManual(const char* name);
    static void reportMissingManual(FPath* path);

    // The help key's entry: remembers the topic and shows it.
    virtual bool openTopic(const char* topic);
    // The topic opened last (empty before the first).
    const FString& getLastTopic() const { return lastTopic; }

    // The page reference of a topic id ("[n]page" or "page"), null when absent.
    const char* findPage(const char* topic) const;
    int32 countTopics() const { return int32(topics.size()); }
    int32 countSections() const { return int32(sections.size()); }
    const char* getSection(int32 index) const;
    const FNPath& getFolder() const { return folder; }

private:
    // Reads the map's bytes; false when a ':' stopped the reading.
    bool readMap(const char* bytes, size_t length);
    void addEntry(const std::string& key, const std::string& page);
    static bool openWithViewer(FPath& path);

    FNPath folder;
    std::unordered_map<std::string, std::string> topics;
    std::vector<std::string> sections;
    FString lastTopic;
};
