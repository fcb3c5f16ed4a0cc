/*
 * Moves key commands and macros between the command manager and files. Export picks the root and
 * the content by the file's extension, has the manager fill an attribute tree and writes it
 * through a replacement file. Import opens the path and tries the XML form; a key file that fails
 * there is rewound and read as the older text. The dialog functions add the choice of a file and
 * the path functions the opening and closing, so the tree and stream functions can serve other
 * callers, such as the stored key command sets.
 */
#include "commands/editor/GKeyCommandFiles.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "containers/CmLinkedList.h"
#include "core/FString.h"
#include "frame/UTranslatableString.h"
#include "gui/views/UAlert.h"
#include "io/FFileType.h"
#include "io/FNFileReplacement.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"

namespace {

UTranslatableString textExport("Export Key Commands");
UTranslatableString textImport("Import Key Commands");
UTranslatableString textNotAKeyFile("This is not a key commands file!");
UTranslatableString textWrongVersion("Can not import this version of key commands file!");

constexpr const char* kKeyRoot = "KeyCommands";
constexpr const char* kMacroRoot = "MacroCommands";
constexpr const char* kFileMark = "# Key Commands File";
constexpr int32 kFileMarkLength = 19;
// The version is read as a float too, so a file that says 1.1 compares equal to this and is
// accepted.
constexpr float kNewestVersion = 1.1f;
// The line reader's buffer: at most 1023 bytes of a line.
constexpr int32 kLineSize = 1024;

bool hasExtensionOf(FNPath& path, const FFileType& type)
{
    return GKeyCommandFiles::hasExtension(path, type.getDosType().text(), 0);
}

// A type list of the two file types (not owned: the types are static).
void fillTypes(CmLinkedList& types, bool withMacros)
{
    types.setOwnership(CmContainer::kNotOwned);
    types.append(const_cast<FFileType*>(&GKeyCommandFiles::getKeyCommandsFileType()));
    if (withMacros)
        types.append(const_cast<FFileType*>(&GKeyCommandFiles::getMacroCommandsFileType()));
}

// Fields of a command line of the text form: split at runs of double
// quotes, leading quotes skipped.
void splitFields(const char* line, std::string& category, std::string& name, std::string& key)
{
    // Every second piece is the gap between two quoted texts, so the wanted pieces are 0, 2 and 4.
    // In "File" "Save" "S" these are File, Save and S, while 1 and 3 are the blanks between.
    const char* at = line;
    while (*at == '"')
        ++at;
    for (int32 field = 0; *at; ++field) {
        const char* end = std::strchr(at, '"');
        const std::string text(at, end ? static_cast<size_t>(end - at) : std::strlen(at));
        if (field == 0) {
            category = text;
            name.clear();
        } else if (field == 2) {
            name = text;
            key.clear();
        } else if (field == 4) {
            key = text;
        }
        if (!end)
            break;
        // A run of quotes counts as one divider. An empty quoted key therefore vanishes and piece
        // 4 becomes the line end, which keyTextOf turns into no key.
        at = end;
        while (*at == '"')
            ++at;
    }
}

// The key text of a field as the text form means it.
std::string keyTextOf(std::string key, float version)
{
    if (!key.empty() && (key[0] == '\n' || key[0] == '\r'))
        key.clear();
    // Files up to version 1.0 named the keypad's operators by their sign.
    if (version <= 1.0f && (key == "/" || key == "*" || key == "-" || key == "+" || key == "."))
        key = "Pad " + key;
    // Shift with an arrow was never a key command of its own.
    if (key.find("Arrow") != std::string::npos && key.find("Shift") != std::string::npos)
        key.clear();
    return key;
}

bool atEnd(FStream& stream, int64 end)
{
    return stream.tell() >= end;
}

}  // namespace

bool GKeyCommandFiles::hasExtension(FPath& path, const char* extension, int32 caseMode)
{
    // The name decides, whatever type the path was given.
    const FString& name = path.getName();
    // The last dot counts: "a.b.key" has the extension "key". A name without a dot never matches.
    const int32 dot = name.findLastChar('.');
    return dot >= 0 && FString(name.text() + dot + 1).compare(extension, caseMode) == 0;
}

const FFileType& GKeyCommandFiles::getKeyCommandsFileType()
{
    // Built on the first call and kept until the program ends, so type lists can hold its address.
    static const FFileType type("Key Commands File", "TEXT", "key", "key");
    return type;
}

const FFileType& GKeyCommandFiles::getMacroCommandsFileType()
{
    static const FFileType type("Macro Commands File", "TEXT", "mac", "mac");
    return type;
}

bool GKeyCommandFiles::exportToPath(GCommandManager* manager, FNPath& path)
{
    if (!manager)
        return false;
    const bool keyFile = hasExtensionOf(path, getKeyCommandsFileType());
    FAttributes tree;
    if (keyFile)
        manager->storeAttributes(tree);
    else
        manager->storeMacros(tree);
    return writeTree(path, keyFile ? kKeyRoot : kMacroRoot, tree);
}

