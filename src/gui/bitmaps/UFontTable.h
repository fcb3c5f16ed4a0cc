#pragma once
#include "containers/CmArray.h"
#include "core/FString.h"
#include "gui/graphics/UFont.h"

class GAction;
class UStringListValue;

// A font of the font table: a UFont that carries its name a second time for
// archives. Equal to and ordered against other fonts by name (strcmp).
// Registered; its archive form is the font reference (uint32) and the name,
// a stored "Korvalund Notation" reading back as "Korvalund Notat Legacy".
class UFontDesc : public UFont
{
    CM_REGISTERED_CLASS(UFontDesc, UFont)

public:
    UFontDesc();
    UFontDesc(int32 fontRef, const char* name);
    UFontDesc(const UFontDesc& other);
    ~UFontDesc() override;

    const char* getDescName() const { return descName.text(); }
    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;

private:
    FString descName;
};

// The application's fonts: made on first use (instance) from the fonts of
// the bundle's "fonts" folder, activated for this process, and every font
// the font service lists with a usable name (names starting with a full stop
// are hidden), sorted by name in strcmp order. The default font is the one
// named "Lucida Grande" ("Osaka" for a Japanese interface), else the face
// the service uses for that name, else the first font listed. A second list
// remembers the fonts in use, each name once, for font menus. Main thread.
class UFontTable : public CmObject
{
    CM_CLASS(UFontTable, CmObject)

public:
    // One filter question of fillFontList: whether a font is listed.
    class Filter
    {
    public:
        virtual ~Filter() = default;
        virtual bool accepts(const UFontDesc& font) = 0;
    };

    static UFontTable* instance();
    // Deletes the table (the terminator at application end); true.
    static bool destroyInstance();

    // The installed font of that name (any case), else the first installed
    // font whose name occurs inside it (any case), else null.
    UFontDesc* findFont(const char* name);
    UFont* getDefaultFont() const { return defaultFont; }
    int32 countFonts() const { return installed.getCount(); }
    // Null outside 0..count-1.
    UFontDesc* getFont(int32 index) const;
    // Exact, case-sensitive; -1 for none or an empty name.
    int32 indexOfFont(const char* name) const;

    int32 countUsedFonts() const { return used.getCount(); }
    UFontDesc* getUsedFont(int32 index) const;
    CmArray& getUsedFonts() { return used; }
    bool isUsedFont(int32 index, const char* name) const;
    // The font's index in the used list, adding it when its name is new; 0
    // for a font without a name.
    int32 useFont(const UFont& font);
    int32 useFont(const char* name);
    // Appends font (null: a copy of the default font) to list unless a font
    // of that name is there; its index in the list.
    int32 addUsedFont(UFontDesc* font, CmArray& list);
    bool clearUsedFonts();
    // The used fonts that are installed, a separator "~-~" when there were
    // any, then every installed font; each through the filter when given.
    void fillFontList(UStringListValue* list, Filter* filter = nullptr);
    // The installed font named by a "Text Font" action (a font menu's
    // command); null for another action or an unknown name.
    UFontDesc* findActionFont(const GAction* action);

    // Loads the table again (after a text-engine or font-service change);
    // the used list stays.
    void resolveFonts();

    UFontTable(const UFontTable& other);
    ~UFontTable() override;

private:
    UFontTable();
    void loadFonts();

    CmArray installed;
    CmArray used;
    UFontDesc* defaultFont = nullptr;
};
