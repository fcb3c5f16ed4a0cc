#pragma once
#include "core/FTypes.h"

class CmLinkedList;
class FAttributes;
class FNPath;
class GCommandManager;

// The alternative key sets: XML key-command trees (root "KeyCommands"), one
// file "<name>.xml" each, in the folder "Alt_Keycommands" of the settings
// folder, listed in the folder's own order. A set's name becomes its file
// name only when it is a plain name: empty, ".", ".." and names with "/"
// are refused. Sets are written whole or not at all (replaced through a
// temporary file). The command "Toggle Alternate Key Commands" steps through
// them with a process-wide index. Main thread.
class GKeyCommandSets
{
public:
    static constexpr const char* kFolderName = "Alt_Keycommands";

    // The folder in the settings folder (location 1) or the older one (3).
    static bool getFolder(FNPath& folder, int32 location, bool create);
    static bool isLegalName(const char* name);
    // The set files (FNPath, owned by the list) in folder order; their count.
    static int32 collectSets(CmLinkedList& paths);
    // The display names (CmString, owned by the list): file names without
    // the extension, in the same order.
    static int32 collectNames(CmLinkedList& names);

    // Writes the tree as the set of that name, replacing one of the name.
    static bool storeSet(const char* name, FAttributes& tree);
    // Reads the set at the index and hands it to the manager; false, the
    // keys unchanged, when there is none or it does not parse.
    static bool loadSet(GCommandManager* manager, int32 index);
    // Asks "Do you want to remove this key command set?" and removes the
    // set's file on "Remove"; whether it went.
    static bool removeSet(int32 index);

    // Loads the set at the cycle index (the first when the index ran past
    // the end), shows "'%s' Key Commands Loaded" for 1400 ms when it read,
    // and moves the index on, back to 0 after the last set. False only when
    // there is no set at all.
    static bool toggle(GCommandManager* manager);
    static int32 getCycleIndex();
    static void setCycleIndex(int32 index);

    // Start-up: copies the folder of the older settings folder, all levels,
    // into the settings folder when only the older one has it.
    static bool migrate();
};
