#include "gui/controls/UScale.h"

#include <algorithm>
#include <climits>

#include "core/FMessage.h"
#include "gui/controls/UZoomValue.h"
#include "gui/values/UIntValue.h"

// The scale's zoom value: an integer value whose edit-message flag the scale
// may switch.
namespace {

// The index of the first element above the key in a sorted array; the
// halving step chooses its half without a branch, so a look-up costs no
// mispredictions however the keys fall.
template <typename T>
int32 firstAbove(const std::vector<T>& sorted, T key)
{
    size_t length = sorted.size();
    if (length == 0)
        return 0;
    const T* base = sorted.data();
    while (length > 1) {
        const size_t half = length / 2;
        base = base[half] <= key ? base + half : base;
        length -= half;
    }
    return int32(base - sorted.data()) + (*base <= key ? 1 : 0);
}

}  // namespace

class UScaleZoomPosition : public UIntValue
{
    CM_CLASS(UScaleZoomPosition, UIntValue)

public:
    UScaleZoomPosition() : UIntValue(0, 10000) {}
    UScaleZoomPosition(const UScaleZoomPosition& other) = default;
    void setEditMessages(bool state) { setFlag(kEditMessages, state); }
};

CmObject* UScaleZoomPosition::clone() const
{
    return new UScaleZoomPosition(*this);
}

UScale::UScale(double initialZoom, double lo, double hi)
    : zoom(initialZoom), minZoom(lo), maxZoom(hi), zoomValue(new UScaleZoomPosition)
{
    setZoom(initialZoom);
    notifyEnabled = true;
}

UScale::UScale(const UScale& other)
    : CmObject(other), tabs(other.tabs), notifyEnabled(other.notifyEnabled), start(other.start),
      length(other.length), defaultSize(other.defaultSize), zoom(other.zoom), minZoom(other.minZoom),
      maxZoom(other.maxZoom), zoomValue(other.zoomValue), editListener(other.editListener)
{
    // The clone shares the zoom value and holds a reference of its own.
    zoomValue->addRef();
}

UScale::~UScale()
{
    zoomValue->release();
}

CmObject* UScale::clone() const
{
    return new UScale(*this);
}

bool UScale::isEqual(const CmObject* other) const
{
    if (other == this)
        return true;
    if (!other || !other->isKindOf("UScale"))
        return false;
    const auto* scale = static_cast<const UScale*>(other);
    if (scale->minZoom != minZoom || scale->maxZoom != maxZoom || scale->zoom != zoom ||
        scale->defaultSize != defaultSize || scale->countTabs() != countTabs())
        return false;
    for (int32 i = 0; i < countTabs(); ++i)
        if (scale->getTab(i).row != getTab(i).row || scale->getTab(i).size != getTab(i).size)
            return false;
    return true;
}

void UScale::announce()
{
    if (notifyEnabled)
        changed(1);
}

void UScale::setZoom(double wanted)
{
    zoom = std::min(std::max(wanted, minZoom), maxZoom);
    zoomValue->setNormalized(float(UZoomValue::fractionOf(zoom, minZoom, maxZoom)));
    announce();
}

UIntValue* UScale::getZoomValue()
{
    zoomValue->setController(this, 0, false);
    return zoomValue;
}

void UScale::setZoomRange(double lo, double hi)
{
    if (!(lo < hi) || (lo == minZoom && hi == maxZoom))
        return;
    minZoom = lo;
    maxZoom = hi;
    setZoom(zoom);
}

void UScale::update(CmObject* subject, int32)
{
    if (subject != zoomValue)
        return;
    const double n = double(zoomValue->getNormalized());
    const double z = UZoomValue::zoomAt(n, minZoom, maxZoom);
    if (z != zoom)
        setZoom(z);
}

int32 UScale::notify(FMessage* message)
{
    if (message && (message->is("BeginEdit") || message->is("EndEdit")) && editListener &&
        message->getObjectAttr("Value") == zoomValue)
    {
        message->setObjectAttr("Scale", this, 0);
        editListener->notify(message);
        return 1;
    }
    return CmObject::notify(message);
}

bool UScale::hasEditMessages() const
{
    return (zoomValue->getFlags() & UValue::kEditMessages) != 0;
}

void UScale::setEditMessages(bool state)
{
    static_cast<UScaleZoomPosition*>(zoomValue)->setEditMessages(state);
}

void UScale::setDefaultSize(int32 pixels)
{
    defaultSize = pixels;
    tabEndsValid = false;
    announce();
}

void UScale::setTab(int32 row, int32 size)
{
    const UTab probe{row, size};
    const int32 index = tabs.indexOfEqual(probe);
    if (index >= 0)
    {
        UTab* tab = &tabs.at(index);
        if (tab->size != size)
        {
            tab->size = size;
            tabEndsValid = false;
            announce();
        }
        return;
    }
    tabs.add(probe);
    for (int32 i = 0; i < tabs.getCount(); ++i)
        if (tabs.at(i).row > row)
            ++tabs.at(i).row;
    tabEndsValid = false;
    announce();
}

