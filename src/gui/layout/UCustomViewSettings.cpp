/*
 * Turns a list of items or one chosen variant into the sub-views of a view, and keeps the user's
 * choices as attribute sets. Changes made by menu, preset or stored state alter the items, their
 * hidden flags or the variant index first; rebuildView then empties the view and fills it again
 * from that model. A variant index below zero means the items are shown, otherwise the variant at
 * that index is. Templates are built against the inner controller of the face, so attach has to
 * come before a rebuild that should show content.
 */
#include "gui/layout/UCustomViewSettings.h"

#include <algorithm>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FPresetList.h"
#include "archive/FPresetPool.h"
#include "core/FMessage.h"
#include "frame/UMenu.h"
#include "frame/UTranslator.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"
#include "gui/layout/UCustomSettingsDlgController.h"
#include "gui/layout/UCustomSettingsItem.h"
#include "gui/layout/UViewLayouter.h"
#include "gui/layout/UWindowDrawingPause.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindow.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

bool allowStateClasses()
{
    // "Setup" is an attribute set in the settings pool.
    FDefaultPool::allowObjectClass("FAttributes");
    return true;
}
// Initialising this constant runs the registration during static initialisation, ahead of any
// loadState call made from main onwards.
const bool stateClassesAllowed = allowStateClasses();

const char* translated(const char* text)
{
    UTranslator* translator = UTranslator::instance();
    const char* result = translator ? translator->lookup(text) : nullptr;
    // Falls back to the given text, so menu titles are usable without a translator or a matching
    // entry.
    return result ? result : text;
}

// Entries with this title get tag 0, which lies outside all the ranges onMenuTag tests, so they
// trigger nothing.
constexpr const char* kSeparatorTitle = "~-~";

void releaseAll(std::vector<UCustomSettingsItem*>& list)
{
    for (UCustomSettingsItem* item : list)
        item->release();
    list.clear();
}

void copyAll(const std::vector<UCustomSettingsItem*>& from, std::vector<UCustomSettingsItem*>& to)
{
    for (UCustomSettingsItem* item : from)
        to.push_back(static_cast<UCustomSettingsItem*>(item->clone()));
}

}  // namespace

UCustomViewSettings::UCustomViewSettings(const char* name, const char* title)
    : name(name ? name : ""), title(title ? title : "")
{
}

// The face is not copied: its in-class initialiser ties it to the new object, so calls through the
// copy's controller reach the copy. Items are cloned, which lets hidden flags change in one object
// without touching the other.
UCustomViewSettings::UCustomViewSettings(const UCustomViewSettings& other)
    : CmObject(other), IPresetStorage(), name(other.name), title(other.title), style(other.style),
      variant(other.variant)
{
    copyAll(other.items, items);
    copyAll(other.variants, variants);
}

UCustomViewSettings::~UCustomViewSettings()
{
    if (IController* outer = face.getInner())
    {
        // The pointer is cleared before the release, so code that runs during the release cannot
        // reach the outgoing controller through the face.
        face.setInner(nullptr);
        outer->release();
    }
    releaseAll(items);
    releaseAll(variants);
}

CmObject* UCustomViewSettings::clone() const
{
    return new UCustomViewSettings(*this);
}

int32 UCustomViewSettings::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IPresetStorage::iid.equals(iid))
    {
        *obj = static_cast<IPresetStorage*>(this);
        // The caller receives a counted reference and must release it.
        addRef();
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

CmObject* UCustomViewSettings::createPresetObject(CmObject*)
{
    return createStateAttributes();
}

bool UCustomViewSettings::applyPresetObject(CmObject* owner, CmObject* object)
{
    return applyState(owner, object);
}

// ---- items ------------------------------------------------------------------------

void UCustomViewSettings::addItem(UCustomSettingsItem* item)
{
    if (!item)
        return;
    // The size before the append is the item's position: the first item gets 0, the third gets 2.
    // Later moves leave this number alone.
    item->defaultIndex = int16(items.size());
    items.push_back(item);
}

void UCustomViewSettings::addVariant(UCustomSettingsItem* item)
{
    if (item)
        variants.push_back(item);
}

UCustomSettingsItem* UCustomViewSettings::findItem(const char* itemName) const
{
    if (!itemName)
        return nullptr;
    // Items are searched before variants, so an item hides a variant of the same name.
    for (UCustomSettingsItem* item : items)
        if (item->name.compare(itemName) == 0)
            return item;
    for (UCustomSettingsItem* item : variants)
        if (item->name.compare(itemName) == 0)
            return item;
    return nullptr;
}

UCustomSettingsItem* UCustomViewSettings::getItem(int32 index) const
{
    return index >= 0 && index < int32(items.size()) ? items[size_t(index)] : nullptr;
}

int32 UCustomViewSettings::indexOfItem(const UCustomSettingsItem* item) const
{
    auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : int32(found - items.begin());
}

UCustomSettingsItem* UCustomViewSettings::getVariant(int32 index) const
{
    return index >= 0 && index < int32(variants.size()) ? variants[size_t(index)] : nullptr;
}

bool UCustomViewSettings::takeItem(UCustomSettingsItem* item)
{
    auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end())
        return false;
    // The list's reference is not released here; the caller must put the item back into the list
    // or take charge of that reference.
    items.erase(found);
    return true;
}

