// The studio's device panels: the sorted panel list, opening, toggling and
// closing panels, the "Device Panel OpenClose" messages, the panel menu and
// the panel strip.
#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "devices/PDeviceNode.h"
#include "devices/PPanelMaker.h"
#include "devices/PPanelStrip.h"
#include "devices/PStudio.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UTranslator.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UBaseView.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UPanel.h"

namespace {

// One message name serves both directions: openPanel sends it with "ID" and "Window",
// notifyPanelClosed with "ID" alone, so a listener can tell the two apart by whether "Window" is
// there.
constexpr const char* kPanelMessage = "Device Panel OpenClose";
constexpr const char* kPanelCategory = "Devices";
constexpr uint32 kPanelWindowStyle = 255;
constexpr int32 kStoredWindowKind = 4;

}  // namespace

// Answers null for a negative index and for one at or past the count, so getPanelName and
// togglePanel can pass an index on unchecked.
PPanelMaker* PStudio::getPanel(int32 index) const
{
    return index >= 0 && index < panels->getCount() ? static_cast<PPanelMaker*>(panels->at(index)) : nullptr;
}

void PStudio::dropPanel(PPanelMaker* panel)
{
    if (!panel)
        return;
    panel->close();
    if (UWindowManager* manager = UWindowManager::findInstance())
        manager->removeFactory(panel);
}

int32 PStudio::addPanel(const char* name, int32 cookie, PanelCreator creator, int32 translated)
{
    PPanelStripFactory::ensure();
    auto* panel = new PPanelMaker(name, cookie, creator, translated);
    panels->addSorted(panel);
    // The list keeps the panel from here on, so the creation reference is given up.
    panel->release();
    rebuildPanelStrip();
    if (GCommandManager* commands = GCommandManager::instance())
        commands->registerCommand(kPanelCategory, name, nullptr);
    changed(kPanelListChanged);
    return 1;
}

bool PStudio::removePanel(const char* name, int32 cookie)
{
    PPanelMaker* found = nullptr;
    for (int32 i = 0; i < panels->getCount() && !found; ++i) {
        PPanelMaker* panel = getPanel(i);
        // The cookie has to match in either case; a null name leaves it as the only test. The
        // search ends at the first match, so a second panel with the same name and cookie stays.
        if (panel->getCookie() == cookie && (!name || panel->getName().compare(name, 0) == 0))
            found = panel;
    }
    if (!found)
        return false;
    // Closing the panel and leaving the window manager come first, since the panel may not outlive
    // its removal from the list.
    dropPanel(found);
    panels->remove(found);
    rebuildPanelStrip();
    changed(kPanelListChanged);
    return true;
}

int32 PStudio::countPanels() const { return panels->getCount(); }

bool PStudio::getPanelName(int32 index, FString& out) const
{
    PPanelMaker* panel = getPanel(index);
    if (!panel)
        return false;
    out = panel->getName();
    return true;
}

UWindow* PStudio::getPanelWindow(const char* name)
{
    for (int32 i = 0; i < panels->getCount(); ++i)
        if (PPanelMaker* panel = getPanel(i); name && panel->getName().compare(name, 0) == 0)
            return panel->getWindow();
    return nullptr;
}

void PStudio::addPanelListener(CmObject* listener)
{
    if (listener)
        panelListeners->add(listener);
}

void PStudio::removePanelListener(CmObject* listener)
{
    panelListeners->remove(listener);
}

void PStudio::showPanelStrip()
{
    if (panelStrip) {
        static_cast<UWindow*>(panelStrip)->bringToFront();
        return;
    }
    // The panel plane holds the strip's creation reference.
    panelStrip = new PPanelStrip;
    panelStrip->addDependent(this);
}

void PStudio::closePanelStrip()
{
    if (!panelStrip)
        return;
    auto* strip = static_cast<UWindow*>(panelStrip);
    // The studio stops being a dependent and forgets the pointer before the window closes, so
    // nothing that close() sets off meets a strip that is half gone, and showPanelStrip can make a
    // new one straight afterwards.
    strip->removeDependent(this);
    panelStrip = nullptr;
    strip->close();
}

