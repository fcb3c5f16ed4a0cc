/*
 * Keeps an ordered set of columns in which each column has both a position and a number. The
 * position is its place in the container; the number is stored in the column and stays with it
 * when moveColumn changes the order. Visible indexes, extents and hit tests are not stored but
 * counted afresh by walking the container. Visibility changes pass through applyVisibility and
 * then announce, which tells the dependents what changed. Reading from a stream or from attributes
 * first empties the list and then accepts nothing but columns, up to a fixed limit.
 */
#include "gui/layout/UColumnList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "archive/FArchive.h"
#include "archive/FAttrList.h"
#include "archive/FAttributes.h"
#include "archive/FXmlObject.h"
#include "containers/CmBitSet.h"
#include "frame/UTranslator.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UColumn, CmObject, 1);
CM_REGISTER_CLASS(UColumnList, CmObject, 1);

namespace {

// The class an element of an attribute list stands for, known without
// building it: an archived stand-in names its class, a real object is one.
const char* columnListElementClass(CmObject* element)
{
    if (element->isKindOf("FXmlInstance"))
        return static_cast<FXmlInstance*>(element)->getObjectClassName().text();
    // A reference without an instance yields null, which restoreAttributes skips.
    if (element->isKindOf("FXmlReference")) {
        FXmlInstance* instance = static_cast<FXmlReference*>(element)->getInstance();
        return instance ? instance->getObjectClassName().text() : nullptr;
    }
    return element->getClassName();
}

// While a column list reads its columns the archive creates nothing but
// columns (and what its own filter allows); the filter it had comes back
// afterwards.
class ColumnOnlyFilter
{
public:
    explicit ColumnOnlyFilter(FArchive& archive) : archive(archive), previous(archive.getClassFilter())
    {
        // The new filter carries its own copy of the outer one, which may still refuse a column;
        // an empty outer filter refuses nothing.
        FArchive::ClassFilter outer = previous;
        archive.setClassFilter([outer](const char* className) {
            return className && std::strcmp(className, "UColumn") == 0 && (!outer || outer(className));
        });
    }
    // Runs on every way out of the reading scope, so the narrow filter cannot outlast it.
    ~ColumnOnlyFilter() { archive.setClassFilter(std::move(previous)); }
    // A copy would put the old filter back a second time.
    ColumnOnlyFilter(const ColumnOnlyFilter&) = delete;
    ColumnOnlyFilter& operator=(const ColumnOnlyFilter&) = delete;

private:
    FArchive& archive;
    FArchive::ClassFilter previous;
};

}  // namespace

// ---- UColumn ---------------------------------------------------------------------------------------

UColumn::UColumn(int32 columnWidth, const char* columnName, int32 smallest, bool translate)
    : width(columnWidth), minWidth(smallest == -1 ? columnWidth : smallest), name(columnName ? columnName : ""),
      flags(kMovable | kVisible | (translate ? 0 : kUntranslated))
{
    // Comes last, as the title depends on the name and the flags set above.
    applyTitleRule();
}

CmObject* UColumn::clone() const
{
    return new UColumn(*this);
}

void UColumn::applyTitleRule()
{
    // The title is always derived from the name and is not archived, so this must run again
    // whenever the name or kUntranslated changes.
    if (is(kUntranslated) || name.isEmpty()) {
        title = name;
        return;
    }
    const UTranslator* translator = UTranslator::instance();
    const char* translated = translator ? translator->lookup(name.text()) : nullptr;
    // A missing or empty translation falls back to the name, so a named column never ends up with
    // a blank title.
    title = translated && *translated ? translated : name.text();
}

bool UColumn::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    const int32 version = archive.getVersion();
    // The order of the fields must match writeArchive: width, smallest width, name, number, flags.
    stream->readInt32(width);
    stream->readInt32(minWidth);
    name.readArchive(archive);
    stream->readInt32(number);
    if (version != 0) {
        stream->readUInt32(flags);
    } else {
        // Version 0 holds a 16-bit movable mark in place of the flag word; the other flags keep
        // the values they had before reading.
        int16 movable = 0;
        if (stream->readInt16(movable))
            flags = movable ? (flags | kMovable) : (flags & ~kMovable);
    }
    // Stored widths can be any number, so they are limited before use.
    keepWidthsInRange();
    applyTitleRule();
    return archive.getError() == FArchive::kNoError;
}

bool UColumn::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    stream->writeInt32(width);
    stream->writeInt32(minWidth);
    name.writeArchive(archive);
    stream->writeInt32(number);
    stream->writeUInt32(flags);
    return archive.getError() == FArchive::kNoError;
}