bool GKeyCommandFiles::writeTree(FNPath& path, const char* rootName, FAttributes& tree)
{
    FNFileReplacement replacement(path);
    FStream* stream = replacement.open();
    if (!stream)
        return false;
    bool written = false;
    {
        // The inner block ends the archive while the stream is still open, before commit settles
        // the file.
        FXmlArchive archive(stream, true);
        written = archive.write(rootName, tree);
    }
    return replacement.commit(written);
}

bool GKeyCommandFiles::exportKeyCommands(GCommandManager* manager)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    if (!manager || !fileSystem)
        return false;
    CmLinkedList types;
    // The macro type is offered only if the manager has a "Macro" category; import offers both
    // types regardless.
    fillTypes(types, manager->findCategory("Macro") != nullptr);
    FNPath* path = fileSystem->browseSave(textExport.getText(), &types, 0, nullptr, nullptr, 0, nullptr);
    if (!path)
        return false;
    const bool exported = exportToPath(manager, *path);
    path->release();
    return exported;
}

bool GKeyCommandFiles::importKeyCommands(GCommandManager* manager)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    if (!manager || !fileSystem)
        return false;
    CmLinkedList types;
    fillTypes(types, true);
    FNPath* path = fileSystem->browseOpen(textImport.getText(), &types, 0, nullptr, nullptr, 0, nullptr);
    if (!path)
        return false;
    const bool imported = importFromPath(manager, *path);
    path->release();
    return imported;
}

bool GKeyCommandFiles::importFromPath(GCommandManager* manager, FNPath& path)
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    if (!manager || !fileSystem)
        return false;
    FStream* stream = fileSystem->openForRead(&path, 0, nullptr);
    if (!stream)
        return false;
    // The extension of macro files settles the form; a file with any other name is taken as a
    // key-command file.
    const bool imported = importFromStream(manager, *stream, hasExtensionOf(path, getMacroCommandsFileType()));
    fileSystem->closeStream(stream);
    return imported;
}

bool GKeyCommandFiles::restoreFromXml(GCommandManager* manager, FStream& stream, const char* rootName)
{
    // The manager is handed the tree only after it has parsed, so a file that does not parse
    // leaves the present keys as they were.
    FAttributes tree;
    {
        FXmlArchive archive(&stream, false);
        if (!archive.read(rootName, tree))
            return false;
    }
    return manager && manager->restoreAttributes(tree);
}

bool GKeyCommandFiles::importFromStream(GCommandManager* manager, FStream& stream, bool macroFile)
{
    if (macroFile)
        return restoreFromXml(manager, stream, kMacroRoot);
    if (restoreFromXml(manager, stream, kKeyRoot))
        return true;
    // The XML attempt has moved the position, so the text reader must start again from the
    // beginning. This point is also reached when the XML parsed but the manager refused it.
    stream.rewind();
    return importLegacyText(manager, stream);
}

bool GKeyCommandFiles::importLegacyText(GCommandManager* manager, FStream& stream)
{
    if (!manager)
        return false;
    // The end is measured once and the position put back, because every read below is preceded by
    // a comparison with it.
    const int64 start = stream.tell();
    const int64 end = stream.seek(0, FStreamer::kSeekEnd);
    stream.seek(start, FStreamer::kSeekSet);

    char line[kLineSize];
    const bool named = !atEnd(stream, end) && stream.readLine(line, kLineSize) > 0 && line[0] != '\n';
    // Just the 19 characters of the mark are compared, so whatever follows on that line, such as
    // its line end, does not matter.
    if (!named || atEnd(stream, end) || stream.readLine(line, kLineSize) < kFileMarkLength ||
        std::strncmp(line, kFileMark, kFileMarkLength) != 0) {
        UAlert::show(textNotAKeyFile.getText());
        return false;
    }
    float version = 0;
    const bool versioned = !atEnd(stream, end) && stream.readLine(line, kLineSize) >= 0 &&
                           std::strncmp(line, "# Version:", 10) == 0 &&
                           std::sscanf(line, "# Version: %f", &version) == 1;
    // Written as a negation, the test also refuses a version that is not a number. 0 is refused,
    // 1.0 and 1.1 pass, 1.2 does not.
    if (!versioned || !(version > 0) || version > kNewestVersion) {
        UAlert::show(textWrongVersion.getText());
        return false;
    }

    bool cleared = false;
    while (!atEnd(stream, end)) {
        if (stream.readLine(line, kLineSize) < 0)
            break;
        if (line[0] == '#')
            continue;
        std::string category;
        std::string name;
        std::string key;
        splitFields(line, category, name, key);
        GCommand* command = manager->findCommand(category.c_str(), name.c_str());
        if (!command)
            continue;
        // Clearing waits for the first line whose command exists, so a file that matches none
        // leaves the present keys alone.
        if (!cleared) {
            manager->clearKeyCommands();
            cleared = true;
        }
        UKeyCode code;
        code.fromText(keyTextOf(key, version).c_str(), false);
        // The key is taken from its holder before it is bound, so when two lines name the same key
        // the later one gets it.
        manager->removeKeyCommand(code);
        manager->bindKey(category.c_str(), name.c_str(), code);
        // The menu shortcut is set apart from the binding; for a command with several lines the
        // last call decides it.
        manager->setMenuShortcut(command, code);
    }
    return true;
}
