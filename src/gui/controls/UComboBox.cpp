/*
 * Joins a text field and an arrow button into one control and lets the user fill the field from a
 * pop-up. The field edits the value, while a second value, the menu value, supplies the choices. A
 * press of the arrow reaches update as a change of a tagged value and, like the Down key, leads to
 * popup, which shows the menu of a UMenuValue or else turns to popupList; popupMenu instead builds
 * a menu of its own. The choice goes back as text through writeChoice. create builds the control
 * from a skin node.
 */
#include "gui/controls/UComboBox.h"

#include <cstring>

#include "core/FInitializer.h"
#include "core/FString.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "gui/controls/UMenuValue.h"
#include "gui/controls/UPopupSelector.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UUpDownBox.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/graphics/UDrawDevice.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"
#include "gui/views/UKeyCode.h"
#include "skin/FControlNode.h"
#include "skin/FlagWords.h"
#include "skin/UIWizard.h"

namespace {

// The arrow is the momentary form of the up/down box.
constexpr int32 kComboArrowStyle = 8;
// The field and the arrow follow the combo box's width.
constexpr uint32 kComboFieldSizeMode = 0x500;
constexpr uint32 kComboArrowSizeMode = 0x400;
// The pop-up list: "vscroll", "border", "select", "exclusive",
// "selectAlways" and type-ahead selection.
constexpr int32 kComboListStyle = 0x8380012;
// A menu pop-up that marks no entry.
constexpr int32 kComboNoMarkedEntry = -99999999;

// Words for the field's style bits, some from UTextDisplay and some from UTextEdit; the null entry
// ends the table.
constexpr FlagWord comboTextStyleWords[] = {
    {"border", UTextDisplay::kBorder},
    {"no-title", UTextDisplay::kNoTitle},
    {"title-right", UTextDisplay::kTitleRight},
    {"hide-inactive", UTextDisplay::kHideInactive},
    {"size-display", UTextDisplay::kSizeDisplay},
    {"led", UTextDisplay::kLed},
    {"ledmixmap", UTextDisplay::kLedMixMap},
    {"fit-string", UTextDisplay::kFitString},
    {"no-navigation", UTextDisplay::kNoNavigation},
    {"transparent", UTextDisplay::kTransparent},
    {"showdefault", UTextDisplay::kShowDefault},
    {"double-click", UTextDisplay::kDoubleClick},
    {"autotooltip", UTextDisplay::kAutoToolTip},
    {"nodraw", UTextDisplay::kNoDraw},
    {"immediate", UTextEdit::kImmediate},
    {"always-notify", UTextEdit::kAlwaysNotify},
    {nullptr, 0},
};

constexpr FlagWord comboJustWords[] = {
    {"left", UDrawDevice::kAlignLeft},
    {"right", UDrawDevice::kAlignRight},
    {"top", UDrawDevice::kAlignTop},
    {"bottom", UDrawDevice::kAlignBottom},
    {nullptr, 0},
};

const FInitializer comboBoxRegistration(UComboBox::registerControlClass, "UComboBox", nullptr);

// Holds a reference for a scope: a pop-up runs the main loop, which may
// drop the last other holder.
class ComboHeld
{
public:
    explicit ComboHeld(CmObject* object) : object(object)
    {
        if (object)
            object->addRef();
    }
    ~ComboHeld()
    {
        if (object)
            object->release();
    }
    // A copy would release the object a second time without having referenced it.
    ComboHeld(const ComboHeld&) = delete;
    ComboHeld& operator=(const ComboHeld&) = delete;

private:
    CmObject* object;
};

URect fieldRect(const UView& box)
{
    return URect(0, 0, box.getWidth() - UComboBox::kArrowWidth, box.getHeight());
}

}  // namespace

UComboBox::UComboBox(const URect& frame, int32 style, UValue* value, UValue* menu, const char* name, int32 extra)
    : UControl(frame, nullptr, value), menuValue(menu)
{
    init();
    auto* edit = new UTextEdit(fieldRect(*this), style, value, name, extra);
    edit->setFrame(fieldRect(*this), true);
    edit->setSizeMode(kComboFieldSizeMode);
    textEdit = edit;
    addSubView(edit);
}

UComboBox::UComboBox(const URect& frame, UValue* value, UValue* menu, UTextEdit* edit)
    : UControl(frame, nullptr, value), menuValue(menu)
{
    init();
    setTextEdit(edit);
}

// Shared by both constructors and run before the field is added. The arrow fills a strip
// kArrowWidth wide at the right edge, one unit shorter than the box; being its controller brings
// its value changes to update.
void UComboBox::init()
{
    comboFlags = kUpdateTargetOnSelect;
    if (menuValue)
        menuValue->addRef();
    URect area;
    getLocalRect(area);
    area.left = area.right - kArrowWidth;
    area.bottom -= 1;
    arrow = new UUpDownBox(area, kComboArrowStyle, nullptr, nullptr);
    arrow->setController(this, kArrowTag);
    arrow->setSizeMode(kComboArrowSizeMode);
    addSubView(arrow);
}