bool UColumn::storeAttributes(FAttributes& attributes)
{
    attributes.setInt("Width", width);
    attributes.setInt("MinWidth", minWidth);
    attributes.setInt("Number", number);
    // Widened to 64 bits, so that a flag word with its top bit set is not stored as a negative
    // number.
    attributes.setInt("Flags", int64(flags));
    attributes.setString("Name", name);
    return true;
}

bool UColumn::restoreAttributes(FAttributes& attributes)
{
    // Missing widths get fixed defaults, whereas a missing number, flag word or name leaves the
    // present one in place.
    if (!attributes.getInt("Width", width))
        width = 100;
    if (!attributes.getInt("MinWidth", minWidth))
        minWidth = 50;
    attributes.getInt("Number", number);
    attributes.getInt("Flags", flags);
    attributes.getString("Name", name);
    keepWidthsInRange();
    applyTitleRule();
    return true;
}

void UColumn::keepWidthsInRange()
{
    constexpr int32 kWidest = 32767;
    // 40000 becomes 32767 and -5 becomes 0. The two widths are limited separately, so the width
    // may still lie below the smallest width.
    width = std::clamp(width, int32(0), kWidest);
    minWidth = std::clamp(minWidth, int32(0), kWidest);
}

// ---- UColumnList -----------------------------------------------------------------------------------

UColumnList::UColumnList(uint16 listFlags) : flags(listFlags)
{
    // The container owns its columns: taking one out releases it, and pointers to it must not be
    // used afterwards.
    columns.setOwnership(CmContainer::kOwned);
}

UColumnList::UColumnList(const UColumnList& other)
    : CmObject(other), flags(other.flags), sortingColumn(other.sortingColumn)
{
    columns.setOwnership(CmContainer::kOwned);
    // Each column is cloned, so that the two lists can change and release their columns
    // independently.
    for (int32 i = 0; i < other.getCount(); ++i)
        columns.append(other.getColumn(i)->clone());
}

UColumnList& UColumnList::operator=(const UColumnList& other)
{
    // Without this check, assigning a list to itself would empty it before the copying starts.
    if (&other == this)
        return *this;
    removeAll();
    for (int32 i = 0; i < other.getCount(); ++i)
        columns.append(other.getColumn(i)->clone());
    flags = other.flags;
    sortingColumn = other.sortingColumn;
    widthProvider = other.widthProvider;
    return *this;
}

UColumnList::~UColumnList() = default;

CmObject* UColumnList::clone() const
{
    return new UColumnList(*this);
}

void UColumnList::announce(uint16 stateBits)
{
    // The bits are raised only while the dependents are being told, for them to read during the
    // call. All three are cleared afterwards, including a kSortingChanged that applyVisibility
    // raised earlier.
    flags = uint16(flags | stateBits);
    changed(1);
    flags = uint16(flags & ~(kSortingChanged | kDirectionToggled | kVisibilityChanged));
}

UColumn* UColumnList::makeColumn(int32 width, const char* name, int32 minWidth, uint32 disable) const
{
    // A negative width asks for one measured from the name: a text 60 pixels wide gives 71.
    // Without a name there is nothing to measure, and without a scheme the width becomes 0 and is
    // refused below.
    if (width < 0) {
        if (!name || !*name)
            return nullptr;
        UScheme* scheme = UScheme::getScheme();
        width = scheme ? UFont::getStringWidth(scheme->getFont(UScheme::kColumnFont), name) + 11 : 0;
    }
    if (width <= 0)
        return nullptr;
    // A list option the column's disable word does not switch off.
    const auto grants = [&](uint16 listBit) { return (flags & listBit) != 0 && (disable & listBit) == 0; };
    // A minWidth of -1 makes the final width, measured or given, the smallest width as well.
    auto* column = new UColumn(width, name, minWidth, grants(kTranslate));
    // New columns start out movable, so the flag has to be cleared here as well as set.
    column->flags = grants(kMove) ? (column->flags | UColumn::kMovable) : (column->flags & ~UColumn::kMovable);
    if (grants(kSort))
        column->flags |= UColumn::kSortable;
    if (grants(kHideable))
        column->flags |= UColumn::kHideable;
    // Unlike the other options this one depends on the disable word alone, not on the list's
    // flags.
    if (disable & kSize)
        column->flags |= UColumn::kFixedWidth;
    return column;
}

UColumn* UColumnList::addColumn(int32 width, const char* name, int32 minWidth, uint32 disable)
{
    UColumn* column = makeColumn(width, name, minWidth, disable);
    if (!column)
        return nullptr;
    // Numbers start at 0, so the count before appending is the next one: the fourth column gets 3.
    column->number = getCount();
    columns.append(column);
    return column;
}