void PStudio::rebuildPanelStrip()
{
    // With no strip showing nothing is made, so adding or removing a panel does not bring one up.
    // An existing strip is closed and made again after the list has changed.
    if (!panelStrip)
        return;
    closePanelStrip();
    showPanelStrip();
}

UWindow* PStudio::openPanel(PPanelMaker* panel, bool show)
{
    if (!panel || !panel->getCreator())
        return nullptr;
    UScheme::setCurrentScheme(UScheme::getDefaultScheme());
    UView* view = panel->getCreator()(panel->getCookie());
    if (!view)
        return nullptr;
    // The view is recorded before it has a window. If setWindowized fails below, the panel is left
    // with a view and no window, which is the state togglePanel looks for and clears.
    panel->setView(view);
    UWindow* window = nullptr;
    if (view->isKindOf("UWindow")) {
        window = static_cast<UWindow*>(view);
    } else if (view->isKindOf("UBaseView")) {
        // A view that cannot get a window stays the panel's view.
        window = static_cast<UBaseView*>(view)->setWindowized(kStoredWindowKind, true, show);
        if (!window)
            return nullptr;
    } else {
        window = PDeviceNode::makeViewWindow(view, kPanelWindowStyle);
    }
    if (show)
        window->show();
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->addChildWindow(window);
    FMessage message(kPanelMessage);
    message.setStringAttr("ID", panel->getName().text());
    message.setObjectAttr("Window", window, 0);
    for (int32 i = 0; i < panelListeners->getCount(); ++i)
        panelListeners->at(i)->notify(&message);
    return window;
}

UWindow* PStudio::togglePanel(int32 index)
{
    PPanelMaker* panel = getPanel(index);
    if (!panel)
        return nullptr;
    if (panel->getView() && !panel->getWindow()) {
        // A view left without a window (it could not get one) is made anew.
        UView* orphan = panel->getView();
        panel->setView(nullptr);
        orphan->release();
    }
    if (!panel->getView())
        return openPanel(panel, true);
    UWindow* window = panel->getWindow();
    // A UPanel skips this step and goes straight to closing. Another window closes only when it is
    // already in front: if it lies behind, the first toggle raises it and the second closes it.
    if (!window->isKindOf("UPanel") && !window->isFrontWindow()) {
        window->bringToFront();
        return window;
    }
    // A quit request skips canClose(), so the window cannot refuse then. Null comes back whether
    // the window closed or refused.
    if (UController::isQuitRequested() || window->canClose())
        window->close();
    return nullptr;
}

UWindow* PStudio::togglePanelByName(const char* name)
{
    for (int32 i = 0; i < panels->getCount(); ++i)
        if (name && getPanel(i)->getName().compare(name, 0) == 0)
            return togglePanel(i);
    return nullptr;
}

void PStudio::notifyPanelClosed(PPanelMaker* panel)
{
    if (!panel)
        return;
    FMessage message(kPanelMessage);
    message.setStringAttr("ID", panel->getName().text());
    for (int32 i = 0; i < panelListeners->getCount(); ++i)
        panelListeners->at(i)->notify(&message);
}

void PStudio::appendPanelMenu(UMenu* menu)
{
    if (!menu)
        return;
    const UTranslator* translator = UTranslator::instance();
    for (int32 i = 0; i < panels->getCount(); ++i) {
        PPanelMaker* panel = getPanel(i);
        const char* name = panel->getName().text();
        const char* title = panel->isTranslated() && translator ? translator->lookup(name) : name;
        // Index 3 gives tag 0x12003. The OR equals an addition only while the index is below
        // 0x2000; beyond that the bits overlap and tags repeat. The item's name stays untranslated
        // even when its title is not.
        if (UMenuItem* item = menu->appendItem(title, kPanelMenuFirst | i, this, nullptr, 0))
            item->setName(name);
    }
}
