#include "gui/controls/UTextEdit.h"

#include <cstring>

#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "containers/CmArray.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/controls/UTextKeys.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValue.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/ULanguageInfo.h"
#include "gui/views/UWindow.h"
#include "platform/text/UnicodeText.h"
#include "platform/window/EditField.h"
#include "platform/window/EventCodes.h"

namespace tp = tw::platform;

namespace {

UTextEditCell* openCell = nullptr;
bool closingByKey = false;

// The framework's virtual keys the field moves with, and their Mac codes.
struct FieldKey
{
    uint8 virtualKey;
    uint32 keyCode;
};
constexpr FieldKey kFieldKeys[] = {
    {UVirtualKeys::kBackspace, 0x33}, {UVirtualKeys::kDel, 0x75},  {UVirtualKeys::kLeft, 0x7B},
    {UVirtualKeys::kRight, 0x7C},     {UVirtualKeys::kHome, 0x73}, {UVirtualKeys::kEnd, 0x77},
};
// Command letters of the field's own edits, by letter.
constexpr struct
{
    char letter;
    uint32 keyCode;
} kFieldCommandLetters[] = {{'A', 0x00}, {'C', 0x08}, {'V', 0x09}, {'X', 0x07}, {'Z', 0x06}};

// The selection's background.
const UBrush& getSelectionBrush()
{
    static const UBrush brush(UColor(0x00B4D5FEu));
    return brush;
}

using UTextKeys::frameworkEncoding;
using UTextKeys::toPlatformModifiers;

bool isEditCommandKey(const UKeyCode& key)
{
    GCommandManager* manager = GCommandManager::instance();
    if (!manager)
        return false;
    static constexpr const char* kEditCommands[] = {"Undo", "Redo", "Copy", "Paste", "Cut", "Select All"};
    for (const char* command : kEditCommands)
    {
        // The manager keeps its key commands: the list only points at them.
        CmArray keys;
        if (!manager->collectKeyCommands("Edit", command, keys))
            continue;
        for (int32 i = 0; i < keys.getCount(); ++i)
            if (static_cast<GKeyCommand*>(keys.at(i))->getKey().isEqual(key))
                return true;
    }
    return false;
}

// A modal dialog whose style word has its top bit set: the keys that close
// a field (Return, Enter, Escape) reach the dialog after the field.
bool isDialogThatHearsFieldKeys(UView* window)
{
    return window && window->isKindOf("UModalDialog") && (static_cast<UWindow*>(window)->getStyle() & 0x80000000u);
}

}  // namespace

// ---- the cell ---------------------------------------------------------------------------------

CmObject* UTextEditCell::clone() const
{
    return nullptr;
}

UTextEditCell::UTextEditCell() = default;

UTextEditCell::~UTextEditCell()
{
    close();
}

bool UTextEditCell::isClosingByKey()
{
    return closingByKey;
}

UTextEditCell* UTextEditCell::getOpenCell()
{
    return openCell;
}

void UTextEditCell::attach(UTextDisplay* control, UValue* edited)
{
    view = control;
    setValue(edited);
}

void UTextEditCell::setValue(UValue* edited)
{
    value = edited;
    if (value)
        value->getText(text);
}

void UTextEditCell::open(const UFont& font, const UBrush& fieldBrush, int32)
{
    brush = fieldBrush;
    if (brush.getColor() == font.getColor())
        brush.getColor().invert();
    if (!value || !value->isEnabled() || (flags & kClosing) || !view || !view->getWindow() || openCell)
        return;
    value->getText(text);
    auto opened = std::make_unique<tp::EditField>(frameworkEncoding());
    opened->setPassword((flags & kPassword) != 0);
    opened->setFrameworkText(text.text());
    opened->selectAll();
    field = std::move(opened);
    openCell = this;
    if (UController* app = UController::getController())
        app->setEditView(view);
    view->invalidateAll();
}