void UCustomViewSettings::moveItemsBefore(UCustomSettingsItem* anchor, const std::vector<UCustomSettingsItem*>& moved)
{
    for (UCustomSettingsItem* item : moved)
    {
        if (item == anchor || !takeItem(item))
            continue;
        // The anchor is looked up again for each item because the erase and the insert shift
        // positions and invalidate iterators. With A B C D, anchor B and moved D, A, the list
        // becomes A D B C and then D A B C. If the anchor is missing, the item goes to the end.
        auto at = std::find(items.begin(), items.end(), anchor);
        items.insert(at, item);
    }
}

void UCustomViewSettings::moveItemsAfter(UCustomSettingsItem* anchor, const std::vector<UCustomSettingsItem*>& moved)
{
    for (UCustomSettingsItem* item : moved)
    {
        if (item == anchor || !takeItem(item))
            continue;
        auto at = std::find(items.begin(), items.end(), anchor);
        // The end iterator must not be advanced, so with a missing anchor the item is appended
        // instead.
        items.insert(at == items.end() ? at : at + 1, item);
    }
}

bool UCustomViewSettings::isItemEnabled(UCustomSettingsItem* item)
{
    if (!item || item->condition.isEmpty())
        return true;
    return UIWizard::instance()->evaluateCondition(item->condition.text(), asController());
}

// ---- state --------------------------------------------------------------------------

bool UCustomViewSettings::restoreState(FAttributes& attributes)
{
    // Hidden flags are applied item by item as they are read, but the order is collected in slots
    // and applied as a whole or not at all. For A B C with stored places 2, 0, 1 the slots become
    // B C A, and that order replaces the list. If A and B both claim place 0, the list keeps its
    // present order while the hidden flags already set remain.
    const size_t count = items.size();
    // A slot for each place in the list; a stored place beyond the list
    // cannot be kept and marks the state incomplete, so nothing grows
    // with what a settings file claims.
    std::vector<UCustomSettingsItem*> slots(count, nullptr);
    bool complete = true;
    bool orderChanged = false;
    for (size_t i = 0; i < count; ++i)
    {
        UCustomSettingsItem* item = items[i];
        FAttributes* member = attributes.getMember(item->name.text());
        if (!member)
        {
            complete = false;
            continue;
        }
        if (member->getInt64("Hidden") > 0)
        {
            // A stored hidden flag is ignored for a fixed item, which the context menu offers no
            // entry to bring back.
            if (!item->isFixed())
                item->setHidden(true);
        }
        else
            item->setHidden(false);

        int64 order = 0;
        if (!member->getInt("Order", order))
        {
            complete = false;
            continue;
        }
        if (order < 0)
            order = 0;
        // The range test must come first, since it guards the index into slots. A place already
        // taken counts as a duplicate and cancels the reordering.
        if (order >= int64(count) || slots[size_t(order)])
        {
            complete = false;
            continue;
        }
        slots[size_t(order)] = item;
        if (order != int64(i))
        {
            orderChanged = true;
            // A fixed item may not change its place: a stored order that would move it rejects the
            // reordering for the whole list.
            if (item->isFixed())
                complete = false;
        }
    }
    if (complete && orderChanged)
    {
        // At this point each item holds a slot of its own, so refilling the list loses none. Only
        // pointers move and the reference counts stay as they are.
        items.clear();
        for (UCustomSettingsItem* item : slots)
            if (item)
                items.push_back(item);
    }
    // Restoring returns to the item display. loadState therefore reads the stored variant after
    // this call, and a preset, which carries none, leaves the variant switched off.
    variant = -1;
    return true;
}

