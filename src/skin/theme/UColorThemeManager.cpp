/*
 * Keeps the themes and passes their changes on to the default scheme and the registered
 * dependents. Selecting a theme only swaps the state in memory; applyTheme is the step that makes
 * colours visible, and restoring a preset into the current theme ends there too. Menu choices come
 * back through notify, which either opens the panel or restores a preset. A static object in this
 * code builds the manager and registers the hook that stores the current theme before the settings
 * are saved.
 */
#include "skin/theme/UColorThemeManager.h"

#include <algorithm>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FPresetList.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UPresetListValue.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "skin/theme/IColorThemeDependent.h"
#include "skin/theme/UColorTheme.h"
#include "skin/theme/UColorThemePanel.h"

namespace {

UTranslatableString textColorTheme("Color Theme");
UTranslatableString textEditTheme("Edit Theme...");

// The manager can be reached while static objects are destroyed at exit
// (a themed bitmap of a skin leaving its dependent list): it answers only
// while it lives.
bool managerAlive = false;

// The current theme's state goes into the settings before they are written.
void storeCurrentThemeHook()
{
    // Tested first because instance() answers null once the manager is gone, and its result is
    // used here without a test.
    if (managerAlive)
        if (UColorTheme* theme = UColorThemeManager::instance()->getCurrentTheme())
            theme->storeState();
}

struct ThemeStartup
{
    ThemeStartup()
    {
        FDefaultPool::addSaveHook(storeCurrentThemeHook);
        UColorThemeManager::instance();
    }
} themeStartup;

}  // namespace

UColorThemeManager::UColorThemeManager()
{
    themes.setOwnership(CmContainer::kOwned);
}

UColorThemeManager::~UColorThemeManager()
{
    // Only the program's own manager clears the flag; the end of another object of this class
    // leaves it set. The flag is still true while instance() is asked here, so the comparison
    // works.
    if (this == instance())
        managerAlive = false;
}

CmObject* UColorThemeManager::clone() const
{
    return nullptr;
}

UColorThemeManager* UColorThemeManager::instance()
{
    static UColorThemeManager manager;
    // A static initializer runs once, so the flag is set right after the manager is built and
    // never again. A plain assignment would set it anew on each call and hand out the destroyed
    // manager at exit.
    static const bool started = (managerAlive = true);
    (void)started;
    return managerAlive ? &manager : nullptr;
}

