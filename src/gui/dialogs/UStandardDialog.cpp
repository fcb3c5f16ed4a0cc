/*
 * Builds a modal dialog around one content view and turns button values into a result. The
 * constructor places the content, sizes the window to it, widens it for the buttons and only then
 * adds them. Afterwards update() handles presses by the tag of the changed value, while notify()
 * handles the messages of a skin; both record the result in the cancelled flag, which starts as
 * true.
 */
#include "gui/dialogs/UStandardDialog.h"

#include <cstring>

#include "core/FMessage.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"
#include "gui/views/UDialog.h"

namespace {
int32 dialogMetric(const char* name, int32 fallback)
{
    UScheme* scheme = UDialog::getDialogScheme();
    return scheme ? scheme->getMetric(UScheme::getMetricId(name)) : fallback;
}

const char* titleFor(UView* content, const char* title)
{
    if (title)
        return title;
    return content ? content->getName().text() : "";
}
}  // namespace

UStandardDialog::UStandardDialog(UView* content, uint32 dialogStyle, bool hasCancel, const char* title,
                                 const char* helpTopic, IController* windowController)
    : UModalDialog(content ? content->getFrame() : URect(0, 0, 200, 100), dialogStyle,
                   titleFor(content, title))
{
    if (windowController)
        setController(windowController);
    const bool skinned = (style & kSkinStyle) != 0;
    const int32 m = skinned ? 0 : dialogMetric("margin", 8);
    const int32 bh = skinned ? 0 : dialogMetric("buttonheight", 20);
    const int32 bw = dialogMetric("buttonwidth", 80);
    if (content) {
        URect placed(content->getFrame());
        // The content moves so that its top left corner lands on the margin: from (30, 40) with a
        // margin of 8 the offset is (-22, -32), giving (8, 8).
        placed.offset(m - placed.left, m - placed.top);
        content->setFrame(placed, true);
        content->addRef();  // the caller keeps its own reference
        addSubView(content);
        sizeToContent(m, bh + 2 * m);
    }
    const int32 buttons = 1 + (hasCancel ? 1 : 0) + (helpTopic ? 1 : 0);
    // The button row has a margin before, between and after the buttons. With the fallback sizes,
    // three buttons need 3 * 80 + 4 * 8 = 272.
    const int32 needed = buttons * bw + (buttons + 1) * m;
    if (getWidth() < needed) {
        URect widened(getFrame());
        widened.right = widened.left + needed;
        UWindow::setFrame(widened, false);
    }
    // From now on the content follows every edge of the dialog.
    if (content)
        content->setSizeMode(kAttachAll);
    addStandardButtons(1, hasCancel ? -1 : -2);
    if (helpTopic)
        addHelpButton(helpTopic);
    if (content)
        setStateKey(content->getClassName());
    // The size reached here becomes the minimum, so the user can enlarge the dialog but not shrink
    // it below its content and buttons.
    setSizeLimits(URect(getWidth(), getHeight(), 0x7FFFFFFF, 0x7FFFFFFF));
}

UStandardDialog::~UStandardDialog() = default;

bool UStandardDialog::isA(const char* className) const
{
    return className && std::strcmp(className, "UStandardDialog") == 0;
}

bool UStandardDialog::isKindOf(const char* className) const
{
    return UStandardDialog::isA(className) || UModalDialog::isKindOf(className);
}

void UStandardDialog::update(CmObject* changedObject, int32)
{
    if (!changedObject || !changedObject->isKindOf("UValue"))
        return;
    auto* value = static_cast<UValue*>(changedObject);
    // Only a positive value counts as a press; a button value that goes back to 0 is ignored.
    if (value->getValue() <= 0)
        return;
    if (value->getTag() == 1) {
        if (controller) {
            FMessage apply("modal apply");
            if (controller->notify(&apply) == -1)
                return;
        }
        // Set before closing, so that code run by close() already reads the dialog as confirmed.
        cancelled = false;
        close();
    } else if (value->getTag() == -1) {
        requestClose();
    }
}

int32 UStandardDialog::notify(FMessage* message)
{
    if (message && message->is("modal ok")) {
        cancelled = false;
        return 1;
    }
    // A skin's cancel message must not confirm the dialog.
    if (message && message->is("modal cancel"))
        return 1;
    return UWindow::notify(message);
}
