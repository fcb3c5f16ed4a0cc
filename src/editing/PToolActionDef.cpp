#include "editing/PToolActionDef.h"

#include "editing/GEditModifiers.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/views/UKeyCode.h"

namespace {

UTranslatableString kTextNoModifiers("(none)");

}  // namespace

CmObject* PToolActionDef::clone() const
{
    return new PToolActionDef(*this);
}

bool PToolActionDef::drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row)
{
    if (!category)
        return false;
    if (column == 0) {
        const char* name = category->getActionName(row);
        UTranslator* translator = UTranslator::instance();
        const char* shown = name && translator ? translator->lookup(name) : name;
        port.drawString(shown ? shown : "", cell, 1, 4);
    } else if (column == 1) {
        port.drawString(getModifierDisplayText(category->getModifiersAt(row)).text(), cell, 1, 4);
    }
    return true;
}

FString PToolActionDef::getModifierDisplayText(int32 modifiers)
{
    if (modifiers == 0)
        return FString(kTextNoModifiers.getText());
    // A key with case, shown without the key: a lone Shift is dropped only
    // from keys that have no case.
    const UKeyCode keys('A', 0, static_cast<uint8>(modifiers));
    FString text;
    keys.toText(text, true, true);
    return text;
}
