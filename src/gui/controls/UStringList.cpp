/*
 * Keeps a list of owned strings, an integer selection value and the table's row count in step, and
 * draws and edits the rows through a definition object that points at the list's own strings and
 * font. Code that adds or removes entries must end in entriesChanged(), or reset range and row
 * count as removeAll() does. A pick in the table writes the value, while setSelection() moves the
 * highlight first and then edits the value itself. In-place editing opens a text field controlled
 * by the definition, whose update() writes the text back. The translating variant sorts display
 * texts and finds their keys by id.
 */
#include "gui/controls/UStringList.h"

#include <cstring>

#include "frame/UController.h"
#include "frame/UTranslator.h"
#include "gui/controls/UTextEdit.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/values/UStringValue.h"

namespace {

constexpr int32 kStringListHeaderHeight = 16;

// One static object, because getString() returns a reference that must outlive the call.
const FString& emptyEntryText()
{
    static const FString empty;
    return empty;
}

// Falls back to the text itself without a translator, and to "" for a null text or a null lookup
// result, so callers never get null.
const char* translated(const char* text)
{
    const UTranslator* translator = UTranslator::instance();
    const char* result = translator && text ? translator->lookup(text) : text;
    return result ? result : "";
}

UStringListDef* makeStringListDef(CmLinkedList* strings, UFont* font, uint32 flags)
{
    return new UStringListDef(strings, font, (flags & UStringList::kTranslate) != 0);
}

}  // namespace

// ---- UStringList -----------------------------------------------------------------------------------

UStringList::UStringList(const URect& frame, int32 style, int32 style2, uint32 flags, const char* title)
    : UMatrixView(frame,
                  ((uint64(uint32(style)) | (uint64(uint32(style2)) << 32)) & ~(kDefinitionSelects | kDragAndDrop)) |
                      (title ? kTitle : 0),
                  nullptr, nullptr, kStringListHeaderHeight, 0),
      listFlags(flags)
{
    // The definition gets the addresses of these members, not copies, so later changes to the
    // entries or the font reach the drawing without further calls.
    setMatrixDef(makeStringListDef(&strings, &font, flags));
    strings.setOwnership(CmContainer::kOwned);
    UScheme* scheme = getScheme();
    int32 height = scheme ? scheme->getMetric(UScheme::kListRowHeight) : 0;
    // The fallback also keeps the remainder below from dividing by zero.
    if (height <= 0)
        height = 16;
    const URect& placed = getFrame();
    // Rounds the height down to whole rows so that none is cut off at the bottom: 100 with rows of
    // 16 becomes 96.
    const int32 whole = placed.getHeight() - placed.getHeight() % height;
    setFrame(URect(placed.left, placed.top, placed.right, placed.top + whole), true);
    if (scheme)
        font = scheme->getFont(UScheme::kListFont);
    if (title) {
        auto* titled = new UColumnList(UColumnList::kMove | UColumnList::kSize);
        titled->addColumn(100, title, -1, 0);
        setColumnList(titled);
    }
    setRowHeight(height);
    setScrollUnits(-1, height);
    // An empty list allows only -1, no selection; entriesChanged() raises the maximum as entries
    // arrive.
    selection.setMin(-1);
    selection.setMax(-1);
}

UStringList::~UStringList() = default;

void UStringList::setController(CmObject* owner, int32 tag)
{
    selection.setController(owner, tag, false);
}

const FString& UStringList::getString(int32 index) const
{
    auto* entry = index >= 0 && index < strings.getCount() ? static_cast<CmString*>(strings.at(index)) : nullptr;
    return entry ? static_cast<const FString&>(*entry) : emptyEntryText();
}

void UStringList::setSelection(int32 row)
{
    // The table's highlight follows, so the list never shows one row while
    // its value names another; the owner hears only the new row.
    const int32 current = UMatrixView::getFirstSelectedRow();
    if (current != row || countSelectedRows() > 1) {
        // While this is set, the selection overrides leave the value alone; otherwise the owner
        // could hear -1 from the deselection before the new row. A row outside the table just
        // clears the highlight.
        movingHighlight = true;
        UMatrixView::deselectAll();
        if (row >= 0 && row < getRowCount()) {
            UMatrixView::selectRow(row);
            showCell(0, row);
        }
        movingHighlight = false;
    }
    selection.edit(row);
}

void UStringList::entriesChanged()
{
    // Three entries give the range -1 to 2, and none gives -1 to -1.
    selection.setMax(strings.getCount() - 1);
    setRowCount(strings.getCount());
}

void UStringList::widenFor(const char* text)
{
    if (!(getStyle() & 0x1) || !text)
        return;
    const int32 width = UFont::getStringWidth(font, text) + 6;
    UColumnList* columns = getColumnList();
    // The column only grows: a text 120 wide needs 126, and a column already that wide is left as
    // it is.
    if (columns->getVisibleWidth() < width)
        columns->setColumnWidth(0, width);
}

void UStringList::addString(const char* text)
{
    strings.append(new CmString(text ? text : ""));
    entriesChanged();
    widenFor(text);
}

