/*
 * Adds a column to the port setup list that shows and switches whether a port feeds the merged
 * MIDI input. Columns below kMergedColumn are left to PPortSetupDef; drawCell and onCellAction
 * handle the new one themselves. Both work on the same exclusion state in the merged device, so
 * the list stores no copy of it.
 */
#include "devices/PMidiPortMatrixDef.h"

#include "devices/PMergedMidiInput.h"
#include "devices/PPort.h"
#include "devices/PStudio.h"
#include "frame/UTranslatableString.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"

namespace {

UTranslatableString kTextInAllInputs("In 'All Inputs'");

constexpr int32 kCheckBoxColor = 18;
constexpr int32 kCheckBoxSize = 13;
constexpr int32 kInertColor = 5;

PMergedMidiInput* findMerged()
{
    PStudio* studio = PStudio::getStudio();
    PDevice* device = studio ? studio->findDeviceOfClass("PMergedMidiInput") : nullptr;
    return device && device->isKindOf("PMergedMidiInput") ? static_cast<PMergedMidiInput*>(device) : nullptr;
}

}  // namespace

CmObject* PMidiPortMatrixDef::clone() const { return new PMidiPortMatrixDef(*this); }

// The merged device is looked up once, here. If there is none, merged stays null and the column is
// drawn inert.
PMidiPortMatrixDef::PMidiPortMatrixDef(const PPortQuery& query) : PPortSetupDef(query), merged(findMerged()) {}

UColumnList* PMidiPortMatrixDef::makeColumns()
{
    UColumnList* columns = PPortSetupDef::makeColumns();
    // Every system MIDI port belongs to the one MIDI interface device.
    if (UColumn* device = columns->findColumn(kDeviceColumn))
        device->flags &= ~UColumn::kVisible;
    // Must end up at index kMergedColumn, by which drawing and clicks recognize it.
    columns->addColumn(70, kTextInAllInputs.getText(), 50, 0);
    return columns;
}

bool PMidiPortMatrixDef::drawCell(UDrawPort& drawPort, const URect& cell, int32 column, int32 row)
{
    if (column < kMergedColumn)
        return PPortSetupDef::drawCell(drawPort, cell, column, row);
    PPort* port = getPort(row);
    if (!port || column > kMergedColumn)
        return true;
    // Only output ports can be part of the merged input. The box shows the opposite of the stored
    // state: checked means not excluded.
    if (merged && port->isOutput()) {
        UMatrixView* view = getMatrixView();
        UScheme* scheme = view && view->getScheme() ? view->getScheme() : UScheme::getScheme();
        if (scheme)
            scheme->drawCheckBox(drawPort, cell, !merged->isExcluded(port), UColor(kCheckBoxColor), kCheckBoxSize);
    } else {
        drawPort.setBrushColor(kInertColor);
        drawPort.fillRect(cell);
    }
    return true;
}

bool PMidiPortMatrixDef::onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard)
{
    if (column < kMergedColumn)
        return PPortSetupDef::onCellAction(cell, column, row, byKeyboard);
    PPort* port = getPort(row);
    if (!port)
        return true;
    if (column > kMergedColumn || byKeyboard)
        return false;
    if (merged && port->isOutput()) {
        // Flips the exclusion, then redraws the row so that the box follows.
        merged->setExcluded(port, !merged->isExcluded(port));
        if (UMatrixView* view = getMatrixView())
            view->redrawRow(row);
    }
    return true;
}
