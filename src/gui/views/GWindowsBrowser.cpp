/*
 * Shows the application's windows as a tree and runs commands on the chosen ones, either in a
 * self-placing document window or, for application kind zero, in a modal dialog. The informer
 * feeds the tree from the desktop's window lists and rebuilds it when the desktop reports a
 * change. A button's edit arrives in the view's update, which forwards OK to the enclosing window
 * and hands other tags to runCommand. That gathers windows through the informer according to the
 * mode and then closes, raises, minimizes or restores them. The window's frame travels through one
 * settings group, read on construction and written on destruction.
 */
#include "gui/views/GWindowsBrowser.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "containers/CmContainer.h"
#include "containers/CmLinkedList.h"
#include "core/FInitializer.h"
#include "editing/GSelection.h"
#include "editing/GTree.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UOptionToggle.h"
#include "gui/controls/UTextButton.h"
#include "gui/dialogs/GWindowsBrowserDialog.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UHelpButton.h"
#include "gui/views/UOnlineHelp.h"

namespace {

UTranslatableString titleText("Windows");
UTranslatableString okText("OK");
UTranslatableString activateText("Activate");
UTranslatableString minimizeText("Minimize");
UTranslatableString restoreText("Restore");
UTranslatableString closeText("Close Windows");
UTranslatableString modeText("Mode");
UTranslatableString selectedText("Selected");
UTranslatableString cascadedText("Cascaded");
UTranslatableString allText("All");

constexpr char kGroup[] = "GWindowsBrowser";

bool enterDefaults()
{
    if (FDefaults* group = FDefaultPool::instance()->getGroup(kGroup, 0, true))
    {
        group->setIntDefault("Width", 350);
        group->setIntDefault("Height", 350);
        // A position of -1 means that no frame has been stored yet; the window's constructor tests
        // XPos for it.
        group->setIntDefault("XPos", -1);
        group->setIntDefault("YPos", -1);
    }
    return true;
}

FInitializer browserDefaults(enterDefaults, "GWindowsBrowser", nullptr);

// Null and objects of other classes give null, so callers can pass entry data straight in.
UWindow* asWindow(CmObject* object)
{
    return object && object->isKindOf("UWindow") ? static_cast<UWindow*>(object) : nullptr;
}

int32 metric(UScheme* scheme, int32 id)
{
    return scheme ? scheme->getMetric(id) : 0;
}

// Without a controller the kind counts as 0, which selects the modal dialog in openBrowser and
// adds the Activate button.
int32 appKind()
{
    UController* controller = UController::getController();
    return controller ? controller->getKind() : 0;
}

}  // namespace

// ---- GWindowsInformer ----

CmObject* GWindowsInformer::clone() const
{
    return nullptr;
}

GWindowsInformer::GWindowsInformer() : GTreeInformer(new GTree(nullptr, UDesktop::getDesktop(), 0), 3)
{
    getTree()->release();  // the informer keeps the only reference
    getTree()->setAllExpanded(true);
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->addDependent(this);
}

GWindowsInformer::~GWindowsInformer()
{
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->removeDependent(this);
}

// Order matters: viewers drop their references first, then the entries are unloaded, and only then
// are sizes computed from the rebuilt tree. Changes from any object but the desktop are ignored.
void GWindowsInformer::update(CmObject* changedObject, int32)
{
    if (!changedObject || changedObject != UDesktop::getDesktop())
        return;
    // The entries are about to go: no viewer may keep one selected, current
    // or open.
    for (int32 i = 0; CmObject* viewer = getViewer(i); ++i)
        if (viewer->isKindOf("GTreeViewer"))
        {
            static_cast<GTreeViewer*>(viewer)->getSelection()->removeAll();
            static_cast<GTreeViewer*>(viewer)->forgetEntries();
        }
    getTree()->unloadAll();
    getTree()->setAllExpanded(true);
    for (int32 i = 0; CmObject* viewer = getViewer(i); ++i)
        if (viewer->isKindOf("GTreeViewerBase"))
        {
            static_cast<GTreeViewerBase*>(viewer)->updateSize(true, true);
            static_cast<GTreeViewerBase*>(viewer)->redrawVisible();
        }
}