void UStringList::insertString(int32 index, const char* text)
{
    // An index outside the list appends.
    if (index < 0 || index > strings.getCount())
        index = strings.getCount();
    strings.insertAt(index, new CmString(text ? text : ""));
    entriesChanged();
    widenFor(text);
}

void UStringList::addStringSorted(const char* text)
{
    // With translation on, the entry carries its translated text just long enough for addSorted()
    // to place it by what the user reads. The source text is then put back, because drawing
    // translates it again.
    auto* entry = new CmString((listFlags & kTranslate) ? translated(text) : (text ? text : ""));
    strings.addSorted(entry);
    if (listFlags & kTranslate)
        entry->assign(text ? text : "");
    entriesChanged();
    widenFor(text);
}

void UStringList::setStrings(const CmContainer& texts)
{
    strings.removeAll();
    const char* widest = nullptr;
    // Starts below zero so that even a text of width 0 counts as the widest. Measuring here lets
    // the column be widened once, after the loop.
    int32 widestWidth = -1;
    for (int32 i = 0; i < texts.getCount(); ++i) {
        CmObject* element = texts.at(i);
        // An element that is no CmString becomes an empty entry, which keeps the row numbers equal
        // to the container's indices.
        const char* text = element && element->isKindOf("CmString") ? static_cast<CmString*>(element)->text() : "";
        strings.append(new CmString(text));
        const int32 width = UFont::getStringWidth(font, text);
        if (width > widestWidth) {
            widestWidth = width;
            widest = text;
        }
    }
    entriesChanged();
    widenFor(widest);
}

void UStringList::setString(int32 index, const char* text)
{
    widenFor(text);
    if (index < 0 || index >= strings.getCount())
        return;
    static_cast<CmString*>(strings.at(index))->assign(text ? text : "");
    redrawRow(index);
}

void UStringList::removeString(int32 index)
{
    // Compared before the range shrinks, which may pull the selection down.
    const bool removesSelection = index == selection.getValue();
    if (index >= 0 && index < strings.getCount())
        strings.removeAt(index);
    entriesChanged();
    if (removesSelection)
        selection.edit(-1);
}

bool UStringList::removeAll()
{
    strings.removeAll();
    selection.setMax(-1);
    setRowCount(0);
    // The new maximum may already have brought the value to -1, in which case no edit is needed.
    if (selection.getValue() != -1)
        selection.edit(-1);
    return true;
}

void UStringList::selectRow(int32 row)
{
    // The highlight moves before the value is edited, so an owner that reacts to the value finds
    // the row already selected.
    UMatrixView::selectRow(row);
    if (!movingHighlight)
        selection.edit(row);
}

void UStringList::deselectRow(int32 row)
{
    UMatrixView::deselectRow(row);
    // The value holds a single row, so deselecting a row clears it altogether.
    if (!movingHighlight && selection.getValue() != -1)
        selection.edit(-1);
}

void UStringList::deselectAll()
{
    UMatrixView::deselectAll();
    if (!movingHighlight && selection.getValue() != -1)
        selection.edit(-1);
}

// ---- UStringListDef --------------------------------------------------------------------------------

UStringListDef::UStringListDef(CmLinkedList* entries, UFont* listFont, bool translating)
    : strings(entries), font(listFont), translate(translating)
{
}

// Shares the strings and the font but not the row iterator: each definition deletes its own, and a
// copied pointer would be deleted twice.
UStringListDef::UStringListDef(const UStringListDef& other)
    : UMatrixDef(other), strings(other.strings), font(other.font), translate(other.translate)
{
}

UStringListDef::~UStringListDef()
{
    delete rowIterator;
}

CmObject* UStringListDef::clone() const
{
    return new UStringListDef(*this);
}

UStringList* UStringListDef::list() const
{
    UMatrixView* view = getMatrixView();
    return view && view->isKindOf("UStringList") ? static_cast<UStringList*>(view) : nullptr;
}

CmString* UStringListDef::entryAt(int32 row) const
{
    // During a walk the row argument is ignored and the iterator's current entry returned, which
    // saves a lookup by index for each row. The caller must therefore start at row 0 and call
    // nextRow() once per row, in order.
    if (rowIterator)
        return rowEntry;
    return row >= 0 && row < strings->getCount() ? static_cast<CmString*>(strings->at(row)) : nullptr;
}

void UStringListDef::beginRows()
{
    delete rowIterator;
    rowIterator = strings->newIterator();
    // The first entry is fetched at once, so row 0 can be drawn before any nextRow().
    rowEntry = rowIterator && !rowIterator->isDone() ? static_cast<CmString*>(rowIterator->next()) : nullptr;
}

void UStringListDef::nextRow()
{
    if (rowIterator)
        rowEntry = !rowIterator->isDone() ? static_cast<CmString*>(rowIterator->next()) : nullptr;
}

void UStringListDef::endRows()
{
    delete rowIterator;
    // Clearing the pointer sends entryAt() back to lookup by index.
    rowIterator = nullptr;
    rowEntry = nullptr;
}

