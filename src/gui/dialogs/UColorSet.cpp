/*
 * Keeps a set as two parallel vectors, packed colours and names, where one index describes one
 * entry, and a second such pair for the defaults. Setters change the vectors, raise a changed flag
 * in flags and call flushChanges, which turns whatever is pending into a single changed(1), or
 * leaves it pending while kSuspended is up. New entries from callers, resetToDefaults and both
 * readers come in through insert, where a skin may replace the colour; the default lists are
 * filled directly.
 */
#include "gui/dialogs/UColorSet.h"

#include <algorithm>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "frame/UTranslator.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UColorSet, CmObject, 1);

namespace {

// The skin colour key of an entry is built from the source texts, so that
// one skin serves every language.
const char* sourceText(const char* text)
{
    if (const char* original = UTranslator::instance()->findOriginal(text))
        return original;
    return text;
}

// A stored entry is at least its name's length field and its colour.
constexpr int64 kMinEntryBytes = 8;

// The bytes from the stream's position to its end; -1 when unknown.
int64 bytesLeft(FStream& stream)
{
    // The end is found by seeking there, so the position must be put back before the next read. An
    // end before the old position counts as unknown.
    const int64 position = stream.tell();
    if (position < 0)
        return -1;
    const int64 end = stream.seek(0, FStreamer::kSeekEnd);
    stream.seek(position, FStreamer::kSeekSet);
    return end < position ? -1 : end - position;
}

bool readEntries(FArchive& archive, std::vector<FString>& names, std::vector<uint32>& colors)
{
    FStream& stream = *archive.getStream();
    uint32 count = 0;
    if (!stream.readUInt32(count))
        return false;
    // A damaged count could ask for billions of rounds, so it is held against the bytes left: 80
    // bytes hold at most 80 / 8 = 10 entries, and a count of 11 is refused. With the length
    // unknown, the loop ends at the first failed read.
    const int64 left = bytesLeft(stream);
    if (left >= 0 && int64(count) > left / kMinEntryBytes)
        return false;
    for (uint32 i = 0; i < count; ++i)
    {
        FString name;
        uint32 packed = 0;
        if (!name.readArchive(archive) || !stream.readUInt32(packed))
            return false;
        names.push_back(name);
        colors.push_back(packed & 0xFFFFFF);
    }
    return true;
}

// Runs over the colours and indexes names alongside, so names must be at least as long.
// readEntries expects the same layout: the count, then name and colour in turn.
void writeEntries(FArchive& archive, const std::vector<FString>& names, const std::vector<uint32>& colors)
{
    FStream& stream = *archive.getStream();
    stream.writeUInt32(uint32(colors.size()));
    for (size_t i = 0; i < colors.size(); ++i)
    {
        names[i].writeArchive(archive);
        stream.writeUInt32(colors[i]);
    }
}

void storeEntries(FAttributes& attributes, const char* listName, const std::vector<FString>& names,
                  const std::vector<uint32>& colors)
{
    for (size_t i = 0; i < colors.size(); ++i)
    {
        auto* entry = new FAttributes;
        entry->setString("Name", names[i]);
        entry->setInt("Color", int64(colors[i]));
        attributes.appendSubAttributes(listName, entry);
    }
}

// Calls take(name, packed) for every entry of the list that has both.
template <typename Take>
void restoreEntries(FAttributes& attributes, const char* listName, Take take)
{
    // Entries missing either field are skipped, yet each one fetched is released here, after take
    // has had its name and colour.
    while (FAttributes* entry = attributes.nextSubAttributes(listName))
    {
        FString name;
        int64 packed = 0;
        if (entry->getString("Name", name) && entry->getInt("Color", packed))
            take(name, uint32(packed) & 0xFFFFFF);
        entry->release();
    }
}

}  // namespace

UColorSet::UColorSet(const char* name) : colorSetName(name ? name : "") {}

UColorSet::UColorSet(const UColorSet& other)
    : CmObject(),
      colors(other.colors),
      defaultColors(other.defaultColors),
      names(other.names),
      defaultNames(other.defaultNames),
      colorSetName(other.colorSetName),
      flags(other.flags)
{
}

UColorSet::~UColorSet() = default;

CmObject* UColorSet::clone() const
{
    return new UColorSet(*this);
}

// Entries already present keep their colours: the skin is asked only in insert, so a new set name
// affects later insertions alone.
void UColorSet::setName(const char* text)
{
    colorSetName = text ? text : "";
    flags |= kNameChanged;
    flushChanges();
}

const UColor& UColorSet::getColorAt(int32 index) const
{
    // One object serves every set, not just this one, so a returned reference changes with a call
    // on another set too. Copy the colour before asking for a second one.
    static UColor* shared = new UColor;
    if (index < 0 || index >= getCount())
        *shared = UColor(UColor::kWhite);
    else
        *shared = UColor(colors[size_t(index)]);
    return *shared;
}