UComboBox::~UComboBox()
{
    // The arrow's value must not reach a combo box that is going away.
    if (arrow)
        arrow->setController(nullptr, kArrowTag);
    if (menuValue)
        menuValue->release();
}

CmObject* UComboBox::clone() const
{
    // The field is cloned, while both values are passed on and so shared. The flags are set after
    // construction because init resets them.
    auto* edit = textEdit ? static_cast<UTextEdit*>(textEdit->clone()) : nullptr;
    auto* copy = new UComboBox(getFrame(), getValue(), menuValue, edit);
    copy->popupHeight = popupHeight;
    copy->comboFlags = comboFlags;
    return copy;
}

void UComboBox::setTextEdit(UTextEdit* edit)
{
    // The old field is released only if removeSubView really took it out.
    if (textEdit && removeSubView(textEdit))
        textEdit->release();
    textEdit = edit;
    if (!edit)
        return;
    edit->setFrame(fieldRect(*this), true);
    addSubView(edit);
}

void UComboBox::setMenuValue(UValue* value)
{
    // Referencing first keeps the value alive when the same one is set again.
    if (value)
        value->addRef();
    if (menuValue)
        menuValue->release();
    menuValue = value;
}

void UComboBox::setFont(const UFont& font)
{
    if (textEdit)
        textEdit->setFont(font);
}

void UComboBox::setAlignment(int32 bits)
{
    if (textEdit)
        textEdit->setAlignment(bits);
}

void UComboBox::update(CmObject* subject, int32 code)
{
    if (subject == getValue())
    {
        // The field shows the value; only its death concerns the control.
        if (code == 2)
            UControl::update(subject, code);
        return;
    }
    if (!subject || !subject->isKindOf("UValue"))
        return;
    // Other values may notify too, so the tag picks out the arrow's; its change back to 0 opens
    // nothing.
    auto* value = static_cast<UValue*>(subject);
    if (value->getTag() == kArrowTag && value->getValue() != 0)
        popup();
}

bool UComboBox::onKeyDown(const UKeyCode& key)
{
    if (key.virtualKey == UVirtualKeys::kDown)
    {
        popup();
        return true;
    }
    return UView::onKeyDown(key);
}

void UComboBox::onFocusGained()
{
    focusTextEdit();
}

void UComboBox::focusTextEdit()
{
    if (!textEdit)
        return;
    if (UController* controller = UController::getController())
        controller->setFocusView(textEdit);
}

int32 UComboBox::popup()
{
    if (!menuValue)
        return -1;
    auto* menuOfValue = menuValue->isKindOf("UMenuValue") ? static_cast<UMenuValue*>(menuValue) : nullptr;
    if (!menuOfValue || !menuOfValue->getUMenu())
        return popupList();
    ComboHeld heldSelf(this);
    ComboHeld heldValue(menuOfValue);
    UMenu* menu = menuOfValue->getUMenu();
    ComboHeld heldMenu(menu);
    // The menu is built for this pop-up and let go at the end, whether or not an entry was chosen.
    menuOfValue->buildMenu();
    const UPoint anchor = popupAnchor();
    int32 tag = 0;
    const int32 chosen = menu->popup(anchor, -1, &tag, kComboNoMarkedEntry);
    if (chosen >= 0)
    {
        // If the third entry carries tag 40, the value becomes 40 with tags in use and 2 without.
        menuOfValue->setValue(menuOfValue->isUseTags() ? tag : chosen);
        FString text;
        menuOfValue->getText(text);
        writeChoice(text.text(), true);
        menuOfValue->notifyOwner();
    }
    menuOfValue->releaseMenu();
    return chosen;
}

