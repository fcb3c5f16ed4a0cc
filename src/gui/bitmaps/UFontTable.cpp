/*
 * Builds and serves the process-wide list of installed fonts, and keeps a second list of the fonts
 * in use. Loading asks the font service for references and names, makes a description for each
 * visible font, picks the default while still in the service's order, and sorts at the end.
 * Lookups then scan the sorted list, and useFont turns a font or name into an index in the used
 * list. Indexes into either list hold only until that list is reloaded or cleared.
 */
#include "gui/bitmaps/UFontTable.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "archive/FArchive.h"
#include "commands/GAction.h"
#include "core/FInitializer.h"
#include "frame/UController.h"
#include "gui/bitmaps/UFontService.h"
#include "gui/values/UStringValue.h"
#include "gui/views/ULanguageInfo.h"
#include "io/FNPath.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UFontDesc, UFont, 0);

namespace {

UFontTable* theTable = nullptr;

const FTerminator fontTableTerminator(UFontTable::destroyInstance, "UFontTable");

// A name occurs inside another, in any case.
bool containsIgnoringCase(const char* text, const char* part)
{
    const size_t length = std::strlen(part);
    // An empty part would otherwise match at the first character, and a font without a name would
    // be found for every request.
    if (length == 0)
        return false;
    for (const char* at = text; *at; ++at)
        if (strncasecmp(at, part, length) == 0)
            return true;
    return false;
}

bool isJapanese()
{
    return ULanguageInfo::detectLanguage() == ULanguageInfo::japanese;
}

}  // namespace

// ---- font descriptions ------------------------------------------------------

CmObject* UFontDesc::clone() const
{
    return new UFontDesc(*this);
}

UFontDesc::UFontDesc() = default;

UFontDesc::UFontDesc(int32 fontRef, const char* name)
    : UFont(fontRef, name, 12, 0, 0, 1.0f), descName(name ? name : "")
{
}

UFontDesc::UFontDesc(const UFontDesc& other) : UFont(other), descName(other.descName) {}

UFontDesc::~UFontDesc() = default;

// Compares with any UFont, by name alone: a description with font reference 0 equals the installed
// font of the same name.
bool UFontDesc::isEqual(const CmObject* other) const
{
    return other && other->isKindOf("UFont") &&
           std::strcmp(getName(), static_cast<const UFont*>(other)->getName()) == 0;
}

int32 UFontDesc::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("UFont"))
        return -1;
    const int result = std::strcmp(getName(), static_cast<const UFont*>(other)->getName());
    // strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

bool UFontDesc::writeArchive(FArchive& archive)
{
    UFont::writeArchive(archive);
    FStream* stream = archive.getStream();
    if (!stream || !stream->writeUInt32(getFontRef()))
        return false;
    // The name follows the font reference, and readArchive must read them in this order.
    return descName.writeArchive(archive);
}

bool UFontDesc::readArchive(FArchive& archive)
{
    UFont::readArchive(archive);
    FStream* stream = archive.getStream();
    uint32 ref = 0;
    if (!stream || !stream->readUInt32(ref) || !descName.readArchive(archive))
        return false;
    // A notation face renamed in a later release.
    if (descName == FString("Korvalund Notation"))
        descName = FString("Korvalund Notat Legacy");
    // Runs after the renaming above, so the font's own name and descName agree.
    setFontRef(ref, descName.text());
    return true;
}

// ---- the table --------------------------------------------------------------

CmObject* UFontTable::clone() const
{
    return new UFontTable(*this);
}

UFontTable* UFontTable::instance()
{
    if (!theTable)
        theTable = new UFontTable;
    return theTable;
}

bool UFontTable::destroyInstance()
{
    if (theTable)
        theTable->release();
    // With the pointer cleared, a later call of instance builds a new table.
    theTable = nullptr;
    return true;
}

UFontTable::UFontTable() : installed(64, 32), used(16, 16)
{
    // Ownership is set before loading because loadFonts hands each new description to installed
    // without releasing it. The used list shares its fonts, so code that adds a font it made
    // releases its own reference afterwards.
    installed.setOwnership(CmContainer::kOwned);
    used.setOwnership(CmContainer::kShared);
    loadFonts();
}

UFontTable::UFontTable(const UFontTable& other)
    : CmObject(other), installed(other.installed), used(other.used), defaultFont(other.defaultFont)
{
}

UFontTable::~UFontTable()
{
    used.removeAll();
}

void UFontTable::resolveFonts()
{
    // The default font points into installed, so it is cleared before the list is emptied. It also
    // has to be null for loadFonts, which picks a new one only while none is set.
    defaultFont = nullptr;
    installed.removeAll();
    loadFonts();
}

void UFontTable::loadFonts()
{
    UFontService& service = UFontService::get();
    // The bundle's own fonts, for this process only; a missing folder or a
    // failed activation makes the table smaller, never fails it.
    FNPath folder(UController::getContentsFolder());
    char path[FNPath::kPosixBufferSize] = "";
    if (folder.getPosixPath(path, sizeof(path)) && path[0])
    {
        folder.descend("fonts", FPath::kFolder);
        if (folder.getPosixPath(path, sizeof(path)))
            service.activateFolder(path);
    }
    const bool japanese = isJapanese();
    const char* defaultName = japanese ? "Osaka" : "Lucida Grande";
    UFontDesc* first = nullptr;
    UFontDesc* nearest = nullptr;
    // The service's substitute is asked for once, and matters only if it is also among the listed
    // fonts with a usable name.
    const int32 nearestRef = service.nearestFont(defaultName);
    for (int32 ref : service.listFonts())
    {
        const std::string name = service.fontName(ref, japanese);
        if (name.empty() || name[0] == '.')
            continue;
        auto* font = new UFontDesc(ref, name.c_str());
        font->getMetrics();
        installed.add(font);
        // Remembers the first usable font in the service's order, which can differ from the first
        // one after sorting.
        if (!first)
            first = font;
        if (!defaultFont && strcasecmp(name.c_str(), defaultName) == 0)
            defaultFont = font;
        if (!nearest && ref == nearestRef)
            nearest = font;
    }
    // Stays null when no usable font was listed; addUsedFont then answers -1 for a null font.
    if (!defaultFont)
        defaultFont = nearest ? nearest : first;
    // Sorting comes last and changes the indexes, while the pointers picked above still refer to
    // the same fonts.
    installed.sort();
}

