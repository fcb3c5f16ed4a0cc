/*
 * Assembles the history table from a column list, a GActionStackDef and a UStackView, and adds it
 * as a subview of the same size. The definition supplies the rows and the table shows them; both
 * pointers are kept for the getters.
 */
#include "commands/editor/GActionStackView.h"

#include <cstring>

#include "commands/editor/GActionStackDef.h"
#include "commands/editor/UStackView.h"
#include "frame/UTranslatableString.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixClient.h"

namespace {

UTranslatableString textAction("Action");

constexpr uint16 kColumnFlags = 0x2;
constexpr uint64 kTableStyle = 27;
constexpr int32 kMinColumnWidth = 10;

}  // namespace

GActionStackView::GActionStackView(GActionProcessor* processor, CmStack* undoStack, CmStack* redoStack)
    : UView(URect(0, 0, kWidth, kHeight))
{
    auto* columns = new UColumnList(kColumnFlags);
    // The first column gets 116 of the 350 units and the details get 700, so together they are
    // wider than the view.
    columns->addColumn(kWidth / 3, textAction.getText(), kMinColumnWidth, 0);
    columns->addColumn(2 * kWidth, "", kMinColumnWidth, 0);
    definition = new GActionStackDef(processor, undoStack, redoStack);
    UScheme* scheme = getScheme();
    const int32 header = scheme ? scheme->getMetric(UScheme::kColumnHeaderHeight) : 16;
    table = new UStackView(URect(0, 0, kWidth, kHeight), kTableStyle, definition, columns, header);
    // The table, not its cell area, takes the keys.
    if (UMatrixClient* client = table->getClient())
        client->setFocusable(false);
    table->setFocusable(true);
    // The count is taken once: undo and redo move actions between the stacks and leave the sum
    // unchanged.
    table->setRowCount(definition->countRows());
    table->setSizeMode(0xF00);
    addSubView(table);
}

bool GActionStackView::isA(const char* name) const
{
    return name && std::strcmp(name, "GActionStackView") == 0;
}

bool GActionStackView::isKindOf(const char* name) const
{
    return GActionStackView::isA(name) || UView::isKindOf(name);
}

CmObject* GActionStackView::clone() const
{
    return nullptr;  // a view over one processor's running history is not copied
}
