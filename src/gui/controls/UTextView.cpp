/*
 * Shows a text over several lines, keeps it in step with an optional value and lets the user edit
 * it. The view's name is the one store of the text: the constructor, the value's change notices
 * and the edit dialog write it, while drawing, the Copy item and the dialog read it back. A text
 * or width change ends in a repaint of the whole window, because the view paints nothing behind
 * its text.
 */
#include "gui/controls/UTextView.h"

#include "core/CmString.h"
#include "core/FMessage.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UContextMenu.h"
#include "gui/controls/UFormatString.h"
#include "gui/controls/UTextEditorDialog.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UClipboard.h"
#include "gui/views/UWindow.h"

namespace {

UTranslatableString textViewCopyText("Copy");
UTranslatableString textViewEditTitle("Edit");
constexpr int32 kTextViewCopyTag = 1;
static_assert(UTextView::kBreakLongWords == UFormatString::kBreakLongWords, "the view hands the flag to the layout");

}  // namespace

UTextView::UTextView(const URect& frame, const char* text, int32 viewStyle, UValue* viewValue)
    : UView(frame), style(viewStyle), value(viewValue)
{
    // The base version stores the text without the comparison and repaint that this class's
    // setName adds.
    UView::setName(text);
    if (UScheme* scheme = UScheme::getScheme())
        font = scheme->getFont(UScheme::kLabelFont);
    if (value)
    {
        // Fetches the value's text by the same path as a later change notice, so with a value the
        // text argument is replaced at once.
        update(value, 1);
        value->addRef();
        value->addDependent(this);
    }
}

UTextView::UTextView() = default;

UTextView::~UTextView()
{
    if (value)
    {
        // Leaves the value's dependents first, since the release may drop the last reference.
        value->removeDependent(this);
        value->release();
    }
}

CmObject* UTextView::clone() const
{
    // Built without a value because the name already carries the text; the binding is then made by
    // hand.
    auto* copy = new UTextView(getFrame(), getName().text(), style, nullptr);
    copy->font = font;
    copy->editListener = editListener;
    if (value)
    {
        // Each view releases only its own reference.
        copy->value = value;
        value->addRef();
        value->addDependent(copy);
    }
    return copy;
}

void UTextView::setFont(const UFont& newFont)
{
    font = newFont;
}

void UTextView::update(CmObject* subject, int32 code)
{
    if (!subject || subject != value || code != 1)
        return;
    FString text;
    value->getText(text);
    setName(text.text());
}

void UTextView::setName(const char* text)
{
    // Null counts as the empty text.
    if (getName() == FString(text ? text : ""))
        return;
    UView::setName(text);
    redrawVisible();
}

bool UTextView::onSizeChanged(const URect& oldBounds)
{
    UView::onSizeChanged(oldBounds);
    // The width decides line breaks and alignment; an empty text has neither.
    if (!getName().isEmpty() && getBounds().getWidth() != oldBounds.getWidth())
        redrawVisible();
    return true;
}

bool UTextView::redraw(const URect&)
{
    invalidateAll();
    if (isVisible() && !isDrawingDeferred())
        if (UView* window = getWindow(); window && window->isKindOf("UWindow"))
            static_cast<UWindow*>(window)->redrawWindow(true);
    return true;
}

bool UTextView::draw(const URect&)
{
    UDrawPort port(this);
    const URect rect(0, 0, getWidth(), getHeight());
    port.setFont(font);
    if (style & kShortened)
    {
        // Shortens a copy, so Copy and the dialog still get the full text.
        FString shortened(getName());
        UFormatString::truncate(&port, shortened, rect, UFormatString::kTruncateMiddle);
        UFormatString::drawText(&port, shortened.text(), rect, font, getLayoutFlags());
    }
    else
        UFormatString::drawText(&port, getName().text(), rect, font, getLayoutFlags());
    return true;
}

int32 UTextView::notify(FMessage* message)
{
    if (!message || !(style & kEditable))
        return 0;
    if (message->is("ContextMenu"))
    {
        CmObject* menu = message->getObjectAttr("ContextMenu");
        if (!menu || !menu->isKindOf("UContextMenu"))
            return 0;
        // The item names this view as its target; the choice is handled below as "MenuSelect" with
        // the same tag.
        static_cast<UContextMenu*>(menu)->appendItem(textViewCopyText.getText(), kTextViewCopyTag, this, nullptr, 0);
        return 2;
    }
    if (message->is("MenuSelect") && message->getIntAttr("Tag") == kTextViewCopyTag)
    {
        auto* text = new CmString(getName().text());
        if (UClipboard* clipboard = UClipboard::getClipboard())
            clipboard->add(text);
        text->release();
        return 1;
    }
    return 0;
}

bool UTextView::onMouseDown(const UPoint& where)
{
    if (!(style & kEditable))
        return UView::onMouseDown(where);
    URect local;
    getLocalRect(local);
    auto* dialog = new UTextEditorDialog(local, textViewEditTitle.getText(), 0);
    dialog->setFont(font);
    dialog->setText(getName().text());
    dialog->runModal();
    if (!dialog->isCancelled())
    {
        // Only the name is written here, not a bound value, whose next notice therefore replaces
        // the edited text. The name is set before the listener is told, so the listener can read
        // the new text from the view.
        setName(dialog->getText());
        if (editListener)
        {
            auto* edited = new FMessage("Text Edit");
            edited->setObjectAttr("TextView", this, 0);
            editListener->notify(edited);
            edited->release();
        }
    }
    dialog->release();
    return true;
}
