#include "commands/GKeyCommand.h"

#include "commands/GCommandManager.h"

CM_REGISTER_CLASS(GKeyCommand, CmObject, 0);

GKeyCommand::GKeyCommand(const char* categoryText, const char* nameText, const UKeyCode& keyCode)
    : key(keyCode), compactKey(keyCompact(keyCode)), category(categoryText ? categoryText : ""),
      name(nameText ? nameText : "")
{
    key.character = FTypes::charToLower(key.character);
}

CmObject* GKeyCommand::clone() const
{
    return new GKeyCommand(*this);
}

bool GKeyCommand::names(const char* categoryText, const char* nameText) const
{
    return category.compare(categoryText ? categoryText : "", 0) == 0 &&
           name.compare(nameText ? nameText : "", 0) == 0;
}

bool GKeyCommand::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf("GKeyCommand"))
        return false;
    const auto* command = static_cast<const GKeyCommand*>(other);
    return names(command->getCategory(), command->getName());
}

int32 GKeyCommand::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("GKeyCommand"))
        return CmObject::compare(other);
    const auto* command = static_cast<const GKeyCommand*>(other);
    const int32 byCategory = category.compareString(command->category, 0);
    return byCategory != 0 ? byCategory : name.compareString(command->name, 0);
}

int32 keyCompact(const UKeyCode& key)
{
    UKeyCode normal = key;
    normal.normalize();
    return normal.toInt();
}
