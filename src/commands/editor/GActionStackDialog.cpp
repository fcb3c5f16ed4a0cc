#include "commands/editor/GActionStackDialog.h"

#include <cstring>

#include "frame/UTranslatableString.h"

namespace {
UTranslatableString textEditHistory("Edit History");
}  // namespace

GActionStackDialog::GActionStackDialog(GActionProcessor* owner, CmStack* undo, CmStack* redo)
    : UModalDialog(URect(0, 0, 100, 100), 0x3001, textEditHistory.getText()),
      processor(owner),
      undoStack(undo),
      redoStack(redo)
{
}

GActionStackDialog::~GActionStackDialog() = default;

bool GActionStackDialog::isA(const char* name) const
{
    return name && std::strcmp(name, "GActionStackDialog") == 0;
}

bool GActionStackDialog::isKindOf(const char* name) const
{
    return GActionStackDialog::isA(name) || UModalDialog::isKindOf(name);
}

CmObject* GActionStackDialog::clone() const
{
    // A dialog over one processor's running history is not copied.
    return nullptr;
}