bool UStringListDef::drawCell(UDrawPort& port, const URect& cell, int32, int32 row)
{
    CmString* entry = entryAt(row);
    if (!entry)
        return true;
    if (std::strcmp(entry->text(), UScheme::kSeparatorTitle) == 0) {
        const int32 middle = cell.top + (cell.bottom - cell.top) / 2;
        port.moveTo(UPoint(cell.left, middle));
        port.lineTo(UPoint(cell.right, middle));
        return true;
    }
    // A copy, so that the port's current text colour and the marked row's bold style do not stick
    // to the font shared by all rows.
    UFont shown(*font);
    shown.setColor(port.getFont().getColor());
    UStringList* owner = list();
    if (owner && row == owner->getMarkedRow())
        shown.setStyle(UFont::kBold);
    port.setFont(shown);
    URect text(cell);
    text.left += 3;
    port.drawString(translate ? translated(entry->text()) : entry->text(), text, 1, 0);
    return true;
}

bool UStringListDef::onCellAction(const URect& cell, int32, int32 row, bool byKeyboard)
{
    UStringList* owner = list();
    if (row < 0 || !owner)
        return false;
    const uint32 flags = owner->getListFlags();
    if (!(flags & (UStringList::kEditOnDoubleClick | UStringList::kEditOnAction)))
        return false;
    // With this flag a mouse action opens the field only on a double click, even if kEditOnAction
    // is set too; the keyboard opens it directly.
    if ((flags & UStringList::kEditOnDoubleClick) && !byKeyboard) {
        UController* controller = UController::getController();
        if (!controller || !controller->isDoubleClick())
            return false;
    }
    CmString* entry = entryAt(row);
    if (!entry)
        return true;
    // The field gets the stored text, not the translation that is drawn, since what is typed
    // replaces the stored entry.
    auto* edit = new UTextEdit(cell, 0, entry->text(), nullptr, 0);
    edit->setFont(*font);
    if (UScheme* scheme = owner->getScheme())
        edit->setBrush(scheme->getBrush(UScheme::kListBack));
    edit->setAlignment(1);
    // Makes this object the one whose update() receives the edited text.
    edit->setController(this, 0);
    owner->setEditControl(edit, true);
    return true;
}

void UStringListDef::update(CmObject* subject, int32 message)
{
    UStringList* owner = list();
    if (!owner || !subject || !subject->isKindOf("UStringValue") || message != 1)
        return;
    FString text;
    static_cast<UValue*>(subject)->getText(text);
    // The field carries no row number, so the selected row is taken as the one being edited.
    const int32 row = owner->getSelection();
    owner->setString(row, text.text());
    owner->getSelectionValue().edit(row);
}

const char* UStringListDef::getCellText(int32 row)
{
    // Looks up by index instead of through entryAt(), which would return the current entry during
    // a walk whatever row was asked for.
    CmString* entry = row >= 0 && row < strings->getCount() ? static_cast<CmString*>(strings->at(row)) : nullptr;
    return entry ? entry->text() : nullptr;
}

// ---- UStringListWithTranslation ------------------------------------------------------------------

UStringListWithTranslation::UStringListWithTranslation(const URect& frame, int32 style, const char* title)
    : UStringList(frame, style, style < 0 ? -1 : 0, 0, title)
{
    keys.setOwnership(CmContainer::kOwned);
}

CmObject* UStringListWithTranslation::clone() const
{
    return nullptr;
}

// The list's copy constructor is deleted, so cloning yields null and callers must be ready for
// that.
CmObject* UStringList::clone() const
{
    return nullptr;
}

CmObject* CmStringWithId::clone() const
{
    return new CmStringWithId(*this);
}

void UStringListWithTranslation::addEntry(const char* text, bool translate, const char* key)
{
    // The count before insertion is the index the new key will get. Keys stay in order of arrival
    // while entries are sorted: adding "Zoo" then "Ant" puts "Ant" with id 1 in row 0 and "Zoo"
    // with id 0 in row 1. This holds only while both lists grow together.
    const int32 id = getStringCount();
    CmStringWithId* entry = new CmStringWithId(translate ? translated(text) : (text ? text : ""), id);
    // When translating, the source text itself serves as the key and the key argument is ignored.
    keys.append(new CmString(translate ? (text ? text : "") : (key ? key : "")));
    getStrings().addSorted(entry);
    entriesChanged();
}

FString* UStringListWithTranslation::getEntryText(int32 row, bool display)
{
    if (row < 0 || row >= getStringCount())
        return nullptr;
    auto* entry = static_cast<CmString*>(getStrings().at(row));
    if (display)
        return entry;
    // A plain entry has no id, so its row number serves as the key index.
    const int32 id = entry->isKindOf("CmStringWithId") ? static_cast<CmStringWithId*>(entry)->id : row;
    return id >= 0 && id < keys.getCount() ? static_cast<CmString*>(keys.at(id)) : nullptr;
}

bool UStringListWithTranslation::removeAll()
{
    // The keys must go too, since ids start again from 0 and would otherwise lead to old keys.
    keys.removeAll();
    return UStringList::removeAll();
}