void UColorSet::setColorAt(int32 index, const UColor& color)
{
    if (index < 0 || index >= getCount())
        return;
    colors[size_t(index)] = color.getRGB() & 0xFFFFFF;
    flags |= kEntryChanged;
    flushChanges();
}

const FString& UColorSet::getNameAt(int32 index) const
{
    static const FString* outOfRange = new FString("Index out of range!");
    if (index < 0 || index >= int32(names.size()))
        return *outOfRange;
    return names[size_t(index)];
}

void UColorSet::setNameAt(int32 index, const char* text)
{
    if (index >= 0 && index < int32(names.size()))
        names[size_t(index)] = text ? text : "";
    flags |= kEntryChanged;
    flushChanges();
}

int32 UColorSet::indexOf(const UColor& color) const
{
    for (int32 i = 0; i < getCount(); ++i)
        if (UColor(colors[size_t(i)]) == color)
            return i;
    return -1;
}

bool UColorSet::findName(const char* name, int32& index) const
{
    // There is no break, so later matches overwrite earlier ones: with the names A, B, A the
    // search for A gives 2. A null name is looked up as empty text.
    index = -1;
    for (int32 i = 0; i < int32(names.size()); ++i)
        if (names[size_t(i)].compare(name ? name : "", 0) == 0)
            index = i;
    return index >= 0;
}

const UColor& UColorSet::getColorByName(const char* name) const
{
    int32 index = -1;
    findName(name, index);
    return getColorAt(index);
}

void UColorSet::setColorByName(const char* name, const UColor& color)
{
    int32 index = -1;
    if (findName(name, index))
        setColorAt(index, color);
}

void UColorSet::insert(const char* name, const UColor& color, int32 index)
{
    const uint32 packed = color.getRGB() & 0xFFFFFF;
    int32 position = index;
    // An index equal to the count also appends: with 3 entries, -1 and 3 both put the new one at
    // position 3, while 1 moves the old entry 1 up to 2. position is taken before push_back, while
    // the count still equals the new index.
    if (index < 0 || index >= getCount())
    {
        position = getCount();
        colors.push_back(packed);
        names.emplace_back(name ? name : "");
    }
    else
    {
        colors.insert(colors.begin() + index, packed);
        if (index <= int32(names.size()))
            names.insert(names.begin() + index, FString(name ? name : ""));
    }
    // Built by appending: the names come from stored files and may be of
    // any length.
    FString key("ColorSet.");
    key.append(sourceText(colorSetName.text()));
    key.append(".");
    key.append(FString().format("%d", position).text());
    key.append(".");
    key.append(sourceText(name ? name : ""));
    UColor skinColor;
    // The entry must already be in the vectors, since setColorAt ignores positions outside them.
    // An untranslated entry Red at 3 in a set Tools asks for ColorSet.Tools.3.Red. Unless changes
    // are suspended, a hit is announced ahead of the insertion itself.
    if (UScheme* scheme = UScheme::getDefaultScheme(); scheme && scheme->findSkinColor(key.text(), skinColor))
        setColorAt(position, skinColor);
    flags |= kEntriesChanged;
    flushChanges();
}

void UColorSet::removeAt(int32 index)
{
    if (index >= 0 && index < int32(names.size()))
        names.erase(names.begin() + index);
    if (index >= 0 && index < getCount())
        colors.erase(colors.begin() + index);
    flags |= kEntriesChanged;
    flushChanges();
}

void UColorSet::removeAll()
{
    // The suspension is a single bit, not a count, so the earlier state is saved and handed back
    // at the end. Inside a caller's suspension the announcement thus stays pending. A set already
    // empty raises no flag.
    const bool wasSuspended = (flags & kSuspended) != 0;
    suspendChanges(true);
    while (!colors.empty())
    {
        if (!names.empty())
            names.erase(names.begin());
        colors.erase(colors.begin());
        flags |= kEntriesChanged;
    }
    suspendChanges(wasSuspended);
}

void UColorSet::adjustHLS(int32 channel, int32 delta)
{
    for (int32 i = 0; i < getCount(); ++i)
    {
        // Clamping loses what goes past the ends: lightness 250 raised by 20 becomes 255, and
        // lowering it by 20 afterwards gives 235, not 250. The hue is passed back as read, and a
        // channel other than 1 moves the saturation.
        UColor color(colors[size_t(i)]);
        int32 hue = 0;
        int32 lightness = 0;
        int32 saturation = 0;
        color.getHLS(hue, lightness, saturation);
        if (channel == 1)
            lightness = std::clamp(lightness + delta, 0, 255);
        else
            saturation = std::clamp(saturation + delta, 0, 255);
        color.setHLS(hue, lightness, saturation);
        setColorAt(i, color);
    }
}

void UColorSet::darken(int32 amount)
{
    adjustHLS(1, -amount);
}

void UColorSet::lighten(int32 amount)
{
    adjustHLS(1, amount);
}

