#include "commands/editor/GCommandEditor.h"

#include <cstring>

#include "frame/UTranslatableString.h"

namespace {
UTranslatableString textKeyCommands("Key Commands");
}  // namespace

GCommandEditor::GCommandEditor(GCommandManager* commands)
    : UModalDialog(URect(0, 0, 500, 400), 0x3001, textKeyCommands.getText()), manager(commands)
{
}

bool GCommandEditor::isA(const char* name) const
{
    return name && std::strcmp(name, "GCommandEditor") == 0;
}

bool GCommandEditor::isKindOf(const char* name) const
{
    return GCommandEditor::isA(name) || UModalDialog::isKindOf(name);
}

CmObject* GCommandEditor::clone() const
{
    return nullptr;  // a dialog over the one manager is not copied
}