int32 UColorThemeManager::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IPresetStorage::iid.equals(iid))
    {
        *obj = static_cast<IPresetStorage*>(this);
        // The caller gets a reference of its own and must release it.
        addRef();
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

// ---- themes ------------------------------------------------------------------------------------

UColorTheme* UColorThemeManager::findTheme(const char* name, bool create)
{
    if (UColorTheme* found = findThemeEntry<UColorTheme>(themes, name))
        return found;
    if (!create)
        return nullptr;
    auto* theme = new UColorTheme(name);
    themes.add(theme);
    return theme;
}

UColorTheme* UColorThemeManager::getCurrentTheme()
{
    // Made on first need, so callers can use the result without a null test.
    if (!current)
        current = findTheme(kDefaultThemeName, true);
    return current;
}

void UColorThemeManager::selectTheme(const char* name)
{
    // Stored before current changes, since the state is written under the old theme's name.
    if (current)
        current->storeState();
    // An open panel shows the theme that was current when it was built, so it must not outlive the
    // switch.
    if (UDesktop* desktop = UDesktop::getDesktop())
        if (UWindow* panel = desktop->findWindowForModel(UColorThemePanel::kClassName, nullptr))
            panel->close();
    // Selecting the current theme again finds the same object: its state is written and then read
    // back.
    current = findTheme(name && *name ? name : kDefaultThemeName, true);
    current->loadState();
}

void UColorThemeManager::applyTheme(UColorTheme* theme, UColorThemeItem* changedItem)
{
    if (!theme)
        theme = getCurrentTheme();
    UController::setBusyCursor(true);
    // The scheme comes first, so dependents that redraw when told already find the new scheme
    // colours.
    if (UScheme* scheme = UScheme::getDefaultScheme())
        scheme->applyColorTheme(*theme);
    // A dependent may come or go while it is told (a view closing): each is
    // told once, and only while it is still registered.
    const std::vector<DependentEntry> told = dependents;
    // The loop runs over a copy, as themeChanged may alter the list. hasDependent compares
    // pointers only, so a dependent destroyed meanwhile is never touched. One added during the
    // loop is not in the copy and first hears of the next change.
    for (const DependentEntry& entry : told)
        if (hasDependent(entry.dependent))
            entry.dependent->themeChanged(theme, changedItem);
    UController::setBusyCursor(false);
}

// ---- dependents --------------------------------------------------------------------------------

void UColorThemeManager::addDependent(IColorThemeDependent* dependent, int16 order)
{
    // A second registration is ignored even with another order; the first order stays.
    if (!dependent || hasDependent(dependent))
        return;
    // Finds the first entry with a greater order: with orders 0, 0, 5 a new 0 goes to index 2,
    // behind its equals and before the 5.
    const auto place = std::upper_bound(dependents.begin(), dependents.end(), order,
                                        [](int16 wanted, const DependentEntry& entry) { return wanted < entry.order; });
    dependents.insert(place, DependentEntry{dependent, order});
}

void UColorThemeManager::removeDependent(IColorThemeDependent* dependent)
{
    std::erase_if(dependents, [dependent](const DependentEntry& entry) { return entry.dependent == dependent; });
}

bool UColorThemeManager::hasDependent(const IColorThemeDependent* dependent) const
{
    return std::any_of(dependents.begin(), dependents.end(),
                       [dependent](const DependentEntry& entry) { return entry.dependent == dependent; });
}

// ---- presets -----------------------------------------------------------------------------------

FAttributes* UColorThemeManager::storePresetData(CmObject* object)
{
    if (!object || !object->isA("UColorTheme"))
        return nullptr;
    auto* state = new FAttributes;
    object->storeAttributes(*state);
    return state;
}

int32 UColorThemeManager::restorePresetData(CmObject* object, CmObject* data)
{
    // Both kinds are checked before the casts below, which test nothing themselves.
    if (!object || !data || !object->isA("UColorTheme") || !data->isA("FAttributes"))
        return 1;
    auto* theme = static_cast<UColorTheme*>(object);
    theme->restoreAttributes(*static_cast<FAttributes*>(data));
    // A theme that is not current is changed silently, as the visible colours do not come from it.
    if (theme == getCurrentTheme())
        applyTheme(theme, nullptr);
    return 1;
}

CmObject* UColorThemeManager::createPresetObject(CmObject* owner)
{
    return storePresetData(owner);
}

bool UColorThemeManager::applyPresetObject(CmObject* owner, CmObject* object)
{
    return restorePresetData(owner, object) == 1;
}

// ---- editor ------------------------------------------------------------------------------------

UMenu* UColorThemeManager::createMenu()
{
    auto* menu = new UMenu(textColorTheme.getText());
    // The manager is the target of the entries, so a choice arrives in notify as "MenuSelect" with
    // the entry's tag.
    menu->appendItem(textEditTheme.getText(), kEditThemeTag, this, nullptr, 0);
    UPresetListValue::buildPresetMenu(getCurrentTheme()->getPresetList(), -1, this, menu, false);
    return menu;
}

int32 UColorThemeManager::notify(FMessage* message)
{
    if (!message || !message->is("MenuSelect"))
        return 0;
    const int64 tag = message->getIntAttr("Tag");
    if (tag == kEditThemeTag)
    {
        openPanel();
        return 1;
    }
    UColorTheme* theme = getCurrentTheme();
    FPresetList* owner = nullptr;
    int32 local = 0;
    // The range is tested before the tag is narrowed to 32 bits: 4294967296 would otherwise become
    // 0 and pick the first preset. resolveIndex then gives the list that holds the preset and the
    // index within it.
    if (tag >= 0 && tag <= INT32_MAX && UPresetListValue::resolveIndex(int32(tag), owner, local, theme->getPresetList()))
    {
        CmObject* data = owner->getPresetObject(local);
        // A null record is ignored there; a valid one is applied at once, since this is the
        // current theme.
        restorePresetData(theme, data);
        // A folder list hands out a reference of its own.
        if (data && owner->getStorageKind() == FPresetList::kFolder)
            data->release();
    }
    return 1;
}

void UColorThemeManager::openPanel()
{
    // Looked up by class name, so asking again while a panel is open makes no second one.
    if (UDesktop* desktop = UDesktop::getDesktop())
        if (UWindow* open = desktop->findWindowForModel(UColorThemePanel::kClassName, nullptr))
        {
            open->bringToFront();
            return;
        }
    auto* panel = new UColorThemePanel;
    panel->moveOnScreen();
    panel->show();
}