void UTextEditCell::close()
{
    if (!field)
        return;
    flags |= kClosing;
    const std::string typed = field->getFrameworkText();
    field.reset();
    if (openCell == this)
        openCell = nullptr;
    if (view)
    {
        UView* window = view->getWindow();
        if (window && window->isKindOf("UWindow") && (static_cast<UWindow*>(window)->getStyle() & 0x80000))
            window->invalidateAll();
        else
            view->invalidateAll();
    }
    if (UController* app = UController::getController(); app && UController::getEditView() == view)
        app->setEditView(nullptr);
    if (value && value->isEnabled())
    {
        if (std::strcmp(typed.c_str(), text.text()) != 0)
            commit(typed.c_str());
        else if (value->getController() && closingByKey &&
                 ((flags & kAlwaysNotify) || UController::getKeyModifiers() != 0))
            value->notifyOwner();
    }
    if (view)
        view->changed(1);
    flags &= ~kClosing;
}

void UTextEditCell::commit(const char* typed)
{
    text = typed ? typed : "";
    if (!value->isEnabled())
        return;
    const bool bracket = value->isNotifyOnEdit();
    if (bracket)
        value->beginEdit();
    value->setText(text.text());
    // The value shows what it made of the input ("007" reads back as "7").
    value->getText(text);
    if (bracket)
        value->endEdit();
}

void UTextEditCell::getText(FString& out) const
{
    if (field)
        out = field->getFrameworkText().c_str();
    else
        out = text;
}

void UTextEditCell::setText(const char* newText)
{
    if (field)
    {
        field->setFrameworkText(newText);
        return;
    }
    if (value)
        commit(newText);
    else
        text = newText ? newText : "";
}

bool UTextEditCell::refresh()
{
    if (value)
        value->getText(text);
    if (!field)
        return false;
    field->setFrameworkText(text.text());
    return true;
}

void UTextEditCell::setSelection(int32 start, int32 end)
{
    if (field)
        field->setSelection(start, end);
}

bool UTextEditCell::typeKey(const UKeyCode& key)
{
    if (!field)
        return false;
    const uint32 modifiers = toPlatformModifiers(key.modifiers);
    for (const FieldKey& each : kFieldKeys)
        if (each.virtualKey == key.virtualKey)
            return field->handleKey(each.keyCode, modifiers, nullptr);
    if (key.modifiers & UKeyCode::kCommand)
    {
        const char letter = key.virtualKey >= UKeyCode::kFirstLetterKey ? char(key.virtualKey - UKeyCode::kCharacterKeyOffset) : 0;
        for (const auto& each : kFieldCommandLetters)
            if (each.letter == letter)
                return field->handleKey(each.keyCode, modifiers, nullptr);
        return false;
    }
    const std::string utf8 = UTextKeys::typedText(key);
    // A key with no character the field knows (0xFF stands for none).
    return !utf8.empty() && field->handleKey(0xFF, modifiers, utf8.c_str());
}

bool UTextEditCell::handleKey(const UKeyCode& key)
{
    UController* app = UController::getController();
    switch (key.virtualKey)
    {
        case UVirtualKeys::kTab:
        case UVirtualKeys::kPageUp:
        case UVirtualKeys::kPageDown: return app && app->onKeyDown(key);
        case UVirtualKeys::kReturn:
        case UVirtualKeys::kEnter:
        {
            UView* control = view;
            control->addRef();
            closingByKey = true;
            control->onFocusLost();
            closingByKey = false;
            moveFocusAway();
            UView* window = control->getWindow();
            if (isDialogThatHearsFieldKeys(window))
                window->onKeyDown(key);
            else if (window && window->isKindOf("UWindow") && (flags & kCloseWindow))
                UWindow::postClose(static_cast<UWindow*>(window));
            control->release();
            return true;
        }
        case UVirtualKeys::kEscape:
        {
            UView* control = view;
            control->addRef();
            if (UValue* edited = value)
            {
                // Closing a disabled value commits nothing and tells nobody;
                // with changes off, switching it back is heard by no one.
                edited->enableChanges(false);
                edited->setEnabled(false);
                control->onFocusLost();
                moveFocusAway();
                edited->setEnabled(true);
                edited->enableChanges(true);
            }
            else
            {
                control->onFocusLost();
                moveFocusAway();
            }
            // A dialog that hears Return from its fields hears Escape too:
            // the field's edit is dropped and the dialog is cancelled, as
            // the user expects of a dialog with a Cancel button.
            UView* window = control->getWindow();
            if (isDialogThatHearsFieldKeys(window))
                window->onKeyDown(key);
            else if (window && window->isKindOf("UWindow") && (flags & kCloseWindow))
                UWindow::postClose(static_cast<UWindow*>(window));
            control->release();
            return true;
        }
        case UVirtualKeys::kUp:
        case UVirtualKeys::kDown:
            if (value && (value->getKind() == UValue::kRangeKind || value->getKind() == UValue::kStringListKind))
            {
                if (key.virtualKey == UVirtualKeys::kUp)
                    value->increment();
                else
                    value->decrement();
                return true;
            }
            return view && view->getParent() && view->getParent()->onKeyDown(key);
        default: break;
    }
    if (!field)
        return false;
    if (isEditCommandKey(key))
        return false;
    const bool plain = key.virtualKey == 0 && (key.modifiers & ~UKeyCode::kShift) == 0;
    return plain && maxLength >= 0 && field->getLength() >= maxLength;
}

