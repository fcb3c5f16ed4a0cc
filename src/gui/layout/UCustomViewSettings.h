#pragma once
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"
#include "devices/IPresetStorage.h"
#include "gui/values/UMultiController.h"

class FAttributes;
class UCustomSettingsItem;
class UCustomViewLayouts;
class UMenu;
class UMenuItem;
class UPoint;
class URect;
class UView;
class UViewLayouter;
class UWindow;
struct UKeyCode;

// The model behind a customisable view: named items, each built from a skin
// template, which the user shows, hides and reorders, or alternatively one of
// several variants (one template each). It builds the view's content from
// the user's choices, keeps them in the settings pool under its name
// ("Setup"), stores and applies them as presets, and builds and carries out
// the view's context menu. Its controller face (asController) stands between
// the item templates and the outer controller: reference counting and
// getObject are the settings' own, everything else goes to the outer one.
// The items and variants are owned. Main thread.
class UCustomViewSettings : public CmObject, public IPresetStorage
{
    CM_CLASS(UCustomViewSettings, CmObject)

public:
    // Style bits, as the skin's "style" words give them.
    static constexpr int16 kGrouping = 0x1;
    static constexpr int16 kReorder = 0x2;
    static constexpr int16 kSizeWindow = 0x4;
    static constexpr int16 kExtended = 0x8;
    static constexpr int16 kNoMenu = 0x10;
    static constexpr int16 kVertical = 0x20;
    static constexpr int16 kCommands = 0x80;
    static constexpr int16 kDefault = 0x100;
    static constexpr int16 kSeparators = 0x200;

    // Context-menu tags.
    static constexpr int32 kFirstItemTag = 1;
    static constexpr int32 kLastItemTag = 1000;
    static constexpr int32 kShowAllTag = 1001;
    static constexpr int32 kFirstVariantTag = 1002;
    static constexpr int32 kLastVariantTag = 2000;
    static constexpr int32 kDefaultTag = 2001;
    static constexpr int32 kFirstPresetTag = 2002;
    static constexpr int32 kMaxMenuPresets = 21;
    static constexpr int32 kSetupTag = 2023;

    UCustomViewSettings(const char* name, const char* title);
    // Copies the texts, style, variant and the items and variants
    // themselves; the copy has no view, layouter, layouts or controller.
    UCustomViewSettings(const UCustomViewSettings& other);
    UCustomViewSettings& operator=(const UCustomViewSettings&) = delete;
    // Releases the outer controller, the items and the variants.
    ~UCustomViewSettings() override;

    // FUnknown: IPresetStorage's identifier answers the storage face.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    // IPresetStorage: createStateAttributes and applyState.
    CmObject* createPresetObject(CmObject* owner) override;
    bool applyPresetObject(CmObject* owner, CmObject* object) override;

    // ---- virtual operations ----
    virtual bool registerCommands() { return true; }
    // True for an empty condition, else the wizard's evaluation of it
    // through the controller face.
    virtual bool isItemEnabled(UCustomSettingsItem* item);
    // Asks the outer controller to forget the view's state ("Reset State")
    // and removes and releases every sub-view of the view.
    virtual void resetView();
    // "Setup" from the settings pool; true when it held a variant.
    virtual bool loadState();
    virtual void saveState();
    // A new attribute set (one reference for the caller) with the items'
    // state, without the variant.
    virtual FAttributes* createStateAttributes();
    // Restores an FAttributes state, rebuilds and tells the dependents
    // (changed 1); false for anything else.
    virtual bool applyState(CmObject* sender, CmObject* data);
    // Adds the views of the shown items to the view, one after another in
    // a row (a column with kVertical); rect becomes the space they cover.
    virtual void buildItems(URect& rect);
    virtual void setItemVisible(UCustomSettingsItem* item, bool visible);
    virtual bool getItemShortcut(UCustomSettingsItem* item, UKeyCode& key);
    // The view of the item's template, else of its alternative, built for
    // the controller; null when neither builds.
    virtual UView* createItemView(UCustomSettingsItem* item, IController* controller);
    virtual void updateItemValues() {}
    // The controller face's lookups; the outer controller answers here.
    virtual UValue* findValue(const char* name);
    virtual bool checkCondition(const char* name);
    virtual int32 notifyController(FMessage* message);