UColumn* UColumnList::insertColumn(int32 position, int32 width, const char* name, int32 minWidth, uint32 disable)
{
    // Positions outside the list are not refused; they mean the front or the end.
    if (position <= 0)
        return insertFirstColumn(width, name, minWidth, disable);
    if (position >= getCount())
        return addColumn(width, name, minWidth, disable);
    // Built before any number changes, so that a refused width leaves the list as it was.
    UColumn* column = makeColumn(width, name, minWidth, disable);
    if (!column)
        return nullptr;
    // The new column takes the number of the column it displaces, whose
    // number and those of the columns behind it go up by one.
    column->number = getColumn(position)->number;
    // With the numbers 0, 1, 2 and position 1, the new column gets 1 and the two behind it become
    // 2 and 3.
    for (int32 i = position; i < getCount(); ++i)
        ++getColumn(i)->number;
    columns.insertAt(position, column);
    return column;
}

UColumn* UColumnList::insertFirstColumn(int32 width, const char* name, int32 minWidth, uint32 disable)
{
    UColumn* column = makeColumn(width, name, minWidth, disable);
    if (!column)
        return nullptr;
    // Every number goes up by one to free 0 for the new column.
    for (int32 i = 0; i < getCount(); ++i)
        ++getColumn(i)->number;
    column->number = 0;
    columns.prepend(column);
    return column;
}

void UColumnList::removeAll()
{
    columns.removeAll();
}

bool UColumnList::removeColumn(UColumn* column)
{
    // The remaining columns keep their numbers; removeVisibleColumn is the one that closes the
    // gap.
    return column && columns.remove(column);
}

bool UColumnList::removeVisibleColumn(int32 n)
{
    if (n < 0 || n >= getCount())
        return false;
    // Here n counts visible columns only, so it can be below the total count and still find
    // nothing.
    UColumn* column = getVisibleColumn(n);
    if (!column)
        return false;
    // Saved first, because removing the column from the container releases it.
    const int32 removed = column->number;
    columns.remove(column);
    // Closes the gap by number, wherever the columns stand: taking 1 out of 0, 1, 2, 3 turns 2 and
    // 3 into 1 and 2.
    for (int32 i = 0; i < getCount(); ++i)
        if (getColumn(i)->number > removed)
            --getColumn(i)->number;
    return true;
}

UColumn* UColumnList::findColumn(int32 number) const
{
    for (int32 i = 0; i < getCount(); ++i)
        if (getColumn(i)->number == number)
            return getColumn(i);
    return nullptr;
}

UColumn* UColumnList::findColumnByName(const char* text) const
{
    // Compares the untranslated name, not the title on display, so the result does not depend on
    // the language.
    for (int32 i = 0; i < getCount(); ++i)
        if (getColumn(i)->name.compare(text) == 0)
            return getColumn(i);
    return nullptr;
}

int32 UColumnList::countVisible() const
{
    int32 count = 0;
    for (int32 i = 0; i < getCount(); ++i)
        count += getColumn(i)->is(UColumn::kVisible) ? 1 : 0;
    return count;
}

int32 UColumnList::getVisibleWidth() const
{
    int32 sum = 0;
    for (int32 i = 0; i < getCount(); ++i)
        if (getColumn(i)->is(UColumn::kVisible))
            sum += getColumn(i)->width;
    return sum;
}

UColumn* UColumnList::getVisibleColumn(int32 n) const
{
    // Only visible columns count n down, since the flag is tested first. A negative n never enters
    // the loop and gives null.
    for (int32 i = 0; i < getCount() && n >= 0; ++i)
        if (getColumn(i)->is(UColumn::kVisible) && n-- == 0)
            return getColumn(i);
    return nullptr;
}

int32 UColumnList::getVisibleColumnNumber(int32 n) const
{
    const UColumn* column = getVisibleColumn(n);
    return column ? column->number : -1;
}

int32 UColumnList::getVisibleIndex(int32 number) const
{
    int32 index = 0;
    for (int32 i = 0; i < getCount(); ++i) {
        const UColumn* column = getColumn(i);
        // A hidden column has no visible index, so it answers -1 just like an unknown number.
        if (column->number == number)
            return column->is(UColumn::kVisible) ? index : -1;
        index += column->is(UColumn::kVisible) ? 1 : 0;
    }
    return -1;
}

