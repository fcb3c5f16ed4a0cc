#pragma once
#include "core/FTypes.h"

class FAttributes;
class FFileType;
class FNPath;
class FPath;
class FStream;
class GCommandManager;

// Key commands and macros as files the user chooses: export and import of
// "Key Commands File" (".key", root "KeyCommands": the whole manager) and
// "Macro Commands File" (".mac", root "MacroCommands": the macros only), in
// the XML attribute form the command manager stores, and the older plain
// text form of key-command files, which is only read. Every operation ends
// silently with false on a cancelled dialog, a path that does not open or
// a macro file that does not parse; the text form alone says why it was
// refused. Main thread.
class GKeyCommandFiles
{
public:
    static const FFileType& getKeyCommandsFileType();
    static const FFileType& getMacroCommandsFileType();
    // Whether the path's name ends in "." and the extension (case mode as
    // the framework's text comparisons: 0 the global mode, 2 any case).
    static bool hasExtension(FPath& path, const char* extension, int32 caseMode);

    // Asks for a file ("Export Key Commands") and writes it: the whole
    // manager when the name's extension is "key", else only the macros.
    static bool exportKeyCommands(GCommandManager* manager);
    static bool exportToPath(GCommandManager* manager, FNPath& path);

    // Asks for a file ("Import Key Commands") and applies it; true when
    // something was read and applied.
    static bool importKeyCommands(GCommandManager* manager);
    static bool importFromPath(GCommandManager* manager, FNPath& path);
    // A key-command file on the stream: the XML form, or else the older
    // text form (macroFile: the "MacroCommands" XML form only).
    static bool importFromStream(GCommandManager* manager, FStream& stream, bool macroFile);
    // The older text form: its name line, "# Key Commands File", a version
    // line of at most 1.1, then lines of three quoted fields (category,
    // command, key). The first applied line empties the key-command table;
    // lines of unknown commands are skipped. False, with an alert, for a
    // text that is not such a file or has another version.
    static bool importLegacyText(GCommandManager* manager, FStream& stream);
    // Writes the tree under the root to the file, whole or not at all
    // (through a temporary file in the same folder).
    static bool writeTree(FNPath& path, const char* rootName, FAttributes& tree);
    // Reads an XML key-command tree under the root and hands it to the
    // manager; false when it does not parse.
    static bool restoreFromXml(GCommandManager* manager, FStream& stream, const char* rootName);
};
