#include "gui/graphics/UFont.h"

#include <strings.h>

#include "gui/bitmaps/UFontTable.h"
#include "gui/graphics/ATSUITextLayout.h"
#include "gui/graphics/UTextDrawing.h"
#include "gui/views/ULanguageInfo.h"
#include "platform/draw/DrawTheme.h"
#include "platform/draw/TextEngine.h"

CM_REGISTER_CLASS(UFont, CmObject, 0);

namespace {

struct FamilyEntry
{
    int32 fontRef;
    const char* name;
};

const char* const familyNames[UFont::kFamilyCount] = {"System", "Geneva", "Helvetica", "Courier", "Times", "Symbol"};

// The classic numbers stand until initFamilyTables resolves the faces.
FamilyEntry romanFamilies[UFont::kFamilyCount] = {
    {0, "Chicago"}, {3, "Geneva"}, {21, "Helvetica"}, {22, "Courier"}, {20, "Times Roman"}, {23, "Symbol"}};
FamilyEntry japaneseFamilies[UFont::kFamilyCount] = {{0, "Osaka"}, {0, "Osaka"}, {0, "Osaka"},
                                                     {0, "Osaka"}, {0, "Osaka"}, {23, "Symbol"}};

// Set once initFamilyTables ran; a family font made before that resolves
// the tables itself rather than use numbers the text engine does not know.
bool familyTablesResolved = false;

const FamilyEntry& familyEntry(int familyIndex)
{
    if (!familyTablesResolved)
        UFont::initFamilyTables();
    if (familyIndex < 0 || familyIndex >= UFont::kFamilyCount)
        familyIndex = 0;
    const FamilyEntry* table =
        ULanguageInfo::getLanguage() == ULanguageInfo::japanese ? japaneseFamilies : romanFamilies;
    return table[familyIndex];
}

// The face of a family entry: the application font table's face of that
// name, else the engine's nearest face, so that no classic number the engine
// does not know survives initialisation.
void resolveEntry(FamilyEntry& entry, const char* lookupName)
{
    if (UFont* font = UFontTable::instance()->findFont(lookupName))
    {
        entry.fontRef = int32(font->getFontRef());
        return;
    }
    if (tw::platform::FontRef found = tw::platform::textEngine().findFont(lookupName))
        entry.fontRef = int32(found);
}

}  // namespace

UFont::UFont() = default;

UFont::UFont(int familyIndex, int initialSize, short initialStyle, short initialMode, float initialFactor)
    : size(initialSize), style(initialStyle), mode(initialMode), factor(initialFactor)
{
    setFamily(familyIndex);
}

UFont::UFont(int initialFontRef, const char* initialName, int initialSize, short initialStyle, short initialMode,
             float initialFactor)
    : size(initialSize),
      style(initialStyle),
      mode(initialMode),
      factor(initialFactor),
      fontRef(uint32(initialFontRef)),
      name(initialName)
{
}

UFont::UFont(const UFont& other)
    : CmObject(other),
      size(other.size),
      style(other.style),
      mode(other.mode),
      factor(other.factor),
      flags(other.flags),
      color(other.color),
      metrics(other.metrics),
      fontRef(other.fontRef),
      name(other.name)
{
    if (metrics)
        metrics->addRef();
}

UFont::UFont(const UFont& other, int newSize) : UFont(other)
{
    size = newSize;
}

UFont::~UFont()
{
    releaseMetrics();
}

CmObject* UFont::clone() const
{
    return new UFont(*this);
}

UFont& UFont::operator=(const UFont& other)
{
    CmObject::operator=(other);
    color = other.color;
    fontRef = other.fontRef;
    name = other.name;
    mode = other.mode;
    size = other.size;
    style = other.style;
    factor = other.factor;
    flags = other.flags;
    // The new reference first, so that assigning a font to itself keeps it.
    UFontMetrics* shared = other.metrics;
    if (shared)
        shared->addRef();
    releaseMetrics();
    metrics = shared;
    return *this;
}

int16 UFont::addStyle(int16 bits)
{
    style = int16(style | bits);
    return style;
}