void UCustomViewSettings::storeState(FAttributes& attributes) const
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        auto* member = new FAttributes;
        // The flag is written just for hidden items; restoreState shows an item whose value is not
        // above zero.
        if (items[i]->isHidden())
            member->setInt("Hidden", 1);
        member->setInt("Order", int64(i));
        attributes.setObject(items[i]->name.text(), member, true);
    }
}

bool UCustomViewSettings::loadState()
{
    if (name.isEmpty())
        return false;
    CmObject* stored = FDefaultPool::instance()->getObject(name.text(), "Setup", "FAttributes", 0);
    if (!stored)
        return false;
    auto* attributes = static_cast<FAttributes*>(stored);
    restoreState(*attributes);
    int16 storedVariant = -1;
    // Without a stored variant the answer is false, although the items' state has been restored by
    // then.
    if (!attributes->getInt("Variant", storedVariant))
        return false;
    variant = storedVariant;
    return true;
}

void UCustomViewSettings::saveState()
{
    if (name.isEmpty())
        return;
    auto* attributes = new FAttributes;
    storeState(*attributes);
    // Written even when it is -1, so loadState can read back that the items were shown.
    attributes->setInt("Variant", variant);
    FDefaultPool::instance()->setObject(name.text(), "Setup", attributes, 0);
}

FAttributes* UCustomViewSettings::createStateAttributes()
{
    auto* attributes = new FAttributes;
    storeState(*attributes);
    return attributes;
}

bool UCustomViewSettings::applyState(CmObject*, CmObject* data)
{
    // The class test protects the static_cast, and foreign data is refused before anything has
    // changed.
    if (!data || !data->isKindOf("FAttributes"))
        return false;
    restoreState(*static_cast<FAttributes*>(data));
    rebuildView();
    // Dependents are told last, when the view already shows the new state.
    changed(1);
    return true;
}

// ---- the view -----------------------------------------------------------------------

UWindow* UCustomViewSettings::findWindow() const
{
    return UWindowDrawingPause::windowOf(view);
}

void UCustomViewSettings::attach(UView* newView, IController* controller, UViewLayouter* newLayouter)
{
    view = newView;
    layouter = newLayouter;
    IController* old = face.getInner();
    // Taking the new reference before giving up the old one keeps the controller alive when both
    // are the same object.
    if (controller)
        controller->addRef();
    face.setInner(controller);
    if (old)
        old->release();
}

void UCustomViewSettings::resetView()
{
    // Without view, global wizard or outer controller nothing is removed and no message is sent.
    if (!view || !UIWizard::getGlobal() || !face.getInner())
        return;
    auto* message = new FMessage("Reset State");
    message->setObjectAttr("Parent", view, 0);
    // The message goes out while the sub-views are still in place, so the outer controller can
    // still find them under the parent.
    face.getInner()->notify(message);
    message->release();
    // Asks for the first sub-view again on each pass, because removing one changes the list being
    // walked.
    while (UView* sub = view->getFirstSubView())
    {
        view->removeSubView(sub);
        sub->release();
    }
}

UView* UCustomViewSettings::createItemView(UCustomSettingsItem* item, IController* controller)
{
    if (!item)
        return nullptr;
    UIWizard* wizard = UIWizard::instance();
    UView* built = wizard->createTemplateView(item->name.text(), controller, nullptr);
    // The alternative is tried just when the item's own template gave no view.
    if (!built && !item->alternative.isEmpty())
        built = wizard->createTemplateView(item->alternative.text(), controller, nullptr);
    return built;
}