const char* GWindowsInformer::getName(CmObject* object)
{
    UWindow* window = asWindow(object);
    return window ? window->getName().text() : nullptr;
}

int32 GWindowsInformer::getIcon(CmObject*, bool, UBitmap*& icon)
{
    icon = nullptr;
    return -1;
}

bool GWindowsInformer::onEntryAction(GTreeEntry* entry, int32, int32, GTreeView*, int32 flags)
{
    // Bit 1 must be set and bit 2 clear: flags of 1 act, while 0 and 3 leave the action unhandled.
    if (!(flags & 1) || (flags & 2) || !entry)
        return false;
    UWindow* window = asWindow(entry->getDataObject());
    if (!window)
        return false;
    window->bringToFront();
    // The focus is given to the informer's first viewer, so it does not stay with the window just
    // raised.
    if (UController* controller = UController::getController())
        if (CmObject* viewer = getViewer(0); viewer && viewer->isKindOf("UView"))
            controller->setFocusView(static_cast<UView*>(viewer));
    return true;
}

bool GWindowsInformer::canHaveChildren(CmObject* object, CmObject*)
{
    return asWindow(object) != nullptr;
}

bool GWindowsInformer::getSubObjects(CmObject* object, CmContainer* container, int32& resultFlags)
{
    // Added with or, so flags the caller has already set survive.
    resultFlags |= 0x2;  // the windows' own order
    if (UWindow* window = asWindow(object))
    {
        CmIterator* iterator = window->getChildWindows().newIterator();
        while (CmObject* child = iterator ? iterator->next() : nullptr)
            container->add(child);
        // The iterator belongs to the caller of newIterator and must be deleted here; a null one
        // is harmless to delete.
        delete iterator;
    }
    return true;
}

// ---- GWindowsBrowserView ----

CmObject* GWindowsBrowserView::clone() const
{
    return nullptr;
}

// The tree takes the left side and the buttons a column of width cw on the right, one margin
// apart. With w 350, m 10 and bw 80, cw is 120, the tree spans 10 to 210 and the column 220 to
// 340.
GWindowsBrowserView::GWindowsBrowserView(const URect& frame) : UView(frame), informer(new GWindowsInformer)
{
    UScheme* scheme = getScheme();
    const int32 m = metric(scheme, UScheme::kMargin);
    const int32 bh = metric(scheme, UScheme::kButtonHeight);
    const int32 bw = metric(scheme, UScheme::kButtonWidth);
    const int32 cw = int32(std::trunc(1.5 * bw));
    const int32 w = getWidth();
    const int32 h = getHeight();

    treeView = new GTreeView(URect(m, m, w - 2 * m - cw, h - m), informer, 1082, 19, 16);
    treeView->setSizeMode(0xf00);
    addSubView(treeView);

    const int32 left = w - m - cw;
    const int32 right = w - m;
    int32 top = m;
    // Captures by reference, so each call places its button at the current top; advance top
    // between calls. Making this view the value's controller is what brings the click to update
    // with the given tag.
    auto addButton = [&](const char* text, int32 tag) {
        auto* button = new UTextButton(URect(left, top, right, top + bh), 0, nullptr, text);
        button->setSizeMode(0x700);
        button->getValue()->setController(this, tag);
        addSubView(button);
    };
    addButton(okText.getText(), kOk);
    top += bh + 2 * m;

    // The order must match the Mode enum, since runCommand compares the value's index with it; the
    // null ends the list.
    const char* modes[] = {selectedText.getText(), cascadedText.getText(), allText.getText(), nullptr};
    modeValue = new UStringListValue(modes);
    modeValue->setValue(kSelected);
    const int32 toggleHeight = bh - m / 2;
    addSubView(new UOptionToggle(URect(left, top, right, top + toggleHeight), 1, modeValue, modeText.getText(),
                                 (cw * 3) / 4));
    modeValue->release();  // the toggle holds it
    top += toggleHeight + m;

    // Without Activate top is not advanced, so the buttons below move up and leave no gap.
    if (appKind() == 0)
    {
        addButton(activateText.getText(), kActivate);
        top += bh + m;
    }
    addButton(minimizeText.getText(), kMinimize);
    top += bh + m;
    addButton(restoreText.getText(), kRestore);
    top += bh + m;
    addButton(closeText.getText(), kCloseWindows);

    if (UOnlineHelp::getOnlineHelp())
    {
        auto* help = new UHelpButton(URect(left, h - m - bh, right, h - m), 1, nullptr, "window/windows");
        help->setSizeMode(0x700);
        addSubView(help);
    }
    sizeToContent(m, m);
}