UFontDesc* UFontTable::getFont(int32 index) const
{
    return index >= 0 && index < installed.getCount() ? static_cast<UFontDesc*>(installed.at(index)) : nullptr;
}

UFontDesc* UFontTable::findFont(const char* name)
{
    if (!name)
        return nullptr;
    // A whole pass for the full name comes first, so that a shorter name sorted earlier cannot win
    // over an exact match.
    for (int32 i = 0; i < installed.getCount(); ++i)
        if (strcasecmp(getFont(i)->getName(), name) == 0)
            return getFont(i);
    // Here an installed name only has to occur in the one asked for, and the first in sorted order
    // wins. With "Lucida" and "Lucida Grande" installed, "Lucida Grande Bold" gets "Lucida".
    for (int32 i = 0; i < installed.getCount(); ++i)
        if (containsIgnoringCase(name, getFont(i)->getName()))
            return getFont(i);
    return nullptr;
}

int32 UFontTable::indexOfFont(const char* name) const
{
    if (!name || !*name)
        return -1;
    for (int32 i = 0; i < installed.getCount(); ++i)
        if (std::strcmp(getFont(i)->getName(), name) == 0)
            return i;
    return -1;
}

UFontDesc* UFontTable::getUsedFont(int32 index) const
{
    return index >= 0 && index < used.getCount() ? static_cast<UFontDesc*>(used.at(index)) : nullptr;
}

// Lets a caller check that an index it kept still stands for the same name; case matters, and an
// index out of range answers false.
bool UFontTable::isUsedFont(int32 index, const char* name) const
{
    const UFontDesc* font = getUsedFont(index);
    return font && name && std::strcmp(font->getName(), name) == 0;
}

int32 UFontTable::addUsedFont(UFontDesc* font, CmArray& list)
{
    UFontDesc* made = nullptr;
    if (!font)
    {
        if (!defaultFont)
            return -1;
        // The copy is held in made so that the reference taken here can be given back below,
        // whether the list took the font or already had one of that name.
        font = made = new UFontDesc(*defaultFont);
    }
    int32 index = list.indexOfEqual(font);
    if (index < 0)
    {
        list.add(font);
        index = list.getCount() - 1;
        // Reached only when the list grew; finding an existing entry changes nothing.
        changed(1);
    }
    if (made)
        made->release();
    return index;
}

int32 UFontTable::useFont(const UFont& font)
{
    // Index 0 is also what the first used font gets, so the result alone does not tell a nameless
    // font from that one.
    if (!*font.getName())
        return 0;
    const int32 found = indexOfFont(font.getName());
    // The installed description is preferred to the caller's font, so the entry carries the
    // reference valid on this system.
    if (found >= 0)
        return addUsedFont(getFont(found), used);
    // A font that is not installed still gets an entry, with font reference 0, so its name is
    // kept; fillFontList leaves such entries out.
    auto* stand = new UFontDesc(0, font.getName());
    const int32 index = addUsedFont(stand, used);
    stand->release();
    return index;
}

int32 UFontTable::useFont(const char* name)
{
    // Only the name of this temporary font is used; its size and style do not reach the used list.
    return useFont(UFont(0, name, 12, 0, 0, 1.0f));
}

bool UFontTable::clearUsedFonts()
{
    // Indexes handed out by useFont before this no longer refer to their fonts.
    used.removeAll();
    return true;
}

void UFontTable::fillFontList(UStringListValue* list, Filter* filter)
{
    if (!list)
        return;
    bool anyUsed = false;
    for (int32 i = 0; i < used.getCount(); ++i)
    {
        UFontDesc* font = getUsedFont(i);
        // Used fonts are looked up by exact name among the installed ones, so a name that is
        // missing on this system is not offered.
        if (indexOfFont(font->getName()) < 0 || (filter && !filter->accepts(*font)))
            continue;
        list->addString(font->getName());
        anyUsed = true;
    }
    if (anyUsed)
        list->addString("~-~");
    // Used fonts appear here a second time: with B used and A, B and C installed, the list reads
    // B, ~-~, A, B, C. A position in it is therefore not an index for getFont.
    for (int32 i = 0; i < installed.getCount(); ++i)
        if (!filter || filter->accepts(*getFont(i)))
            list->addString(getFont(i)->getName());
}

UFontDesc* UFontTable::findActionFont(const GAction* action)
{
    if (!action || std::strcmp(action->getCategory(), "Text Font") != 0)
        return nullptr;
    const FString name(action->getName());
    // Compares whole names, without the fallback to contained names that findFont has, so an
    // unknown command does not select a similar font.
    for (int32 i = 0; i < installed.getCount(); ++i)
        if (FString(getFont(i)->getName()) == name)
            return getFont(i);
    return nullptr;
}
