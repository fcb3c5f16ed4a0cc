#pragma once
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/values/IController.h"
#include "gui/values/UValueContainer.h"

class UCustomViewSettings;
class UExtCustomView;
class UMenu;
class UValueProxy;

// One layout of a custom view: the name of its "customsettings" element,
// its title, and whether it is the default layout. Main thread.
class UCustomLayoutItem : public CmObject
{
    CM_CLASS(UCustomLayoutItem, CmObject)

public:
    static constexpr int16 kDefault = 0x2;

    UCustomLayoutItem(const char* name, const char* title, int16 flags);
    UCustomLayoutItem(const UCustomLayoutItem& other) = default;

    bool isDefault() const { return (flags & kDefault) != 0; }

    FString name;
    FString title;
    int16 flags = 0;
};

// Lets one extended custom view switch between complete settings
// ("layouts"), each described by its own "customsettings" element whose
// name begins with the layouts' name. It remembers the layout shown last
// (settings-pool group = the layouts' name, key "Layout"), offers the choice
// as a "Layout" menu, and hands out values "customview.visible." + item
// name that keep working across switches by following the visibility value
// of that item in whichever layout is current. The entries and values are
// owned; the view is not; the outer controller is referenced. Main thread.
class UCustomViewLayouts : public CmObject, public IController
{
    CM_CLASS(UCustomViewLayouts, CmObject)

public:
    explicit UCustomViewLayouts(const char* name);
    UCustomViewLayouts(const UCustomViewLayouts&) = delete;
    UCustomViewLayouts& operator=(const UCustomViewLayouts&) = delete;
    ~UCustomViewLayouts() override;

    // Counting through either face is the object's own.
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
    // "MenuSelect" with "Tag": the layout at that index is selected; 1.
    int32 notify(FMessage* message) override;
    // A proxy of "customview.visible." + an item name some layout has,
    // made on first request and bound to the current settings.
    UValue* findValue(const char* name) override;

    // Takes over the caller's reference.
    void addLayout(UCustomLayoutItem* layout);
    int32 countLayouts() const { return int32(layouts.size()); }
    UCustomLayoutItem* getLayout(int32 index) const;
    UCustomLayoutItem* findLayout(const char* name) const;
    const FString& getName() const { return name; }

    // New settings (one reference for the caller) for the layout stored
    // last, else the first default one, else the first; null without
    // layouts or when the skin has no such element.
    UCustomViewSettings* createCurrentSettings();
    void storeCurrent();
    // A new menu (one reference for the caller).
    UMenu* buildLayoutMenu();
    void selectLayout(UCustomLayoutItem* layout);
    bool hasItemNamed(const char* itemName) const;
    // Stores the view and makes controller the outer controller (the old
    // one released, the new one referenced).
    void attach(UExtCustomView* view, IController* controller);
    UExtCustomView* getView() const { return view; }

    static void bindValue(UValueProxy* proxy, const char* valueName, UCustomViewSettings* settings);
    void rebindValues(UCustomViewSettings* settings);

private:
    FString name;
    std::vector<UCustomLayoutItem*> layouts;
    UValueContainer values;
    UExtCustomView* view = nullptr;
    IController* controller = nullptr;
};
