/*
 * Lets a component drive a table through IMatrix while the host's view stays behind the value. A
 * call on the face goes to the value, which reaches the view through the definition for selection,
 * scrolling and redraws, and asks the definition itself for row count and callback. getView gives
 * null while no view shows the table, so its result is tested before use. Cell texts and states
 * bypass the view and come straight from the component's callback, where 0 means success.
 */
#include "gui/controls/UMatrixValue.h"

#include <algorithm>

#include "core/FComponentText.h"
#include "core/FHostClasses.h"
#include "gui/controls/UPlugMatrixDef.h"
#include "gui/layout/UMatrixView.h"

constinit const FUID IMatrix::iid(0x27394E7F, 0x5D124630, 0x9A0A04BB, 0xC58F9AAF);
constinit const FUID UMatrixValue::classId(0x41D044E8, 0x3C8641ED, 0x8C35949E, 0xA64E65FF);
constinit const FUID IMatrixCallback::iid(0x8835A496, 0xA3244ACF, 0x83B6380C, 0x5B7B7857);

namespace {

FUnknown* newMatrixValue()
{
    return (new UMatrixValue)->getFace();
}

// The static initialiser only hands over the registration; the class is added when the startup
// function runs. The comma expression supplies the true.
[[maybe_unused]] const bool matrixValueOffered =
    (addStartupFunction([] { FHostClasses::addClass(UMatrixValue::classId, newMatrixValue); }), true);

}  // namespace

// ---- the IMatrix face --------------------------------------------------------------------------

UMatrixFace::UMatrixFace(UMatrixValue* owner) : UObjectFace<IMatrix>(owner) {}

UMatrixValue* UMatrixFace::value() const
{
    return static_cast<UMatrixValue*>(object);
}

void UMatrixFace::setCallback(IMatrixCallback* callback)
{
    value()->setCallback(callback);
}

void UMatrixFace::setRowCount(int32 count)
{
    value()->setRowCount(count);
}

void UMatrixFace::redrawRow(int32 row)
{
    value()->redrawRow(row);
}

void UMatrixFace::selectRow(int32 row)
{
    value()->selectRow(row);
}

void UMatrixFace::deselectRow(int32 row)
{
    value()->deselectRow(row);
}

int32 UMatrixFace::getRowCount()
{
    return value()->getRowCount();
}

bool UMatrixFace::isRowSelected(int32 row)
{
    return value()->isRowSelected(row);
}

int32 UMatrixFace::getSelectedRow()
{
    return value()->getSelectedRow();
}

void UMatrixFace::showCell(const char* column, int32 row)
{
    // The name is copied before the value looks at it.
    const FString name = copyComponentText(column);
    value()->showCell(name.text(), row);
}

// ---- the value ---------------------------------------------------------------------------------

UMatrixValue::UMatrixValue() : definition(new UPlugMatrixDef(this)) {}

UMatrixValue::UMatrixValue(const UMatrixValue& other) : UValue(other), definition(other.definition)
{
    // Copies share one definition, and with it the view, row count and callback, so each holds a
    // reference of its own. The definition goes on naming the value it was made for.
    definition->addRef();
}

UMatrixValue::~UMatrixValue()
{
    // A view may keep the definition alive: it must not reach this value.
    if (definition->getValue() == this)
        definition->setValue(nullptr);
    definition->release();
}

CmObject* UMatrixValue::clone() const
{
    return new UMatrixValue(*this);
}

int32 UMatrixValue::queryInterface(const uint8* iid, void** obj)
{
    if (matrixFace.answerQuery(iid, obj))
        return 0;
    return UValue::queryInterface(iid, obj);
}

UMatrixView* UMatrixValue::getView() const
{
    return definition->getMatrixView();
}

void UMatrixValue::setValue(int32 row)
{
    // This goes straight to the view, so -1 does not stand for all rows here as it does in
    // selectRow.
    if (UMatrixView* view = getView())
        view->selectRow(row);
}

int32 UMatrixValue::getValue() const
{
    UMatrixView* view = getView();
    return view ? view->getFirstSelectedRow() : 0;
}

int32 UMatrixValue::getMax() const
{
    return getRowCount() - 1;
}

void UMatrixValue::setMax(int32 maximum)
{
    // The clamp comes before the + 1, so the largest int32 gives 1000000 rows instead of
    // overflowing; a maximum of 9 gives 10 rows.
    if (UMatrixView* view = getView())
        view->setRowCount(std::clamp(maximum, -1, kMaxRowCount - 1) + 1);
}

void UMatrixValue::setCallback(IMatrixCallback* callback)
{
    definition->setCallback(callback);
}

void UMatrixValue::setRowCount(int32 count)
{
    // Clamped before the comparison, so asking for 2000000 rows when 1000000 are already there
    // counts as no change and only redraws.
    count = std::clamp(count, 0, kMaxRowCount);
    UMatrixView* view = getView();
    if (count == getRowCount()) {
        if (view)
            view->redrawRow(-1);
        return;
    }
    definition->setRowCount(count);
}

void UMatrixValue::redrawRow(int32 row)
{
    if (UMatrixView* view = getView())
        view->redrawRow(row);
}

void UMatrixValue::selectRow(int32 row)
{
    UMatrixView* view = getView();
    if (!view)
        return;
    if (row == -1)
        view->selectAll();
    else
        view->selectRow(row);
}

void UMatrixValue::deselectRow(int32 row)
{
    UMatrixView* view = getView();
    if (!view)
        return;
    if (row == -1)
        view->deselectAll();
    else
        view->deselectRow(row);
}

int32 UMatrixValue::getRowCount() const
{
    return definition->getRowCount();
}

bool UMatrixValue::isRowSelected(int32 row) const
{
    UMatrixView* view = getView();
    return view && view->isRowSelected(row);
}

int32 UMatrixValue::getSelectedRow() const
{
    UMatrixView* view = getView();
    return view ? view->getFirstSelectedRow() : -1;
}

void UMatrixValue::showCell(const char* column, int32 row)
{
    // A negative answer from findColumn becomes column 0, so the row is still shown.
    if (UMatrixView* view = getView())
        view->showCell(std::max(0, definition->findColumn(column)), row);
}

bool UMatrixValue::getCellText(int32 row, const char* column, FString& text) const
{
    IMatrixCallback* callback = definition->getCallback();
    const char* given = nullptr;
    // A refusal leaves text untouched. A callback that answers 0 but gives a null pointer still
    // has text overwritten, and the result is false.
    if (!callback || callback->getCellText(row, column ? column : "", &given) != 0)
        return false;
    text = copyComponentText(given);
    return given != nullptr;
}

int32 UMatrixValue::setCellText(int32 row, const char* column, const char* text)
{
    IMatrixCallback* callback = definition->getCallback();
    // Without a callback the answer is 1, which is not the 0 of success.
    return callback ? callback->setCellText(row, column ? column : "", text ? text : "") : 1;
}

bool UMatrixValue::getCellState(int32 row, const char* column) const
{
    IMatrixCallback* callback = definition->getCallback();
    bool state = false;
    // False covers three cases alike: no callback, a refusal and a state that is off.
    return callback && callback->getCellState(row, column ? column : "", &state) == 0 && state;
}

int32 UMatrixValue::setCellState(int32 row, const char* column, bool state)
{
    IMatrixCallback* callback = definition->getCallback();
    return callback ? callback->setCellState(row, column ? column : "", state) : 1;
}
