#include "gui/graphics/ATSUITextLayout.h"

#include <cstdlib>
#include <cstring>

#include "containers/CmLinkedList.h"
#include "platform/draw/TextEngine.h"

namespace {

// The process-wide cache; owns its records. Made on first use and destroyed
// at exit, before the text engine goes.
CmLinkedList* layoutCache = nullptr;

void destroyLayoutCacheAtExit()
{
    ATSUITextLayout::destroyCache();
}

CmLinkedList& cache()
{
    if (!layoutCache)
    {
        // The engine first, so that its end comes after the cache's.
        tw::platform::textEngine();
        layoutCache = new CmLinkedList;
        layoutCache->setOwnership(CmContainer::kOwned);
        std::atexit(destroyLayoutCacheAtExit);
    }
    return *layoutCache;
}

std::unique_ptr<tw::platform::TextLayout> makeLayout(const UFont& font)
{
    tw::platform::TextStyle style;
    style.font = font.getFontRef();
    style.size = double(font.getSize());
    style.bold = (font.getStyle() & UFont::kBold) != 0;
    style.italic = (font.getStyle() & UFont::kItalic) != 0;
    style.underline = (font.getStyle() & UFont::kUnderline) != 0;
    style.condensed = (font.getStyle() & UFont::kCondensed) != 0;
    style.extended = (font.getStyle() & UFont::kExtended) != 0;
    URGBColor rgb;
    font.getColor().getRGBColor(rgb);
    style.red = rgb.red;
    style.green = rgb.green;
    style.blue = rgb.blue;
    return tw::platform::textEngine().createLayout(style);
}

}  // namespace

ATSUITextLayout::ATSUITextLayout(const UFont& forFont) : font(forFont), layout(makeLayout(forFont)) {}

// A layout of its own: the original keeps and releases its engine layout.
ATSUITextLayout::ATSUITextLayout(const ATSUITextLayout& other)
    : CmObject(other), font(other.font), layout(makeLayout(other.font))
{
}

ATSUITextLayout::~ATSUITextLayout() = default;

CmObject* ATSUITextLayout::clone() const
{
    return new ATSUITextLayout(*this);
}

bool ATSUITextLayout::matches(const UFont& other) const
{
    if (font.getSize() != other.getSize() || font.getStyle() != other.getStyle() || !(font.getColor() == other.getColor()))
        return false;
    // Names compared as strings compare them (a null name is empty), without
    // copying them: every measured text asks this.
    const char* name = font.getName() ? font.getName() : "";
    const char* otherName = other.getName() ? other.getName() : "";
    const size_t length = std::strlen(name);
    return length == std::strlen(otherName) &&
           FTypes::StringRange(name, int32(length), nullptr).compare(otherName, 0) == 0;
}

tw::platform::TextLayout* ATSUITextLayout::findOrCreate(const UFont& font)
{
    CmLinkedList& records = cache();
    const int32 count = records.getCount();
    for (CmLinkedListIterator walk(&records); !walk.isDone();)
    {
        auto* record = static_cast<ATSUITextLayout*>(walk.next());
        if (record->matches(font))
            return record->getLayout();
    }
    auto* record = new ATSUITextLayout(font);
    if (!record->isValid())
    {
        record->release();
        auto* first = static_cast<ATSUITextLayout*>(records.at(0));
        return first ? first->getLayout() : nullptr;
    }
    // Bounded: the oldest record makes room.
    if (count >= kMaxCachedLayouts)
        if (CmObject* oldest = records.removeFirst())
            oldest->release();
    records.add(record);
    return record->getLayout();
}

int32 ATSUITextLayout::getCacheCount()
{
    return layoutCache ? layoutCache->getCount() : 0;
}

void ATSUITextLayout::destroyCache()
{
    if (layoutCache)
        layoutCache->removeAll();
}
