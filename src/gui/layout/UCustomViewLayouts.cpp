/*
 * Keeps a list of named layouts for one view and swaps the view's whole settings object when
 * another layout is chosen. A choice arrives in notify as an index into the list and goes on to
 * selectLayout, which saves and takes down the old settings before it builds the new ones from the
 * skin description. Values handed out by findValue are proxies kept here; rebindValues points them
 * at the settings now in use, so a holder keeps the same object across a switch. The stored layout
 * name links storeCurrent with createCurrentSettings.
 */
#include "gui/layout/UCustomViewLayouts.h"

#include "archive/FDefaultPool.h"
#include "core/FMessage.h"
#include "frame/UMenu.h"
#include "frame/UTranslator.h"
#include "gui/layout/UCustomView.h"
#include "gui/layout/UExtCustomViewSettings.h"
#include "gui/values/UValueProxy.h"
#include "skin/FCustomItemNode.h"
#include "skin/FCustomSettingsNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

// Fetched anew for each use; callers test the result for null before they search it.
UIDescription* skinDescription()
{
    return UIWizard::instance()->getDescription();
}

}  // namespace

UCustomLayoutItem::UCustomLayoutItem(const char* name, const char* title, int16 flags)
    : name(name ? name : ""), title(title ? title : ""), flags(flags)
{
}

CmObject* UCustomLayoutItem::clone() const
{
    return new UCustomLayoutItem(*this);
}

UCustomViewLayouts::UCustomViewLayouts(const char* name) : name(name ? name : "") {}

UCustomViewLayouts::~UCustomViewLayouts()
{
    view = nullptr;
    if (controller)
        controller->release();
    values.removeAll();
    for (UCustomLayoutItem* layout : layouts)
        layout->release();
}

CmObject* UCustomViewLayouts::clone() const
{
    // The copy gets the name and its own clones of the entries. It starts without view, controller
    // or values, and addLayout takes over the reference each clone is born with.
    auto* copy = new UCustomViewLayouts(name.text());
    for (UCustomLayoutItem* layout : layouts)
        copy->addLayout(static_cast<UCustomLayoutItem*>(layout->clone()));
    return copy;
}

void UCustomViewLayouts::addLayout(UCustomLayoutItem* layout)
{
    if (layout)
        layouts.push_back(layout);
}

UCustomLayoutItem* UCustomViewLayouts::getLayout(int32 index) const
{
    return index >= 0 && index < int32(layouts.size()) ? layouts[size_t(index)] : nullptr;
}

// With duplicate names the entry added first wins; a null name finds nothing.
UCustomLayoutItem* UCustomViewLayouts::findLayout(const char* layoutName) const
{
    if (!layoutName)
        return nullptr;
    for (UCustomLayoutItem* layout : layouts)
        if (layout->name.compare(layoutName) == 0)
            return layout;
    return nullptr;
}

int32 UCustomViewLayouts::notify(FMessage* message)
{
    if (!message || !message->is("MenuSelect") || !message->hasAttr("Tag"))
        return 0;
    const int64 tag = message->getIntAttr("Tag");
    // The tag is the list index that buildLayoutMenu gave the entry. The comparison is made in 64
    // bits before the cast, so a negative or too large tag selects nothing, yet the message still
    // counts as handled.
    if (tag >= 0 && tag < int64(layouts.size()))
        selectLayout(layouts[size_t(tag)]);
    return 1;
}

UValue* UCustomViewLayouts::findValue(const char* valueName)
{
    if (UValue* existing = values.findValue(valueName))
        return existing;
    if (!UExtCustomViewSettings::hasVisiblePrefix(valueName))
        return nullptr;
    // Skips the prefix within the same string: "customview.visible.Mixer" leaves "Mixer". A bare
    // prefix leaves nothing and is refused on the next line.
    const char* itemName = valueName + UExtCustomViewSettings::kVisiblePrefixLength;
    if (!*itemName || !hasItemNamed(itemName))
        return nullptr;
    // The proxy is registered under the full name even when no settings are there to bind to. A
    // later request finds it in values, and rebindValues gives it a target once settings exist.
    UValueProxy* proxy = values.newValueProxy(nullptr, 0, valueName);
    if (view && view->getSettings())
        bindValue(proxy, valueName, view->getSettings());
    return proxy;
}

bool UCustomViewLayouts::hasItemNamed(const char* itemName) const
{
    UIDescription* description = skinDescription();
    if (!description || !itemName)
        return false;
    // Searches the skin elements of all the layouts, not just the current one, so a value can be
    // requested for an item that appears after a switch.
    for (UCustomLayoutItem* layout : layouts)
        if (const FTagNode* settings = description->findCustomSettings(layout->name.text()))
            if (settings->findChild(itemName, FCustomItemNode::kKind, false))
                return true;
    return false;
}