void UFont::removeStyle(int16 bits)
{
    style = int16(style & ~bits);
}

void UFont::setColor(const UColor& newColor)
{
    color = newColor;
}

const char* UFont::getName() const
{
    return name.text();
}

void UFont::releaseMetrics()
{
    if (metrics)
    {
        metrics->release();
        metrics = nullptr;
    }
}

void UFont::setFontRef(uint32 newFontRef, const char* newName)
{
    fontRef = newFontRef;
    name = newName ? newName : "";
    releaseMetrics();
}

void UFont::setFamily(int familyIndex)
{
    releaseMetrics();
    const FamilyEntry& entry = familyEntry(familyIndex);
    fontRef = uint32(entry.fontRef);
    name = entry.name;
    getMetrics();
}

int32 UFont::getFamilyIndex(const char* familyName)
{
    if (!familyName)
        return -1;
    for (int32 i = 0; i < kFamilyCount; ++i)
        if (strcasecmp(familyNames[i], familyName) == 0)
            return i;
    return -1;
}

const char* UFont::getFamilyName(int32 index)
{
    return index >= 0 && index < kFamilyCount ? familyNames[index] : "";
}

void UFont::initFamilyTables()
{
    familyTablesResolved = true;
    const std::string systemName = tw::platform::getThemeSystemFontName();
    if (UFont* font = UFontTable::instance()->findFont(systemName.c_str()))
        romanFamilies[0].fontRef = int32(font->getFontRef());
    for (int32 i = 1; i < kFamilyCount; ++i)
        resolveEntry(romanFamilies[i], romanFamilies[i].name);
    for (FamilyEntry& entry : japaneseFamilies)
        resolveEntry(entry, entry.name);
}

UFontMetrics* UFont::getMetrics()
{
    if (metrics)
        return metrics;
    metrics = new UFontMetrics;
    tw::platform::FontHorizontalMetrics values;
    if (tw::platform::textEngine().fontMetrics(fontRef, values))
    {
        metrics->ascent = values.ascent;
        metrics->descent = values.descent;
        metrics->leading = values.leading;
        metrics->avgAdvanceWidth = values.avgAdvanceWidth;
        metrics->maxAdvanceWidth = values.maxAdvanceWidth;
        metrics->minLeftSideBearing = values.minLeftSideBearing;
        metrics->minRightSideBearing = values.minRightSideBearing;
        metrics->stemWidth = values.stemWidth;
        metrics->stemHeight = values.stemHeight;
        metrics->capHeight = values.capHeight;
        metrics->xHeight = values.xHeight;
        metrics->italicAngle = values.italicAngle;
        metrics->underlinePosition = values.underlinePosition;
        metrics->underlineThickness = values.underlineThickness;
    }
    return metrics;
}

bool UFont::createTextLayout(tw::platform::TextLayout*& layout)
{
    if (fontRef == 0)
    {
        if (UFont* standard = UFontTable::instance()->getDefaultFont())
        {
            fontRef = standard->getFontRef();
            name = standard->getName();
        }
        releaseMetrics();
    }
    layout = ATSUITextLayout::findOrCreate(*this);
    return layout != nullptr;
}

int32 UFont::getStringWidth(const UFont& font, const char* text)
{
    if (!text)
        return 0;
    UFont measured(font);
    return UTextDrawing::getStringWidth(nullptr, measured, text, true);
}

void UFont::getFontMetrics(const UFont& font, UFontInfo& result)
{
    UFont measured(font);
    tw::platform::TextLayout* layout = nullptr;
    measured.createTextLayout(layout);
    UTextDrawing::getFontMetrics(measured, result);
}

void UFont::getStringRect(const UFont& font, const char* text, FTypes::Rect& rect)
{
    UFontInfo metrics;
    getFontMetrics(font, metrics);
    rect = FTypes::Rect(0, 0, getStringWidth(font, text), metrics.height);
}

bool UFont::readArchive(FArchive&)
{
    return true;
}

bool UFont::writeArchive(FArchive&)
{
    return true;
}

UFontMetrics::~UFontMetrics() = default;

CmObject* UFontMetrics::clone() const
{
    return new UFontMetrics(*this);
}