void UScale::removeTab(int32 row)
{
    const int32 index = tabs.indexOfEqual(UTab{row, 0});
    if (index >= 0)
        tabs.removeAt(index);
    for (int32 i = 0; i < tabs.getCount(); ++i)
        if (tabs.at(i).row > row)
            --tabs.at(i).row;
    tabEndsValid = false;
}

void UScale::removeAllTabs()
{
    tabs.removeAll();
    tabEndsValid = false;
    announce();
}

int32 UScale::getTabSize(int32 index) const
{
    return index >= 0 && index < tabs.getCount() ? tabs.at(index).size : 0;
}

bool UScale::getPosition(int32 row, int32& pixels) const
{
    int32 scratch = 0;
    return getPosition(row, pixels, scratch);
}

void UScale::rebuildTabEnds() const
{
    inverseSize = defaultSize > 0 ? 1.0 / double(defaultSize) : 0.0;
    const int32 count = tabs.getCount();
    tabEnds.resize(size_t(count));
    tabRows.resize(size_t(count));
    int64 edge = 0;
    int32 previous = 0;
    for (int32 i = 0; i < count; ++i) {
        const UTab& tab = tabs.at(i);
        const int32 gap = tab.row - previous - 1;
        if (gap > 0)
            edge += int64(gap) * defaultSize;
        edge += tab.size;
        tabEnds[size_t(i)] = edge;
        tabRows[size_t(i)] = tab.row;
        previous = tab.row;
    }
    // Up to the last tab the top of every row is kept when that costs at
    // most kDenseRows entries: a row's position is then one read.
    topOfRow.clear();
    if (count > 0 && tabRows.front() >= 1 && tabRows.back() <= kDenseRows) {
        topOfRow.resize(size_t(tabRows.back()) + 1);
        int64 top = 0;
        int32 next = 0;
        for (int32 row = 1; row <= tabRows.back(); ++row) {
            int32 size = defaultSize;
            if (next < count && tabRows[size_t(next)] == row)
                size = tabs.at(next++).size;
            topOfRow[size_t(row - 1)] = top;
            top += size;
        }
        topOfRow[size_t(tabRows.back())] = top;
    }
    tabEndsValid = true;
}

bool UScale::getPosition(int32 row, int32& pixels, int32&) const
{
    // The sum of the rows before it: the tabs up to the row through their
    // running ends, the uniform rows behind the last of them.
    int64 sum = 0;
    if (row > 0) {
        buildTabEnds();
        if (size_t(row) < topOfRow.size()) {
            pixels = int32(std::clamp<int64>(topOfRow[size_t(row)], INT32_MIN, INT32_MAX));
            return true;
        }
        // The number of tabs numbered at most `row`.
        const int32 lo = firstAbove(tabRows, row);
        const int32 previous = lo > 0 ? tabRows[size_t(lo - 1)] : 0;
        sum = (lo > 0 ? tabEnds[size_t(lo - 1)] : 0) + int64(row - previous) * defaultSize;
    }
    pixels = int32(std::clamp<int64>(sum, INT32_MIN, INT32_MAX));
    return true;
}

bool UScale::getRowAt(int32 pixel, int32& row) const
{
    // Rows of size 0 hold no pixel: the uniform part then adds no rows
    // instead of dividing by nothing.
    const auto uniformRows = [this](int64 span) -> int32 {
        if (defaultSize <= 0)
            return 0;
        if (span < 0)
            return int32(span / defaultSize);
        // A multiplication by the cached reciprocal, corrected to the exact
        // quotient: a division would cost more than the whole search.
        int64 rows = int64(double(span) * inverseSize);
        while (rows > 0 && rows * defaultSize > span)
            --rows;
        while ((rows + 1) * defaultSize <= span)
            ++rows;
        return int32(rows);
    };
    buildTabEnds();
    // The first tab whose end lies beyond the pixel.
    const auto count = int32(tabEnds.size());
    const int32 index = firstAbove(tabEnds, int64(pixel));
    const int32 previous = index > 0 ? tabRows[size_t(index - 1)] : 0;
    const int64 edge = index > 0 ? tabEnds[size_t(index - 1)] : 0;
    if (index == count) {
        row = previous + uniformRows(int64(pixel) - edge);
        return false;
    }
    const int32 gap = tabRows[size_t(index)] - previous - 1;
    if (gap > 0 && int64(pixel) < edge + int64(gap) * defaultSize)
        row = previous + uniformRows(int64(pixel) - edge);
    else
        row = tabRows[size_t(index)] - 1;
    return true;
}

int32 UScale::fromZoomed(int32 value) const
{
    return fromZoomed(double(value));
}

int32 UScale::fromZoomed(double value) const
{
    if (zoom == 0.0)
        return UValue::truncToInt(value);
    return UValue::truncToInt(value / zoom);
}

int32 UScale::toZoomed(int32 value) const
{
    return toZoomed(double(value));
}

int32 UScale::toZoomed(double value) const
{
    return UValue::truncToInt(value * zoom);
}