void UCustomViewLayouts::bindValue(UValueProxy* proxy, const char* valueName, UCustomViewSettings* settings)
{
    if (!proxy)
        return;
    if (!settings)
    {
        proxy->setTarget(nullptr);
        return;
    }
    // Settings of another class leave the target as it was. The class test must also come before
    // the static_cast below.
    if (!settings->isKindOf("UExtCustomViewSettings") || !UExtCustomViewSettings::hasVisiblePrefix(valueName))
        return;
    auto* extended = static_cast<UExtCustomViewSettings*>(settings);
    proxy->setTarget(extended->findItemValue(valueName + UExtCustomViewSettings::kVisiblePrefixLength));
}

void UCustomViewLayouts::rebindValues(UCustomViewSettings* settings)
{
    for (int32 i = 0; i < values.countValues(); ++i)
    {
        CmObject* value = values.valueAt(i);
        if (value && value->isKindOf("UValueProxy"))
            bindValue(static_cast<UValueProxy*>(value), values.nameAt(i), settings);
    }
}

UCustomViewSettings* UCustomViewLayouts::createCurrentSettings()
{
    UCustomLayoutItem* chosen = nullptr;
    // A stored name that matches no entry gives null here, so the choice falls through to the
    // default flag and then to the front of the list.
    if (const char* stored = FDefaultPool::instance()->getString(name.text(), "Layout"))
        chosen = findLayout(stored);
    for (size_t i = 0; !chosen && i < layouts.size(); ++i)
        if (layouts[i]->isDefault())
            chosen = layouts[i];
    if (!chosen && !layouts.empty())
        chosen = layouts.front();
    if (!chosen)
        return nullptr;
    UIDescription* description = skinDescription();
    UCustomViewSettings* settings = description ? description->getCustomSettings(chosen->name.text()) : nullptr;
    if (!settings)
        return nullptr;
    settings->setLayouts(this);
    // Proxies may have been requested before these settings existed; this gives them their
    // targets.
    rebindValues(settings);
    return settings;
}

void UCustomViewLayouts::storeCurrent()
{
    UCustomViewSettings* settings = view ? view->getSettings() : nullptr;
    FDefaultPool::instance()->setString(name.text(), "Layout", settings ? settings->getName().text() : "");
}

UMenu* UCustomViewLayouts::buildLayoutMenu()
{
    UTranslator* translator = UTranslator::instance();
    const char* title = translator ? translator->lookup("Layout") : nullptr;
    auto* menu = new UMenu(title ? title : "Layout", UMenuItem::kNoMnemonics);
    UCustomViewSettings* settings = view ? view->getSettings() : nullptr;
    const char* current = settings && !settings->getName().isEmpty() ? settings->getName().text() : nullptr;
    for (size_t i = 0; i < layouts.size(); ++i)
    {
        // The index becomes the tag, so the list order must not change between building the menu
        // and handling its choice in notify.
        UMenuItem* entry = menu->appendItem(layouts[i]->title.text(), int32(i), this, nullptr, 0);
        if (current && layouts[i]->name.compare(current) == 0)
            entry->setChecked(true);
    }
    return menu;
}

void UCustomViewLayouts::attach(UExtCustomView* newView, IController* newController)
{
    view = newView;
    // The new controller is referenced before the old one is released, so passing the same
    // controller again cannot drop its last reference in between.
    if (newController)
        newController->addRef();
    if (controller)
        controller->release();
    controller = newController;
}

void UCustomViewLayouts::selectLayout(UCustomLayoutItem* layout)
{
    if (!view || !layout)
        return;
    if (UCustomViewSettings* old = view->getSettings())
    {
        // Choosing the layout already shown ends here, which spares a needless teardown and
        // rebuild.
        if (old->getName().compare(layout->name.text()) == 0)
            return;
        // While the view is still marked as having state to load, these settings have not been
        // filled from the pool, and saving them would overwrite the stored state with their
        // initial one.
        if (!view->isStateToLoad())
            old->saveState();
        // resetView needs the view pointer that detachView clears, so the order of these two calls
        // matters.
        old->resetView();
        old->detachView();
        view->replaceSettings(nullptr);
        rebindValues(nullptr);
    }
    UIDescription* description = skinDescription();
    UCustomViewSettings* settings = description ? description->getCustomSettings(layout->name.text()) : nullptr;
    if (!settings)
        return;
    settings->setLayouts(this);
    // The view's layout record keeps the orientation the first layout gave
    // it, so the new settings get no layouter.
    settings->attach(view, controller, nullptr);
    view->setSecondaryClicks(!settings->isExtended());
    view->replaceSettings(settings);
    rebindValues(settings);
    if (view->isAttached())
    {
        // loadState comes before rebuildView because the rebuild reads the order, hidden flags and
        // variant it restores. A view that is not attached is only marked, which leaves the
        // loading for later.
        view->setStateToLoad(false);
        settings->loadState();
        settings->rebuildView();
    }
    else
        view->setStateToLoad(true);
}