bool UColumnList::getExtentAt(int32 position, int32& left, int32& right) const
{
    if (position < 0 || position >= getCount())
        return false;
    int32 x = 0;
    // Hidden columns in front take no room: with widths 50, 30 (hidden) and 40, position 2 spans
    // 50 to 90. A hidden column asked for itself still gets the extent it would have if shown.
    for (int32 i = 0; i < position; ++i)
        if (getColumn(i)->is(UColumn::kVisible))
            x += getColumn(i)->width;
    left = x;
    right = x + getColumn(position)->width;
    return true;
}

bool UColumnList::getColumnExtent(int32 number, int32& left, int32& right) const
{
    for (int32 i = 0; i < getCount(); ++i)
        if (getColumn(i)->number == number)
            return getExtentAt(i, left, right);
    return false;
}

int32 UColumnList::getVisibleIndexAt(int32 x) const
{
    int32 right = 0;
    int32 index = 0;
    for (int32 i = 0; i < getCount(); ++i) {
        const UColumn* column = getColumn(i);
        if (!column->is(UColumn::kVisible))
            continue;
        right += column->width;
        // A right edge belongs to the next column: with widths 50 and 40, x at 49 gives 0, 50
        // gives 1 and 90 gives -1. A negative x gives the first visible column.
        if (right > x)
            return index;
        ++index;
    }
    return -1;
}

int32 UColumnList::getColumnNumberAt(int32 x) const
{
    const int32 index = getVisibleIndexAt(x);
    return index < 0 ? -1 : getVisibleColumnNumber(index);
}

bool UColumnList::applyVisibility(UColumn* column, bool show)
{
    // A column that is not hideable cannot be hidden; the request turns into one to show it.
    if (!column->is(UColumn::kHideable))
        show = true;
    if (show == column->is(UColumn::kVisible))
        return false;
    if (show) {
        column->flags |= UColumn::kVisible;
    } else {
        column->flags &= ~UColumn::kVisible;
        // The list must not stay sorted by a column nobody sees, so sorting goes back to column 0.
        // The bit stays raised until the caller announces the change.
        if (column->number == sortingColumn) {
            sortingColumn = 0;
            flags = uint16(flags | kSortingChanged);
        }
    }
    return true;
}

bool UColumnList::showColumn(int32 number, bool show)
{
    UColumn* column = findColumn(number);
    // False also means that the column already was as asked; the dependents then hear nothing.
    if (!column || !applyVisibility(column, show))
        return false;
    announce(kVisibilityChanged);
    return true;
}

bool UColumnList::setVisibleColumns(const CmBitSet& set)
{
    bool anything = false;
    for (int32 i = 0; i < getCount(); ++i) {
        UColumn* column = getColumn(i);
        // The set is indexed by column number, not position, and its bits count for hideable
        // columns only.
        const bool wanted = column->is(UColumn::kHideable) ? set.test(column->number) : column->is(UColumn::kVisible);
        // The call stands to the left of the || so that it runs for every column, even after a
        // change was found.
        anything = applyVisibility(column, wanted) || anything;
    }
    // One message covers all the columns changed in the loop.
    if (anything)
        announce(kVisibilityChanged);
    else
        flags = uint16(flags & ~kSortingChanged);
    return true;
}

bool UColumnList::getVisibleColumns(CmBitSet& set) const
{
    // An empty list answers false and leaves the caller's set untouched.
    if (getCount() == 0)
        return false;
    set.setSize(getCount());
    set.clearAll();
    for (int32 i = 0; i < getCount(); ++i) {
        const UColumn* column = getColumn(i);
        // The set has one bit per column, so a number outside 0 to count - 1 has no place in it
        // and is left out.
        if (column->is(UColumn::kVisible) && column->number >= 0 && column->number < getCount())
            set.set(column->number);
    }
    return true;
}

bool UColumnList::setColumnWidth(int32 number, int32 width)
{
    UColumn* column = findColumn(number);
    // A width below the smallest one is refused, not raised to it: with a smallest width of 50,
    // asking for 40 changes nothing.
    if (!column || width < column->minWidth)
        return false;
    column->width = width;
    changed(1);
    return true;
}

bool UColumnList::setMinWidth(int32 number, int32 minWidth)
{
    UColumn* column = findColumn(number);
    if (!column)
        return false;
    column->minWidth = minWidth;
    // The width only ever grows here, and the dependents are told only when it did.
    if (column->width < minWidth) {
        column->width = minWidth;
        changed(1);
    }
    return true;
}