void UTextEditCell::syncImmediate()
{
    if (!(flags & kImmediate) || !value)
        return;
    FString current;
    getText(current);
    value->setText(current.text());
}

void UTextEditCell::moveFocusAway()
{
    if (!view || (flags & kNoNavigation))
        return;
    UView* window = view->getWindow();
    UController* app = UController::getController();
    if (!window || !app)
        return;
    if (window->isKindOf("UModalDialog") || window->isKindOf("UDialog"))
    {
        view->addRef();
        view->setFocusable(false);
        app->moveFocus(true, false);
        view->setFocusable(true);
        view->release();
        return;
    }
    for (UView* ancestor = view->getParent(); ancestor && ancestor != window; ancestor = ancestor->getParent())
        if (ancestor->isFocusable() && ancestor->isVisible())
        {
            app->setFocusView(ancestor);
            return;
        }
    app->suspendFocus();
    static_cast<UWindow*>(window)->setFocusView(nullptr);
}

bool UTextEditCell::activateOnClick()
{
    if (!view || view->hasFocus() || field)
        return false;
    if (UController* app = UController::getController())
        app->setFocusView(view);
    return true;
}

bool UTextEditCell::onMouseEnter()
{
    return true;
}

int32 UTextEditCell::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("Idle"))
        return 1;
    if (message->is("MLTE Set Focus"))
    {
        if (CmObject* parent = message->getObjectAttr("Parent"); parent && parent->isKindOf("UView"))
            static_cast<UView*>(parent)->onFocusGained();
        return 1;
    }
    if (!field)
        return 0;
    if (message->is("MenuCanSelect"))
    {
        const int64 tag = message->getIntAttr("Tag");
        return tag >= 8 && tag <= 15 ? 1 : 0;
    }
    if (message->is("MenuSelect"))
        return 1;
    return 0;
}

// ---- the control ------------------------------------------------------------------------------

CmObject* UTextEdit::clone() const
{
    auto* copy = new UTextEdit(getFrame(), getStyle(), getValue(), getName().text(), getDisplayWidth());
    copyDisplayTo(*copy);
    return copy;
}

UTextEdit::UTextEdit(const URect& frame, int32 style, UValue* value, const char* title, int32 displayWidth)
    : UTextDisplay(frame, style, value, title, displayWidth)
{
    cell.attach(this, getValue());
    setFocusable(!(style & kDoubleClick));
    cell.setFlag(UTextEditCell::kImmediate, (style & kImmediate) != 0);
    if (!(style & kSizeDisplay))
        sizeToContent(0, 0);
}

UTextEdit::UTextEdit(const URect& frame, int32 style, const char* text, const char* title, int32 displayWidth)
    : UTextEdit(frame, style, static_cast<UValue*>(nullptr), title, displayWidth)
{
    auto* own = new UStringValue(text);
    setValue(own);
    own->release();
}

UTextEdit::~UTextEdit()
{
    cell.close();
}

int32 UTextEdit::notify(FMessage* message)
{
    if (message && message->is("Wheel"))
        return UControl::notify(message);
    if (message && message->is("SyncValue"))
    {
        if (cell.isOpen())
        {
            FString typed;
            cell.getText(typed);
            getValue()->setText(typed.text());
        }
        return 1;
    }
    if (const int32 answer = cell.notify(message))
        return answer;
    return UControl::notify(message);
}

