#pragma once
#include <vector>

#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "devices/IPresetStorage.h"

class FAttributes;
class IColorThemeDependent;
class UColorTheme;
class UColorThemeItem;
class UMenu;

// Every colour theme of the program, the current one and the objects that
// follow theme changes. The application selects the theme of each skin it
// loads (selectTheme, with the skin's name); themed bitmaps made afterwards
// take its colours. Applying a theme (applyTheme: the editor and its
// presets do) recolours the default scheme and tells every dependent. The
// current theme's state goes into the settings when they are saved and
// when another theme is selected. Presets of a theme hold its state record
// (the IPresetStorage face). One manager for the program (instance). Main
// thread only.
class UColorThemeManager : public CmObject, public IPresetStorage
{
    CM_CLASS(UColorThemeManager, CmObject)

public:
    // The theme of a skin without a name, and the one made when none is
    // current.
    static constexpr const char* kDefaultThemeName = "UColorTheme";
    // The menu entry that opens the theme panel.
    static constexpr int32 kEditThemeTag = 10000;

    UColorThemeManager();
    ~UColorThemeManager() override;
    UColorThemeManager(const UColorThemeManager&) = delete;
    UColorThemeManager& operator=(const UColorThemeManager&) = delete;

    // The manager of the program, built before main() and kept until exit.
    static UColorThemeManager* instance();

    // FUnknown: IPresetStorage's identifier answers the storage face.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    // ---- themes ----
    // The theme of that name (default case mode); with create a new theme
    // without items is appended when there is none.
    UColorTheme* findTheme(const char* name, bool create);
    // The current theme; when there is none, the theme "UColorTheme"
    // (found or made) becomes current.
    UColorTheme* getCurrentTheme();
    // The current theme as it is: null before any was selected or made.
    UColorTheme* peekCurrentTheme() const { return current; }
    // After a skin was loaded, with its name: stores the current theme's
    // state, closes an open theme panel, and makes the named theme ("" means
    // "UColorTheme") current with its state from the settings. It is not
    // applied.
    void selectTheme(const char* name);
    // Recolours the default scheme from the theme (the current one when
    // null) and tells every dependent, with the changed item or null.
    void applyTheme(UColorTheme* theme, UColorThemeItem* changedItem);

    // ---- dependents ----
    // The object dependents of CmObject stay reachable beside the theme's.
    using CmObject::addDependent;
    using CmObject::removeDependent;
    // Kept sorted by order, equal orders in the order they came; a
    // dependent registers once.
    void addDependent(IColorThemeDependent* dependent, int16 order);
    void removeDependent(IColorThemeDependent* dependent);
    bool hasDependent(const IColorThemeDependent* dependent) const;

    // ---- presets ----
    // A new state record of the object when it is a theme, else null.
    virtual FAttributes* storePresetData(CmObject* object);
    // Restores a theme from a state record and applies it when it is the
    // current theme; other kinds of objects change nothing. Always 1.
    virtual int32 restorePresetData(CmObject* object, CmObject* data);
    // IPresetStorage: the two above.
    CmObject* createPresetObject(CmObject* owner) override;
    bool applyPresetObject(CmObject* owner, CmObject* object) override;

    // ---- editor ----
    // "Color Theme": "Edit Theme..." (kEditThemeTag), then the current
    // theme's presets; every entry is sent to the manager.
    UMenu* createMenu();
    // "MenuSelect": the edit entry opens the panel, another tag applies the
    // current theme's preset of that index. 1 for "MenuSelect", else 0.
    int32 notify(FMessage* message) override;
    // Brings the theme panel to the front, or opens a new one.
    void openPanel();

private:
    struct DependentEntry
    {
        IColorThemeDependent* dependent;
        int16 order;
    };

    CmLinkedList themes;  // of UColorTheme, owned
    UColorTheme* current = nullptr;
    std::vector<DependentEntry> dependents;
};