void UColorSet::saturate(int32 amount)
{
    adjustHLS(2, amount);
}

void UColorSet::desaturate(int32 amount)
{
    adjustHLS(2, -amount);
}

void UColorSet::storeAsDefaults()
{
    defaultColors = colors;
    defaultNames = names;
}

void UColorSet::resetToDefaults()
{
    const bool wasSuspended = (flags & kSuspended) != 0;
    suspendChanges(true);
    // With equal counts the entries are overwritten in place, without the skin lookup of insert.
    // Otherwise the set is emptied and rebuilt: 3 entries and 3 defaults overwrite, 5 entries and
    // 3 defaults rebuild.
    if (getCount() == getDefaultCount() && int32(defaultNames.size()) == getDefaultCount())
    {
        for (int32 i = 0; i < getCount(); ++i)
        {
            setColorAt(i, UColor(defaultColors[size_t(i)]));
            setNameAt(i, defaultNames[size_t(i)].text());
        }
        flags &= uint16(~kEntriesChanged);
    }
    else
    {
        removeAll();
        // Copies: insert may not touch the lists it reads from, but a skin
        // override must not reach the defaults either.
        const std::vector<uint32> colorsToInsert = defaultColors;
        const std::vector<FString> namesToInsert = defaultNames;
        for (size_t i = 0; i < colorsToInsert.size() && i < namesToInsert.size(); ++i)
            insert(namesToInsert[i].text(), UColor(colorsToInsert[i]), -1);
        flags |= kEntriesChanged;
    }
    suspendChanges(wasSuspended);
}

void UColorSet::setFixedSize(bool state)
{
    flags = state ? uint16(flags | kFixedSize) : uint16(flags & ~kFixedSize);
}

void UColorSet::suspendChanges(bool state)
{
    // Calls do not nest: after two calls with true, the first false already lets the announcement
    // out. A false without a suspension does nothing.
    if (state)
    {
        flags |= kSuspended;
        return;
    }
    if (flags & kSuspended)
    {
        flags &= uint16(~kSuspended);
        flushChanges();
    }
}

void UColorSet::flushChanges()
{
    if (flags & kSuspended)
        return;
    if (!(flags & (kEntryChanged | kEntriesChanged | kNameChanged)))
        return;
    // Cleared before the call, so a dependent that changes the set while being told raises fresh
    // flags, and they get an announcement of their own.
    flags &= uint16(~(kEntryChanged | kEntriesChanged | kNameChanged));
    changed(1);
}

bool UColorSet::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    colorSetName.writeArchive(archive);
    writeEntries(archive, names, colors);
    writeEntries(archive, defaultNames, defaultColors);
    stream->writeBool(isFixedSize());
    return archive.getError() == FArchive::kNoError;
}

bool UColorSet::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    // Read whole before anything changes: a damaged record leaves the set
    // as it was.
    FString name;
    std::vector<FString> readNames;
    std::vector<uint32> readColors;
    std::vector<FString> readDefaultNames;
    std::vector<uint32> readDefaultColors;
    bool fixed = false;
    if (!name.readArchive(archive) || !readEntries(archive, readNames, readColors) ||
        !readEntries(archive, readDefaultNames, readDefaultColors) || !stream->readBool(fixed))
    {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    // The name comes first because insert builds the skin keys from it. The defaults below bypass
    // insert and so keep the stored colours, whatever the skin says.
    colorSetName = name;
    removeAll();
    for (size_t i = 0; i < readColors.size(); ++i)
        insert(readNames[i].text(), UColor(readColors[i]), -1);
    defaultNames = std::move(readDefaultNames);
    defaultColors = std::move(readDefaultColors);
    setFixedSize(fixed);
    return archive.getError() == FArchive::kNoError;
}

bool UColorSet::storeAttributes(FAttributes& attributes)
{
    attributes.setString("SetName", colorSetName);
    if (!colors.empty())
        storeEntries(attributes, "Set", names, colors);
    if (!defaultColors.empty())
        storeEntries(attributes, "DefSet", defaultNames, defaultColors);
    if (isFixedSize())
        attributes.setInt("FixedSize", 1);
    return true;
}

bool UColorSet::restoreAttributes(FAttributes& attributes)
{
    FString name;
    if (attributes.getString("SetName", name))
        colorSetName = name;
    // The lists are emptied first because storeAttributes leaves out empty ones: otherwise old
    // defaults would survive a restore that has no DefSet.
    removeAll();
    defaultColors.clear();
    defaultNames.clear();
    restoreEntries(attributes, "Set", [this](const FString& entryName, uint32 packed) {
        insert(entryName.text(), UColor(packed), -1);
    });
    restoreEntries(attributes, "DefSet", [this](const FString& entryName, uint32 packed) {
        defaultNames.push_back(entryName);
        defaultColors.push_back(packed);
    });
    setFixedSize(attributes.getInt64("FixedSize") > 0);
    return true;
}
