/*
 * Gives the neutral answers a definition inherits: cells draw nothing, rows and cells accept
 * selection and focus, and clicks, keys and drops are declined. Apart from clone, only measureText
 * does real work; it reaches the scheme through the view set by setMatrixView, so it yields 0
 * until a table has adopted the definition.
 */
#include "gui/layout/UMatrixDef.h"

#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UMatrixView.h"

CmObject* UMatrixDef::clone() const
{
    return new UMatrixDef(*this);
}

bool UMatrixDef::updateRowCount()
{
    return true;
}

bool UMatrixDef::drawCell(UDrawPort&, const URect&, int32, int32)
{
    return true;
}

bool UMatrixDef::drawSelection(UDrawPort&, const URect&, int32)
{
    return false;
}

bool UMatrixDef::onCellAction(const URect&, int32, int32, bool)
{
    return false;
}

bool UMatrixDef::isCellFocusable(int32, int32)
{
    return true;
}

bool UMatrixDef::onCellFocus(int32, int32, bool)
{
    return true;
}

int32 UMatrixDef::measureText(const char* text, bool bold)
{
    if (!matrixView)
        return 0;
    UScheme* scheme = matrixView->getScheme();
    if (!scheme)
        return 0;
    UFont font(scheme->getFont(UScheme::kListFont));
    font.setStyle(bold ? UFont::kBold : int16(0));
    return UFont::getStringWidth(font, text);
}

void UMatrixDef::prepare() {}

bool UMatrixDef::onRowSelected(int32)
{
    return true;
}

bool UMatrixDef::onRowDeselected(int32)
{
    return true;
}

// Under view style 0x400000 this default marks each row selected, so in a table of 5 rows
// getFirstSelectedRow gives 0 and countSelectedRows gives 5.
bool UMatrixDef::isRowSelected(int32)
{
    return true;
}

void UMatrixDef::onKeySelect(int32) {}

bool UMatrixDef::canDrop(UDragPack*, int32, int32)
{
    return false;
}

void UMatrixDef::drop(UDragPack*, int32, int32) {}

bool UMatrixDef::onKey(const UKeyCode&)
{
    return false;
}

bool UMatrixDef::onMouseOverCell(int32, int32)
{
    return false;
}

const char* UMatrixDef::getCellText(int32)
{
    return nullptr;
}

void UMatrixDef::beginRows() {}

void UMatrixDef::nextRow() {}

void UMatrixDef::endRows() {}