void UCustomViewSettings::buildItems(URect& rect)
{
    // Keeps the layouter suspended while sub-views are added one by one, then lets it lay out the
    // finished content once. The flag must be reset before layout is called.
    if (layouter)
        layouter->suspended = true;
    bool first = true;
    // Walks a copy of the list, so a template or condition that changes the items during the build
    // cannot invalidate the iteration.
    for (UCustomSettingsItem* item : std::vector<UCustomSettingsItem*>(items))
    {
        if (item->isHidden() || !isItemEnabled(item))
            continue;
        UView* itemView = createItemView(item, face.getInner());
        if (!itemView)
            continue;
        URect frame;
        itemView->getLocalRect(frame);
        // The first view keeps its own frame; each later one is placed at the edge of the space
        // covered so far. In a row, local widths of 50 and 30 starting at 0 give frames 0 to 50
        // and 50 to 80, and rect then spans 0 to 80. Skipped items leave no gap.
        if (!first)
        {
            if (style & kVertical)
                frame.offset(rect.left, rect.bottom);
            else
                frame.offset(rect.right, rect.top);
        }
        itemView->setFrame(frame);
        view->addSubView(itemView);
        if (first)
            rect = frame;
        else
            rect.join(frame);
        first = false;
    }
    if (layouter)
    {
        layouter->suspended = false;
        layouter->layout(view);
    }
}

void UCustomViewSettings::rebuildView()
{
    if (!view)
        return;
    // The pause lives until the method returns, so it spans the removal, the rebuilding and the
    // resizing of the window.
    UWindowDrawingPause pause(view);
    resetView();
    // Settings made of variants alone start with the first one. If there are no variants either,
    // getVariant gives null and the view stays empty.
    if (items.empty() && variant < 0)
        variant = 0;
    URect rect;
    if (variant < 0)
        buildItems(rect);
    else if (UCustomSettingsItem* shown = getVariant(variant))
    {
        if (UView* variantView = createItemView(shown, face.getInner()))
        {
            view->addSubView(variantView);
            rect = URect(0, 0, variantView->getWidth(), variantView->getHeight());
        }
        updateItemValues();
    }
    view->invalidateAll();
    if (style & kSizeWindow)
        if (UWindow* window = pause.getWindow())
        {
            USubViewLayoutHold hold(window);
            window->sizeToContent(0, 0);
        }
}

void UCustomViewSettings::setItemVisible(UCustomSettingsItem* item, bool visible)
{
    if (!item)
        return;
    // The flag changes even when no view is attached; rebuildView then does nothing, and the
    // choice shows up at the next build.
    item->setHidden(!visible);
    rebuildView();
}

void UCustomViewSettings::showAll()
{
    for (UCustomSettingsItem* item : items)
        item->setHidden(false);
    rebuildView();
}

bool UCustomViewSettings::getItemShortcut(UCustomSettingsItem*, UKeyCode&)
{
    return false;
}

UValue* UCustomViewSettings::findValue(const char* valueName)
{
    // The qualified call bypasses the face's own override. That override calls this method, so an
    // ordinary call through the face would recurse without end. checkCondition and
    // notifyController below rely on the same form.
    return face.UDelegatingController::findValue(valueName);
}

bool UCustomViewSettings::checkCondition(const char* conditionName)
{
    return face.UDelegatingController::checkCondition(conditionName);
}

int32 UCustomViewSettings::notifyController(FMessage* message)
{
    return face.UDelegatingController::notify(message);
}

// ---- context menu ---------------------------------------------------------------------

UMenu* UCustomViewSettings::buildContextMenu()
{
    auto* menu = new UMenu(translated("Customize View"), UMenuItem::kNoMnemonics);
    // Starts out false while a variant is shown, so "Show All" is then enabled even if no item is
    // hidden, as a way back to the items.
    bool everythingShown = variant < 0;
    for (size_t i = 0; i < items.size(); ++i)
    {
        UCustomSettingsItem* item = items[i];
        // Fixed items get no entry, but tags still follow the list index: if the item at index 0
        // is fixed, the first entry has tag 2.
        if (item->isFixed())
            continue;
        UMenuItem* entry = menu->appendItem(item->title.text(), int32(i) + kFirstItemTag, this, nullptr, 0);
        UKeyCode key;
        if (getItemShortcut(item, key))
            entry->setShortcut(key);
        entry->setEnabled(isItemEnabled(item));
        if (variant < 0 && !item->isHidden())
            entry->setChecked(true);
        else
            everythingShown = false;
    }
    if (!items.empty())
    {
        menu->appendItem(kSeparatorTitle, 0, nullptr, nullptr, 0);
        UMenuItem* showAllEntry = menu->appendItem(translated("Show All"), kShowAllTag, this, nullptr, 0);
        showAllEntry->setEnabled(!everythingShown);
        menu->appendItem(translated("Default"), kDefaultTag, this, nullptr, 0);
    }
    if (!variants.empty())
    {
        if (menu->getItemCount() > 0)
            menu->appendItem(kSeparatorTitle, 0, nullptr, nullptr, 0);
        for (size_t i = 0; i < variants.size(); ++i)
        {
            UMenuItem* entry =
                menu->appendItem(variants[i]->title.text(), kFirstVariantTag + int32(i), this, nullptr, 0);
            if (int32(i) == variant)
                entry->setChecked(true);
        }
    }
    if (!name.isEmpty())
        if (FPresetList* list = FPresetPool::instance()->getList(name.text(), 0))
        {
            // The cap keeps preset tags clear of the setup tag. With 30 presets the first 21 are
            // listed, using tags 2002 to 2022, and 2023 stays free for the dialog.
            const int32 count = std::min(list->countPresets(), kMaxMenuPresets);
            if (count > 0)
                menu->appendItem(kSeparatorTitle, 0, nullptr, nullptr, 0);
            for (int32 i = 0; i < count; ++i)
                menu->appendItem(list->getPresetName(i), kFirstPresetTag + i, this, nullptr, 0);
        }
    UIWizard* wizard = UIWizard::getGlobal();
    UIDescription* description = wizard ? wizard->getDescription() : nullptr;
    if (description && description->findTemplate("CustomViewSetup"))
    {
        menu->appendItem(kSeparatorTitle, 0, nullptr, nullptr, 0);
        menu->appendItem(translated("Setup..."), kSetupTag, this, nullptr, 0);
    }
    return menu;
}

