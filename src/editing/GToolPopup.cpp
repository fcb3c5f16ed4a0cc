/*
 * Shows a floating palette of tool buttons at the mouse and reports the choice to an edit
 * controller. Construction gathers the tools, lays out one GToolButton for each, places the window
 * and shows it. The buttons report back to update, which posts "Select Tool" for a changed value
 * and forwards a changed tool directly. Mouse movement only highlights buttons; the release of the
 * mouse picks, if asked to, and closes the window.
 */
#include "editing/GToolPopup.h"

#include "containers/CmLinkedList.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "editing/GEditController.h"
#include "editing/GTool.h"
#include "editing/GToolButton.h"
#include "frame/UController.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

// A borderless floating window without title bar.
constexpr uint32 kPopupStyle = 0x10000200;

UBitmap* findToolPopupBitmap()
{
    UIWizard* wizard = UIWizard::getGlobal();
    UIDescription* description = wizard ? wizard->getDescription() : nullptr;
    return description ? description->getBitmap(GToolPopup::kButtonBitmap) : nullptr;
}

// The buttons of the pop-up, in order, without references.
std::vector<GToolButton*> toolButtonsOf(const UView* view)
{
    // The pointers are gathered before use, so callers iterate over a vector and not the live
    // subviews. They are borrowed and valid only while the buttons stay in the view.
    std::vector<GToolButton*> buttons;
    CmIterator* subViews = view->newSubViewIterator();
    while (subViews && !subViews->isDone())
        if (CmObject* object = subViews->next(); object && object->isKindOf("GToolButton"))
            buttons.push_back(static_cast<GToolButton*>(object));
    delete subViews;
    return buttons;
}

}  // namespace

CmObject* GToolPopup::clone() const
{
    // A pop-up cannot be copied; callers get null.
    return nullptr;
}

GToolPopup::GToolPopup(GEditController* editor, bool pick) : GToolPopup(editor, pick, nullptr) {}

GToolPopup::GToolPopup(GEditController* editor, bool pick, CmContainer* tools)
    : UPopupWindow(URect(0, 0, 1, 1), kPopupStyle, nullptr), controller(editor), pickOnRelease(pick)
{
    setStateBits(kPopupCloseOnDeactivate, true);
    UBitmap* bitmap = findToolPopupBitmap();
    // Without a skin bitmap or a controller the window stays empty, 1 by 1, and is not shown.
    if (!bitmap || !controller)
        return;
    if (tools)
    {
        build(bitmap, tools);
        return;
    }
    // The visible tools of all the editor's units, not owned by the list.
    CmLinkedList visible;
    controller->collectTools(&visible, false);
    build(bitmap, &visible);
}

GToolPopup::~GToolPopup() = default;

int32 GToolPopup::getColumnCount(int32 toolCount)
{
    // Gives two rows at most, with at least four columns: 5 tools give 4 columns, 9 give 5,
    // filling rows of 5 and 4.
    const int32 half = (toolCount + 1) / 2;
    return half < 4 ? 4 : half;
}

void GToolPopup::build(UBitmap* bitmap, CmContainer* tools)
{
    // The bitmap holds four states stacked vertically; one 31 wide and 121 high gives a button
    // frame of 30 by 30.
    URect frame(0, 0, bitmap->getWidth() - 1, (bitmap->getHeight() - 1) / 4);
    const int32 columns = getColumnCount(tools->getCount());
    int32 index = 0;
    CmIterator* iterator = tools->newIterator();
    while (iterator && !iterator->isDone())
    {
        CmObject* object = iterator->next();
        if (!object || !object->isKindOf("GTool"))
            continue;
        auto* tool = static_cast<GTool*>(object);
        // Balances the reference the button takes over and releases in its destructor.
        tool->addRef();
        auto* button = new GToolButton(frame, bitmap, tool, 0, nullptr);
        button->setController(this, index);
        addSubView(button);
        // Counts only real tools, so skipped objects leave no gap in the numbering or the grid.
        ++index;
        // With 4 columns, the fifth button starts a new row at the left, directly below the first.
        if (index % columns == 0)
            frame.moveTo(UPoint(0, frame.bottom));
        else
            frame.offset(frame.getWidth(), 0);
    }
    delete iterator;
    // Must precede the placement, which uses the window's final width and height.
    sizeToContent(0, 0);

    UPoint mouse;
    UController::getMouseLocation(mouse);
    const URect first(0, 0, bitmap->getWidth() - 1, (bitmap->getHeight() - 1) / 4);
    // Puts the middle of the first button under the mouse: a 30 wide button moves the window 15
    // left and 15 up. moveInside then corrects this near the desktop's border.
    mouse.h -= first.getWidth() / 2;
    mouse.v -= first.getWidth() / 2;
    URect placed(mouse, getWidth(), getHeight());
    placed.moveInside(UDesktop::getDesktopRect());
    setPosition(UPoint(placed.left, placed.top));
    if (UController* application = UController::getController())
        application->setCursor(nullptr, nullptr);
    show();
}

void GToolPopup::update(CmObject* subject, int32 message)
{
    if (!controller || message != 1 || !subject)
        return;
    if (subject->isKindOf("UValue"))
    {
        // Posted instead of called directly; without a messenger the message is released here,
        // since nobody else takes it.
        auto* select = new FMessage("Select Tool");
        select->setIntAttr("Index", static_cast<UValue*>(subject)->getTag());
        if (FMessenger* messenger = FMessenger::instance())
            messenger->post(controller, select);
        else
            select->release();
    }
    else if (subject->isKindOf("GTool"))
        controller->update(subject, 1);
}

bool GToolPopup::onMouseUp(const UPoint& point)
{
    if (pickOnRelease)
    {
        // Handling the press may close and release the window, so an extra reference keeps it
        // alive until the count has been read.
        addRef();
        UView::onMouseDown(point);
        // A count of 1 means only the reference added above is left. Releasing it ends the object,
        // so the method must return without touching any member or calling close.
        if (getRefCount() == 1)
        {
            release();
            return true;
        }
        release();
    }
    close();
    return true;
}

bool GToolPopup::onMouseMove(const UPoint& point)
{
    hiliteAt(point, true);
    return true;
}

bool GToolPopup::onMouseEnter()
{
    UPoint point;
    getMousePosition(point);
    hiliteAt(point, true);
    return true;
}

bool GToolPopup::onMouseLeave()
{
    // With any false the point is ignored and every highlight is cleared.
    hiliteAt(UPoint(), false);
    return true;
}

void GToolPopup::hiliteAt(const UPoint& point, bool any)
{
    // Every button is set, not just the one hit, so the highlight of the button the mouse left
    // goes out in the same pass.
    for (GToolButton* button : toolButtonsOf(this))
        button->setHilite(any && button->getFrame().pointInside(point));
}