void UTextEdit::drawField(UDrawPort& port, const URect& rect)
{
    tp::EditField* field = cell.getField();
    port.setBrush(cell.getBrush());
    port.fillRect(rect);
    UFont font(*getFont());
    font.setMode(0);
    port.setFont(font);
    const int32 margin = getTextMargin();
    const std::string display = field->getDisplayFrameworkText();
    const auto prefixWidth = [&](int32 characters) {
        return UFont::getStringWidth(font, field->getDisplayFrameworkText(characters).c_str());
    };
    const int32 start = rect.left + margin;
    if (field->getSelectionStart() != field->getSelectionEnd())
    {
        port.setBrush(getSelectionBrush());
        port.fillRect(URect(start + prefixWidth(field->getSelectionStart()), rect.top + 1,
                            start + prefixWidth(field->getSelectionEnd()), rect.bottom - 1));
    }
    port.drawString(display.c_str(), rect, UDrawDevice::kAlignLeft, margin);
    const int32 caretX = start + prefixWidth(field->getCaret());
    port.setPen(UPen(font.getColor()));
    port.moveTo(UPoint(caretX, rect.top + 2));
    port.lineTo(UPoint(caretX, rect.bottom - 2));
}

bool UTextEdit::draw(const URect& rect)
{
    if (!cell.isOpen())
        return UTextDisplay::draw(rect);
    UDrawPort port(this);
    drawField(port, URect(0, 0, getWidth(), getHeight()));
    return true;
}

bool UTextEdit::redraw(const URect& rect)
{
    cell.refresh();
    if (cell.isOpen())
    {
        invalidateAll();
        return true;
    }
    return UTextDisplay::redraw(rect);
}

bool UTextEdit::onMouseDown(const UPoint&)
{
    if ((getStyle() & kDoubleClick))
    {
        UController* app = UController::getController();
        if (!app || !app->isDoubleClick())
            return false;
    }
    if (hasFocus() || cell.isOpen())
        return false;
    if (UController* app = UController::getController())
        app->setFocusView(this);
    return true;
}

bool UTextEdit::onMouseEnter()
{
    return cell.onMouseEnter();
}

bool UTextEdit::onKeyDown(const UKeyCode& key)
{
    if (cell.handleKey(key))
        return true;
    // What the control did not take goes to the field.
    if (cell.typeKey(key))
    {
        invalidateAll();
        return true;
    }
    return false;
}

bool UTextEdit::onKeyUp(const UKeyCode& key)
{
    if (key.virtualKey == UVirtualKeys::kDel)
        cell.syncImmediate();
    return true;
}

void UTextEdit::onFocusGained()
{
    const int32 style = getStyle();
    cell.setFlag(UTextEditCell::kNoNavigation, (style & kNoNavigation) != 0);
    cell.setFlag(UTextEditCell::kAlwaysNotify, (style & kAlwaysNotify) != 0);
    cell.setFlag(UTextEditCell::kCloseWindow, (style & kCloseWindow) != 0);
    cell.open(*getFont(), *getBackgroundBrush(), getAlignment());
}

void UTextEdit::onFocusLost()
{
    cell.close();
}

void UTextEdit::onIdle(int64) {}

bool UTextEdit::onMoved()
{
    // Moving an open field ends the edit.
    cell.close();
    return UTextDisplay::onMoved();
}

bool UTextEdit::detached(UView* oldParent)
{
    if (cell.isOpen())
        onFocusLost();
    return UTextDisplay::detached(oldParent);
}

bool UTextEdit::attached(UView* newParent)
{
    cell.refresh();
    return UTextDisplay::attached(newParent);
}

void UTextEdit::setValue(UValue* newValue)
{
    UTextDisplay::setValue(newValue);
    cell.setValue(getValue());
}

void UTextEdit::setStyle(int32 newStyle)
{
    UTextDisplay::setStyle(newStyle);
    setFocusable(!(newStyle & kDoubleClick));
}

void UTextEdit::getText(FString& out)
{
    if (!getValue()->isEnabled() && (getStyle() & kHideInactive))
    {
        out = "";
        return;
    }
    cell.getText(out);
}

void UTextEdit::setText(const char* text)
{
    cell.setText(text);
}