void UCustomViewSettings::onMenuItem(UMenuItem* entry)
{
    if (entry)
        onMenuTag(entry->getTag());
}

void UCustomViewSettings::onMenuTag(int32 tag)
{
    if (tag >= kFirstItemTag && tag <= kLastItemTag)
    {
        // The variant is switched off first, because the rebuild inside setItemVisible would
        // otherwise show the variant again. Passing the current hidden flag as the wanted
        // visibility toggles the item.
        variant = -1;
        if (UCustomSettingsItem* item = getItem(tag - kFirstItemTag))
            setItemVisible(item, item->isHidden());
    }
    else if (tag == kShowAllTag)
    {
        variant = -1;
        showAll();
    }
    else if (tag == kDefaultTag)
    {
        UIDescription* description = UIWizard::instance()->getDescription();
        // The defaults come from a fresh settings object made from the skin under the same name.
        // Its state is written to an attribute set and applied like a preset, so this object, its
        // view and its controller stay in place.
        if (UCustomViewSettings* fresh = description ? description->getCustomSettings(name.text()) : nullptr)
        {
            auto* defaults = new FAttributes;
            fresh->storeState(*defaults);
            applyState(this, defaults);
            defaults->release();
            fresh->release();
        }
    }
    else if (tag >= kFirstVariantTag && tag <= kLastVariantTag)
    {
        // The tag minus the first variant tag is the list index: 1004 selects index 2. An index
        // past the list makes getVariant return null.
        variant = int16(tag - kFirstVariantTag);
        rebuildView();
    }
    else if (tag >= kFirstPresetTag && tag < kFirstPresetTag + kMaxMenuPresets)
    {
        if (name.isEmpty())
            return;
        if (FPresetList* list = FPresetPool::instance()->getList(name.text(), 0))
            if (CmObject* preset = list->getPresetObject(tag - kFirstPresetTag))
                applyState(this, preset);
    }
    else if (tag == kSetupTag)
        runSetupDialog();
}

bool UCustomViewSettings::popupContextMenu(const UPoint& where)
{
    if (!view || !face.getInner())
        return false;
    UView* shown = view;
    // Holds the view through the local pointer while the menu runs, since the chosen action may
    // change the view member or drop other references to the view.
    shown->incRef();
    UMenu* menu = buildContextMenu();
    UMenuItem* chosen = nullptr;
    int32 index = menu->popup(where, -1, nullptr, UMenu::kNoPreselect, &chosen);
    // The chosen entry belongs to the menu, so it is carried out before the menu is released.
    if (index >= 0 && chosen)
        onMenuItem(chosen);
    menu->release();
    shown->decRef();
    return true;
}

void UCustomViewSettings::runSetupDialog()
{
    auto* dialogController = new UCustomSettingsDlgController("CustomViewSetup", this);
    dialogController->runDialog(UWindow::kStoreLocation, translated("Setup..."));
    dialogController->release();
}