bool UColumnList::moveColumn(int32 from, int32 to)
{
    if (from == to || getCount() < 2 || from < 0 || from >= getCount() || to < 0 || to >= getCount())
        return false;
    const int32 low = from < to ? from : to;
    const int32 high = from < to ? to : from;
    // All columns between the two places shift by one, so each must be movable, not just the one
    // being moved: from 1 to 3 checks 1, 2 and 3.
    for (int32 i = low; i <= high; ++i)
        if (!getColumn(i)->is(UColumn::kMovable))
            return false;
    // Taken out and put back without being released in between.
    UColumn* column = getColumn(from);
    columns.setOwnership(CmContainer::kNotOwned);
    columns.removeAt(from);
    // The target is the place after the column was taken out: moving 0 to 2 in A, B, C gives B, C,
    // A. The numbers are not touched, so lookups by number and the sorting column still hold.
    columns.insertAt(to, column);
    columns.setOwnership(CmContainer::kOwned);
    changed(1);
    return true;
}

bool UColumnList::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    const int32 version = archive.getVersion();
    // Emptied before anything is read, so a failed read does not bring the former columns back.
    removeAll();
    int16 mode = 0;
    int32 count = 0;
    // Read only to move the stream on to the count.
    stream->readInt16(mode);
    stream->readInt32(count);
    // Checked before the loop, so that a damaged count cannot drive it.
    if (count < 0 || count > kMaxColumns) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    {
        const ColumnOnlyFilter onlyColumns(archive);
        for (int32 i = 0; i < count && archive.getError() == FArchive::kNoError; ++i) {
            // Entries of other classes are skipped by their length, unbuilt.
            CmObject* column = archive.readObject("UColumn");
            if (column)
                columns.append(column);
        }
    }
    // After an error the stream's place is unreliable, so the flags and the sorting column keep
    // their old values.
    if (archive.getError() != FArchive::kNoError)
        return false;
    if (version != 0) {
        int16 stored = 0;
        if (stream->readInt16(stored))
            flags = uint16(stored);
        stream->readInt16(sortingColumn);
    } else {
        // Version 0 stored the flags in 32 bits, of which the lower 16 are taken, and no sorting
        // column, so the present one stays.
        int32 stored = 0;
        if (stream->readInt32(stored))
            flags = uint16(stored & 0xFFFF);
    }
    // Set whatever was stored, so columns added after reading are translated unless their disable
    // word says otherwise.
    flags = uint16(flags | kTranslate);
    return archive.getError() == FArchive::kNoError;
}

bool UColumnList::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    // The columns go first, then the flags and the sorting column, as readArchive expects them.
    if (!stream || !columns.writeArchive(archive))
        return false;
    stream->writeInt16(int16(flags));
    stream->writeInt16(sortingColumn);
    return archive.getError() == FArchive::kNoError;
}

bool UColumnList::storeAttributes(FAttributes& attributes)
{
    for (int32 i = 0; i < getCount(); ++i) {
        UColumn* column = getColumn(i);
        // This reference is meant for the attribute list and is given back when the list refuses
        // the column.
        column->addRef();
        if (!attributes.appendObject("Columns", column, true))
            column->release();
    }
    // Stored as a signed number: 0x8001 is written as -32767, and the mask in restoreAttributes
    // turns it back into 0x8001.
    attributes.setInt("Flags", int64(int16(flags)));
    attributes.setInt("SortingCol", sortingColumn);
    return true;
}

bool UColumnList::restoreAttributes(FAttributes& attributes)
{
    removeAll();
    // The list itself, its elements not built yet.
    if (CmObject* entry = attributes.getObject("Columns", "FObjectList")) {
        const auto* list = static_cast<FObjectList*>(entry);
        // The limit applies to the columns accepted, not to the entries looked at.
        for (int32 i = 0; i < list->count() && getCount() < kMaxColumns; ++i) {
            CmObject* element = list->at(i);
            // The class is checked by name first, so that entries of other classes are passed over
            // without being built.
            const char* className = element ? columnListElementClass(element) : nullptr;
            if (!className || std::strcmp(className, "UColumn") != 0)
                continue;
            CmObject* column = element->isKindOf("FXmlObject") ? static_cast<FXmlObject*>(element)->getObject() : element;
            // The name was only a claim; the object actually obtained is checked as well before it
            // joins the list.
            if (!column || !column->isA("UColumn"))
                continue;
            // The column list releases its columns itself, so it needs a reference apart from the
            // one the element holds.
            column->addRef();
            columns.append(column);
        }
        // Released only after the loop, because the elements are reached through it.
        entry->release();
    }
    int64 stored = 0;
    // Missing entries reset the flags and the sorting column to 0 instead of keeping the old ones.
    flags = attributes.getInt("Flags", stored) ? uint16(stored & 0xFFFF) : uint16(0);
    sortingColumn = attributes.getInt("SortingCol", stored) ? int16(stored & 0xFFFF) : int16(0);
    return true;
}