    // ---- building ----
    // Stores the item's position as its default index and appends it; the
    // settings take over the caller's reference.
    void addItem(UCustomSettingsItem* item);
    void addVariant(UCustomSettingsItem* item);
    // The first item, then the first variant, of that name; null when none.
    UCustomSettingsItem* findItem(const char* name) const;

    // ---- state ----
    // The "Setup" form: per item a member set under its name with "Order"
    // and, when hidden, "Hidden". restoreState always answers true; the
    // order is applied only when every item has a distinct stored place.
    bool restoreState(FAttributes& attributes);
    void storeState(FAttributes& attributes) const;

    // ---- the view ----
    void rebuildView();
    void showAll();
    // Moves each listed item (except the anchor and those not in the list)
    // directly before, or after, the anchor, in the list's order.
    void moveItemsBefore(UCustomSettingsItem* anchor, const std::vector<UCustomSettingsItem*>& moved);
    void moveItemsAfter(UCustomSettingsItem* anchor, const std::vector<UCustomSettingsItem*>& moved);
    // Stores the view and its layout record and makes controller the outer
    // controller (the old one is released, the new one referenced).
    void attach(UView* view, IController* controller, UViewLayouter* layouter);
    // The view and its layout record are gone; the outer controller stays.
    void detachView()
    {
        view = nullptr;
        layouter = nullptr;
    }
    void setVariant(int16 index) { variant = index; }

    // ---- context menu ----
    // A new menu (one reference for the caller).
    UMenu* buildContextMenu();
    void onMenuItem(UMenuItem* item);
    // Carries out the entry of that tag (what a chosen menu entry does).
    void onMenuTag(int32 tag);
    // Shows the menu at a global point and carries out the choice; false
    // without view or outer controller.
    bool popupContextMenu(const UPoint& where);

    // ---- fields ----
    IController* asController() { return &face; }
    IController* getInnerController() const { return face.getInner(); }
    UCustomViewLayouts* getLayouts() const { return layouts; }
    void setLayouts(UCustomViewLayouts* owner) { layouts = owner; }
    int32 countItems() const { return int32(items.size()); }
    UCustomSettingsItem* getItem(int32 index) const;
    int32 indexOfItem(const UCustomSettingsItem* item) const;
    int32 countVariants() const { return int32(variants.size()); }
    UCustomSettingsItem* getVariant(int32 index) const;
    const FString& getName() const { return name; }
    const FString& getTitle() const { return title; }
    int16 getStyle() const { return style; }
    void setStyle(int16 value) { style = value; }
    bool isExtended() const { return (style & kExtended) != 0; }
    int16 getVariant() const { return variant; }
    UView* getView() const { return view; }
    UViewLayouter* getLayouter() const { return layouter; }

protected:
    const std::vector<UCustomSettingsItem*>& getItems() const { return items; }
    // The window of the view, when it has one.
    UWindow* findWindow() const;

private:
    // The IController face: counted with the settings, getObject the
    // settings, findValue, checkCondition and notify through the settings'
    // own operations, the rest to the outer controller.
    class ControllerFace : public UDelegatingController
    {
    public:
        explicit ControllerFace(UCustomViewSettings& settings) : settings(settings) {}
        int32 addRef() override { return settings.CmObject::incRef(); }
        int32 release() override { return settings.CmObject::decRef(); }
        CmObject* getObject() override { return &settings; }
        int32 notify(FMessage* message) override { return settings.notifyController(message); }
        UValue* findValue(const char* name) override { return settings.findValue(name); }
        bool checkCondition(const char* name) override { return settings.checkCondition(name); }

    private:
        UCustomViewSettings& settings;
    };

    // Takes the item out of the list without releasing it; false when it
    // is not there.
    bool takeItem(UCustomSettingsItem* item);
    // "Setup...": the customise dialog over these settings, run modally.
    void runSetupDialog();

    ControllerFace face{*this};
    UCustomViewLayouts* layouts = nullptr;
    std::vector<UCustomSettingsItem*> items;
    std::vector<UCustomSettingsItem*> variants;
    FString name;
    FString title;
    int16 style = 0;
    int16 variant = -1;
    UView* view = nullptr;
    UViewLayouter* layouter = nullptr;
};