GWindowsBrowserView::~GWindowsBrowserView()
{
    // Gives back the reference that came from creating the informer in the constructor.
    informer->release();
}

void GWindowsBrowserView::update(CmObject* changedObject, int32 message)
{
    if (!changedObject || !changedObject->isKindOf("UValue") || message != 1)
        return;
    const int32 tag = static_cast<UValue*>(changedObject)->getTag();
    if (tag == kOk || tag == -1)
    {
        // The value is passed on unchanged because the window reads the same tag from it to decide
        // on closing.
        if (UView* window = getWindow())
            window->update(changedObject, 1);
        return;
    }
    runCommand(tag);
}

// Selected and Cascaded work on the same list and differ only in the class-wide minimize-children
// flag, which is set for the run and put back at the end. A tag that matches no command changes
// nothing.
void GWindowsBrowserView::runCommand(int32 tag)
{
    const int32 mode = modeValue ? modeValue->getValue() : kSelected;
    const bool savedMinimize = UWindow::isMinimizeChildren();
    UWindow::setMinimizeChildren(mode == kCascaded);
    std::vector<CmObject*> list;

    if (tag == kCloseWindows)
    {
        // The browser may itself be running as a modal dialog, so closing during a modal loop is
        // allowed for this step only and the former setting is restored after it.
        const bool savedClose = UWindow::isCloseDuringModal();
        UWindow::setCloseDuringModal(true);
        if (mode == kAll)
        {
            if (UDesktop* desktop = UDesktop::getDesktop())
            {
                // A copy: closing windows leave the desktop's list.
                CmIterator* iterator = desktop->getChildWindows().newIterator();
                while (CmObject* object = iterator ? iterator->next() : nullptr)
                    list.push_back(object);
                delete iterator;
            }
        }
        else
            informer->getSelectedObjects(list, true, nullptr);
        for (CmObject* object : list)
            if (UWindow* window = asWindow(object))
                window->requestClose();
        UWindow::setCloseDuringModal(savedClose);
    }
    else if (tag == kActivate || tag == kMinimize || tag == kRestore)
    {
        // Activate ignores All and uses the selection. Only the first selected object is raised,
        // but the loop below also takes every selected window out of the minimized state.
        if (tag == kActivate)
        {
            informer->getSelectedObjects(list, true, nullptr);
            if (UWindow* first = list.empty() ? nullptr : asWindow(list.front()))
                first->bringToFront();
        }
        else if (mode == kAll)
        {
            GTreeIterator iterator(informer->getTree(), informer->getTree()->getRoot(),
                                   GTreeIterator::kDeep | GTreeIterator::kExpandedOnly);
            while (GTreeEntry* entry = iterator.next())
            {
                CmObject* object = entry->getDataObject();
                // The root entry stands for the desktop, which must not be minimized itself; an
                // object already listed is not added twice.
                if (object && object != UDesktop::getDesktop() &&
                    std::find(list.begin(), list.end(), object) == list.end())
                    list.push_back(object);
            }
        }
        else
            informer->getSelectedObjects(list, true, nullptr);

        const bool minimise = tag == kMinimize;
        for (CmObject* object : list)
            if (UWindow* window = asWindow(object))
            {
                // Several windows lose their maximized state before being minimized, while a
                // single one keeps it. The count is of listed objects: with three listed, each
                // window gets both calls.
                if (minimise && list.size() > 1)
                    window->setMaximized(false);
                window->setMinimized(minimise);
            }
    }
    UWindow::setMinimizeChildren(savedMinimize);
}