// Collects the texts by stepping the menu value through its range, so its changes are switched off
// until the old number is back; otherwise dependents would hear of the steps. Rows count from the
// minimum: with minimum 10 and current 12, row 2 is selected, and picking row 3 edits the value to
// 13.
int32 UComboBox::popupList()
{
    if (!menuValue)
        return -1;
    ComboHeld heldSelf(this);
    ComboHeld heldValue(menuValue);
    UValue* menu = menuValue;
    menu->enableChanges(false);
    const int32 low = menu->getMin();
    const int32 current = menu->getValue();
    // Counted in 64 bits because the full int32 range has 4294967296 numbers, which would overflow
    // before it could be cut to kMaxListRows. A maximum below the minimum gives an empty list.
    const int64 span = int64(menu->getMax()) - low + 1;
    const int32 rows = span > kMaxListRows ? kMaxListRows : int32(span);
    UScheme* scheme = UScheme::getScheme();
    const int32 width = getWidth() + (scheme ? scheme->getMetric(UScheme::kScrollBarWidth) : 0);
    auto* list = new UStringList(URect(0, 0, width, popupHeight), kComboListStyle, 0, 0, nullptr);
    FString text;
    for (int32 row = 0; row < rows; ++row)
    {
        menu->setValue(low + row);
        menu->getText(text);
        list->addString(text.text());
    }
    const int32 currentRow = current - low;
    if (currentRow >= 0 && currentRow < rows)
    {
        list->selectRow(currentRow);
        list->showCell(0, currentRow);
    }
    menu->setValue(current);
    menu->enableChanges(true);

    const UPoint anchor = popupAnchor();
    UMatrixPopupSelector selector(list);
    int32 row = -1;
    int32 column = -1;
    const bool picked = selector.popup(anchor, &row, &column, 0);
    list->release();
    if (!picked || row < 0)
        row = -1;
    else
    {
        menu->edit(low + row);
        menu->getText(text);
        writeChoice(text.text(), (comboFlags & kUpdateTargetOnSelect) != 0);
    }
    // The field gets the focus after a cancelled pop-up as well.
    focusTextEdit();
    return row;
}

// Builds a menu from the menu value for this one call. The entry to tick is found by its title,
// since the box's own value and the menu value are separate; of equal titles only the first is
// marked. The chosen index is offset by the minimum, so index 2 with minimum 10 edits the value to
// 12.
int32 UComboBox::popupMenu()
{
    if (!menuValue)
        return -1;
    ComboHeld heldSelf(this);
    ComboHeld heldValue(menuValue);
    auto* menu = buildValueMenu(menuValue, nullptr, false, true);
    FString shown;
    getValue()->getText(shown);
    FString text;
    for (int32 i = 0; i < menu->getItemCount(); ++i)
        if (UMenuItem* item = menu->getItem(i); item && std::strcmp(item->getTitle(), shown.text()) == 0)
        {
            item->setChecked(true);
            break;
        }
    const UPoint anchor = popupAnchor();
    int32 tag = 0;
    const int32 chosen = menu->popup(anchor, -1, &tag, kComboNoMarkedEntry);
    menu->release();
    if (chosen >= 0)
    {
        menuValue->edit(menuValue->getMin() + chosen);
        menuValue->getText(text);
        writeChoice(text.text(), true);
    }
    return chosen;
}

UPoint UComboBox::popupAnchor()
{
    // The lower left corner of the box, so the pop-up is anchored at its bottom edge.
    UPoint anchor(0, getHeight());
    localToGlobal(anchor);
    return anchor;
}

void UComboBox::writeChoice(const char* text, bool throughOwner)
{
    // Without the owner, the value's owner steps aside for the write and is
    // given back even when the value holds it.
    getValue()->setTextNotify(text, throughOwner);
}

UView* UComboBox::create(FControlNode* node, IController* controller)
{
    if (!node)
        return nullptr;
    // The field's value is looked up by the node's name, the choices by its menu attribute;
    // without a controller both are null.
    UValue* value = controller ? controller->findValue(node->getName() ? node->getName() : "") : nullptr;
    UValue* menu = controller ? controller->findValue(node->getAttribute("menu")) : nullptr;
    const char* words = node->getAttribute("style");
    const int32 style = parseFlagWords(words, comboTextStyleWords);
    const int32 alignment = parseFlagWords(node->getAttribute("just"), comboJustWords);
    URect rect = node->getRect();
    // A side given as 0 takes the scheme's standard data field size; any other size is kept.
    if (UScheme* scheme = UScheme::getScheme())
    {
        if (rect.getWidth() == 0)
            rect.right = rect.left + scheme->getMetric(UScheme::kDataFieldWidth);
        if (rect.getHeight() == 0)
            rect.bottom = rect.top + scheme->getMetric(UScheme::kDataFieldHeight);
    }
    auto* box = new UComboBox(rect, style, value, menu, nullptr, 0);
    if (alignment)
        box->setAlignment(alignment);
    UFont font;
    if (node->getFont(font))
        box->setFont(font);
    // This word concerns the combo box and not the field, so it is looked for in the raw style
    // text instead of the flag table.
    if (std::strstr(words, "noTargetUpdateOnSelect"))
        box->comboFlags &= ~kUpdateTargetOnSelect;
    return box;
}

bool UComboBox::registerControlClass()
{
    // A second call finds the flag set and does not register the class again.
    static bool registered = false;
    if (registered)
        return true;
    registered = true;
    UIWizard::registerControlClass("combobox", create);
    return true;
}
