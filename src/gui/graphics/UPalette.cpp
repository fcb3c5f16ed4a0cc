/*
 * Manages a table of colours with a parallel table of use counts. Both arrays exist together or
 * the size stays 0, which lets the loops and range checks go without null tests. Lookups by colour
 * go through findColor, and counting goes through addUse and removeUse. The changed flag is raised
 * when a colour is replaced or its last use ends.
 */
#include "gui/graphics/UPalette.h"

#include <algorithm>
#include <cstring>
#include <new>

bool UAbstractPalette::isA(const char* name) const
{
    return name && std::strcmp(name, "UAbstractPalette") == 0;
}

// ---- UPalette -----------------------------------------------------------------------

// Entry 1 starts black (with at least two entries), every other entry free.
// A negative size counts as 0; a size whose arrays cannot be had leaves an
// empty palette.
UPalette::UPalette(int32 entries)
{
    if (entries > 0) {
        colors = new (std::nothrow) uint32[static_cast<size_t>(entries)];
        useCounts = new (std::nothrow) int32[static_cast<size_t>(entries)];
        if (colors && useCounts) {
            size = entries;
            std::fill(colors, colors + size, kFree);
            std::fill(useCounts, useCounts + size, 0);
            if (size >= 2)
                colors[1] = 0;
        } else {
            // One of the two allocations may have succeeded; deleting the null one does nothing.
            delete[] colors;
            delete[] useCounts;
            colors = nullptr;
            useCounts = nullptr;
        }
    }
    realize();
}

// Copies the handle and the changed flag as they are and does not call realize. If memory runs
// out, the copy is an empty palette.
UPalette::UPalette(const UPalette& other) : UAbstractPalette(other), changed(other.changed), handle(other.handle)
{
    if (other.size > 0) {
        colors = new (std::nothrow) uint32[static_cast<size_t>(other.size)];
        useCounts = new (std::nothrow) int32[static_cast<size_t>(other.size)];
        if (colors && useCounts) {
            size = other.size;
            std::copy(other.colors, other.colors + size, colors);
            std::copy(other.useCounts, other.useCounts + size, useCounts);
        } else {
            delete[] colors;
            delete[] useCounts;
            colors = nullptr;
            useCounts = nullptr;
        }
    }
}

UPalette::~UPalette()
{
    delete[] colors;
    delete[] useCounts;
}

CmObject* UPalette::clone() const
{
    return new UPalette(*this);
}

uint32 UPalette::getHandle()
{
    realize();
    return handle;
}

int32 UPalette::getUsedCount() const
{
    // Counts entries that are in use, not the uses: counts of 3, 0 and 1 give 2.
    return static_cast<int32>(std::count_if(useCounts, useCounts + size, [](int32 uses) { return uses != 0; }));
}

uint32 UPalette::getColor(int32 index) const
{
    // An index out of range answers 0, the same value as a black entry, so the result alone does
    // not tell them apart.
    return inRange(index) ? colors[index] : 0;
}

bool UPalette::getColorInto(int32, UColor&) const
{
    return true;
}

int32 UPalette::findColor(uint32 color) const
{
    // With duplicates the lowest index wins. Searching for kFree finds the first free entry.
    for (int32 i = 0; i < size; ++i)
        if (colors[i] == color)
            return i;
    return -1;
}

// An absent colour answers 0 (not -1) and allocates nothing.
int32 UPalette::useColor(uint32 color)
{
    const int32 index = findColor(color);
    if (index < 0)
        return 0;
    addUse(index);
    return index;
}

int32 UPalette::releaseColor(uint32 color)
{
    // An absent colour arrives in removeUse as index -1 and is turned away by the range check
    // there.
    return removeUse(findColor(color));
}

void UPalette::setColor(uint32 color, int32 index)
{
    // The use is counted even when the entry already had this colour, so each call needs its own
    // release.
    setColorAt(color, index);
    addUse(index);
}

void UPalette::setColorAndUse(uint32 color, int32 index, int32 useCount)
{
    // Tested here because the count is written directly below; setColorAt checks only for itself.
    if (!inRange(index))
        return;
    setColorAt(color, index);
    useCounts[index] = useCount;
}

int32 UPalette::getUseCount(int32 index) const
{
    return inRange(index) ? useCounts[index] : 0;
}

int32 UPalette::addUse(int32 index)
{
    if (!inRange(index))
        return 0;
    return ++useCounts[index];
}

int32 UPalette::removeUse(int32 index)
{
    // A count of 0 stays 0. A result of 0 can therefore mean that the last use ended or that there
    // was none to end.
    if (!inRange(index) || useCounts[index] <= 0)
        return 0;
    const int32 remaining = --useCounts[index];
    // The colour stays in its entry after the last use, so findColor can still find it and
    // useColor can take it up again.
    if (remaining == 0)
        changed = true;
    return remaining;
}

void UPalette::setColorAt(uint32 color, int32 index)
{
    // Writing the colour already there does not raise the flag.
    if (inRange(index) && colors[index] != color) {
        colors[index] = color;
        changed = true;
    }
}

void UPalette::setUseCount(int32 index, int32 useCount)
{
    // Sets the count as given, without a lower bound, and leaves the changed flag alone even when
    // the count becomes 0, unlike removeUse.
    if (inRange(index))
        useCounts[index] = useCount;
}

// ---- URgbPalette --------------------------------------------------------------------

CmObject* URgbPalette::clone() const
{
    return new URgbPalette(*this);
}

uint32 URgbPalette::getHandle()
{
    // Realizes before reading the handle, the same order as in the base class.
    realize();
    return handle;
}

bool URgbPalette::getColorInto(int32, UColor&) const
{
    return true;
}