// ---- GWindowsBrowserWindow ----

CmObject* GWindowsBrowserWindow::clone() const
{
    return nullptr;
}

GWindowsBrowserWindow::GWindowsBrowserWindow() : UDocWindow(URect(0, 0, 350, 350), kStyle, titleText.getText())
{
    URect local;
    getLocalRect(local);
    browserView = new GWindowsBrowserView(local);
    browserView->setSizeMode(0xf00);
    addSubView(browserView);

    FDefaults* group = FDefaultPool::instance()->getGroup(kGroup, 0, true);
    int32 x = -1, y = -1, width = 350, height = 350;
    if (group)
    {
        group->getInt("XPos", x);
        group->getInt("YPos", y);
        group->getInt("Width", width);
        group->getInt("Height", height);
    }
    // Only x decides. At -1 the stored size is not applied either, and moveOnScreen places the
    // window.
    if (x != -1)
    {
        setPosition(UPoint(x, y));
        setSize(UPoint(width, height));
    }
    else
        moveOnScreen();

    UScheme* scheme = getScheme();
    const int32 m = metric(scheme, UScheme::kMargin);
    const int32 bh = metric(scheme, UScheme::kButtonHeight);
    const int32 cw = int32(std::trunc(1.5 * metric(scheme, UScheme::kButtonWidth)));
    // The first pair is the smallest size, the second the largest. With m 10, bh 20 and cw 120 the
    // minimum is 240 by 190.
    setSizeLimits(URect(2 * cw, 7 * m + 6 * bh, 1000, 1000));
    // Comes last, so that the window appears with its frame and content already set.
    show();
}

GWindowsBrowserWindow::~GWindowsBrowserWindow()
{
    // Once this has stored a real XPos, the next browser window takes its frame from here instead
    // of placing itself.
    if (FDefaults* group = FDefaultPool::instance()->getGroup(kGroup, 0, true))
    {
        UPoint size;
        UPoint position;
        getSize(size);
        getPosition(position);
        group->setInt("Width", size.h);
        group->setInt("Height", size.v);
        group->setInt("XPos", position.h);
        group->setInt("YPos", position.v);
    }
}

// Receives what the view forwards; command tags do not get this far, as the view runs them itself.
void GWindowsBrowserWindow::update(CmObject* changedObject, int32 message)
{
    if (!changedObject || !changedObject->isKindOf("UValue") || message != 1)
        return;
    const int32 tag = static_cast<UValue*>(changedObject)->getTag();
    if (tag == GWindowsBrowserView::kOk || tag == -1)
        requestClose();
}

void GWindowsBrowserWindow::openBrowser()
{
    if (appKind() != 0)
    {
        if (UDesktop* desktop = UDesktop::getDesktop())
        {
            CmIterator* iterator = desktop->getChildWindows().newIterator();
            while (CmObject* object = iterator ? iterator->next() : nullptr)
                if (object->isKindOf("GWindowsBrowserWindow"))
                {
                    static_cast<UWindow*>(object)->bringToFront();
                    // The early return skips the delete after the loop, so the iterator has to go
                    // here.
                    delete iterator;
                    return;
                }
            delete iterator;
        }
        new GWindowsBrowserWindow;  // shows itself; its plane holds it
        return;
    }
    auto* dialog = new GWindowsBrowserDialog;
    dialog->runModal();
    // runModal has returned by now, so the reference from new can be given up.
    dialog->release();
}
