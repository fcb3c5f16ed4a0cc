#include "gui/layout/UCustomView.h"

#include "containers/CmArray.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "gui/controls/UContextMenu.h"
#include "gui/graphics/UPoint.h"
#include "gui/layout/UCustomGroupView.h"
#include "gui/layout/UCustomViewLayouts.h"
#include "gui/layout/UCustomViewSettings.h"

namespace {

constexpr int32 kSecondaryButton = 4;
constexpr int32 kOptionKey = 0x2;
constexpr int32 kCommandKey = 0x4;

}  // namespace

UCustomView::UCustomView(UCustomViewSettings* newSettings, IController* controller, const URect& frame)
    : UView(frame), UViewLayouter(0), settings(newSettings)
{
    if (!settings)
        return;
    style = (settings->getStyle() & UCustomViewSettings::kVertical) ? (kEqualSize | kColumn) : (kEqualSize | kRow);
    settings->attach(this, controller, this);
    setSecondaryClicks(!settings->isExtended());
    stateFlags |= kStateToLoad;
}

UCustomView::~UCustomView()
{
    if (!settings)
        return;
    if (!isStateToLoad())
        settings->saveState();
    settings->detachView();
    settings->release();
    settings = nullptr;
}

CmObject* UCustomView::clone() const
{
    // Settings show one view: the copy gets copied settings.
    auto* settingsCopy = settings ? static_cast<UCustomViewSettings*>(settings->clone()) : nullptr;
    auto* copy = new UCustomView(settingsCopy, settings ? settings->getInnerController() : nullptr, getFrame());
    static_cast<UViewLayouter&>(*copy) = *this;
    return copy;
}

void UCustomView::replaceSettings(UCustomViewSettings* newSettings)
{
    if (settings)
        settings->release();
    settings = newSettings;
}

void UCustomView::setStateToLoad(bool state)
{
    stateFlags = int16(state ? (stateFlags | kStateToLoad) : (stateFlags & ~kStateToLoad));
}

void UCustomView::addSettingsMenu(FMessage* message)
{
    if (!settings || !settings->isExtended() || (settings->getStyle() & UCustomViewSettings::kNoMenu))
        return;
    CmObject* menuObject = message->getObjectAttr("ContextMenu");
    if (!menuObject || !menuObject->isKindOf("UContextMenu"))
        return;
    static_cast<UContextMenu*>(menuObject)->addItem(settings->buildContextMenu());
}

int32 UCustomView::notify(FMessage* message)
{
    if (!settings || !message)
        return UView::notify(message);
    if (message->is("ContextMenu"))
    {
        addSettingsMenu(message);
        return 2;
    }
    if (message->is("UExpandViewAware"))
        return 1;
    return 0;
}

bool UCustomView::onMouseDown(const UPoint& point)
{
    if (!settings || settings->isExtended() || UController::getEventMouseButtons() != kSecondaryButton ||
        (UController::getKeyModifiers() & (kOptionKey | kCommandKey)) == (kOptionKey | kCommandKey))
        return UView::onMouseDown(point);

    UView* hit = findSubViewAt(point, true);
    if (hit && (hit->getFlags() & kSecondaryClicks) && UView::onMouseDown(point))
        return true;

    UPoint global(point);
    localToGlobal(global);
    CmArray nested;
    findSubViewsOfClass("UCustomView", nested, true);
    for (int32 i = 0; i < nested.getCount(); ++i)
    {
        auto* candidate = static_cast<UCustomView*>(nested.at(i));
        UPoint local(point);
        localToWindow(local);
        candidate->windowToLocal(local);
        if (candidate->containsPoint(local) && candidate->settings)
        {
            candidate->settings->popupContextMenu(global);
            return true;
        }
    }
    settings->popupContextMenu(global);
    return true;
}

bool UCustomView::placeSubView(UView* view, const URect& rect, bool redraw)
{
    const bool placed = UView::placeSubView(view, rect, redraw);
    if (placed)
        layout(this);
    return placed;
}

bool UCustomView::attached(UView* newParent)
{
    const bool result = UView::attached(newParent);
    if (settings && isStateToLoad())
    {
        setStateToLoad(false);
        settings->loadState();
        settings->rebuildView();
    }
    UView* first = getFirstSubView();
    if (first && first->isKindOf("UCustomGroupView"))
        static_cast<UCustomGroupView*>(first)->updateSizeLimits();
    return result;
}

// ---- UExtCustomView ---------------------------------------------------------------

UExtCustomView::UExtCustomView(UCustomViewLayouts* newLayouts, IController* controller, const URect& frame)
    : UCustomView(newLayouts ? newLayouts->createCurrentSettings() : nullptr, controller, frame), layouts(newLayouts)
{
    if (layouts)
        layouts->attach(this, controller);
}

UExtCustomView::~UExtCustomView()
{
    if (!layouts)
        return;
    layouts->storeCurrent();
    layouts->attach(nullptr, nullptr);
    layouts->release();
    layouts = nullptr;
}

CmObject* UExtCustomView::clone() const
{
    auto* layoutsCopy = layouts ? static_cast<UCustomViewLayouts*>(layouts->clone()) : nullptr;
    UCustomViewSettings* shown = getSettings();
    return new UExtCustomView(layoutsCopy, shown ? shown->getInnerController() : nullptr, getFrame());
}

int32 UExtCustomView::notify(FMessage* message)
{
    if (!layouts || !message || !message->is("ContextMenu"))
        return UCustomView::notify(message);
    CmObject* menuObject = message->getObjectAttr("ContextMenu");
    if (menuObject && menuObject->isKindOf("UContextMenu"))
        static_cast<UContextMenu*>(menuObject)->addItem(layouts->buildLayoutMenu());
    addSettingsMenu(message);
    return 2;
}
