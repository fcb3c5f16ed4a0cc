/*
 * Answers a skin's requests for values and views by name and turns command values that go on into
 * operations on one preset list value. findValue makes a command value on first request and sets
 * the controller on it; update then recognises the value by its pointer and runs the matching
 * operation. The hook class reaches three of these operations by index instead, for menu entries,
 * and keeps a plain pointer to the same preset list value, so that value must outlive it.
 */
#include "gui/dialogs/UPresetController.h"

#include <cstring>

#include "core/FTypesString.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UOrganizePresetsDialog.h"
#include "gui/dialogs/UPresetListValue.h"
#include "gui/dialogs/UPresetOptionMenu.h"
#include "gui/values/UValue.h"
#include "skin/FControlNode.h"
#include "skin/FViewNode.h"

namespace {

UTranslatableString textStorePreset("Store Preset");
UTranslatableString textRemovePreset("Remove Preset");
UTranslatableString textRenamePreset("Rename Preset");

}  // namespace

UPresetController::UPresetController(UPresetListValue* value) : presetValue(value) {}

UPresetController::~UPresetController()
{
    // A slot stays null until its name was requested. The controller is cleared before the release
    // because a value that someone else still holds lives on and must not point back to this
    // object.
    for (UValue* value : {storeValue, removeValue, renameValue, organizeValue})
        if (value)
        {
            value->setController(nullptr, 0);
            value->release();
        }
    // Balances the reference the constructor took over without an addRef of its own.
    if (presetValue)
        presetValue->release();
}

bool UPresetController::isA(const char* name) const
{
    return name && std::strcmp(name, "UPresetController") == 0;
}

bool UPresetController::isKindOf(const char* name) const
{
    return UPresetController::isA(name) || CmObject::isKindOf(name);
}

CmObject* UPresetController::clone() const
{
    // A controller serves one value for its views; it is not copied.
    return nullptr;
}

UValue* UPresetController::commandValue(UValue*& slot)
{
    // Later requests get the same object back, which update relies on when it compares pointers.
    if (!slot)
    {
        slot = new UValue;
        slot->setController(this, 0);
    }
    return slot;
}

UValue* UPresetController::findValue(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "store preset") == 0)
        return commandValue(storeValue);
    if (std::strcmp(name, "remove preset") == 0)
        return commandValue(removeValue);
    if (std::strcmp(name, "rename preset") == 0)
        return commandValue(renameValue);
    if (std::strcmp(name, "organize presets") == 0)
        return commandValue(organizeValue);
    if (std::strcmp(name, "preset list") == 0)
        return presetValue;
    return nullptr;
}

UView* UPresetController::createView(FViewNode* node, UIDescription*)
{
    if (!node || FTypes::String(node->getName()).compare("preset control", 0) != 0)
        return nullptr;
    // Style flags are added to 1. A control node's own display style is asked for only when the
    // node has no properties; one property, whatever its name, is enough to skip it.
    int32 style = 1;
    if (node->countProperties() > 0)
    {
        if (node->getBoolProperty("invisible", false))
            style |= UOptionMenu::kInvisible;
        if (node->getBoolProperty("hidefirst", false))
            style |= UOptionMenu::kHideFirst;
    }
    else if (node->isKindOf(FControlNode::kKind))
        static_cast<FControlNode*>(node)->getDisplayStyle(style);
    return new UPresetOptionMenu(node->getRect(), style, presetValue);
}

void UPresetController::update(CmObject* changedObject, int32)
{
    if (!presetValue || !changedObject)
        return;
    auto* value = static_cast<UValue*>(changedObject);
    if (changedObject != storeValue && changedObject != removeValue && changedObject != renameValue &&
        changedObject != organizeValue)
        return;
    // Going back to 0 runs nothing, so a button that switches 1 and then 0 triggers its operation
    // once.
    if (value->getValue() == 0)
        return;
    if (changedObject == storeValue)
        presetValue->storePreset(nullptr);
    else if (changedObject == removeValue)
        presetValue->removePreset();
    else if (changedObject == renameValue)
        presetValue->renamePreset();
    else
        UOrganizePresetsDialog::organize(presetValue);
}

UPresetControllerHook::~UPresetControllerHook() = default;

bool UPresetControllerHook::isA(const char* name) const
{
    return name && std::strcmp(name, "UPresetControllerHook") == 0;
}

bool UPresetControllerHook::isKindOf(const char* name) const
{
    return UPresetControllerHook::isA(name) || CmObject::isKindOf(name);
}

CmObject* UPresetControllerHook::clone() const
{
    return new UPresetControllerHook(presetValue);
}

int32 UPresetControllerHook::queryInterface(const uint8* iid, void** obj)
{
    // The cast picks the hook's interface base, whose address can differ from the object's own.
    // The reference added here is the caller's to release.
    if (obj && IPresetValueHook::iid.equals(iid))
    {
        *obj = static_cast<IPresetValueHook*>(this);
        addRef();
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

const char* UPresetControllerHook::getCommandTitle(int32 index)
{
    switch (index)
    {
    case 0:
        return textStorePreset.getText();
    case 1:
        return textRemovePreset.getText();
    case 2:
        return textRenamePreset.getText();
    default:
        return nullptr;
    }
}

int32 UPresetControllerHook::executeCommand(int32 index, CmObject*, IPresetStorage*)
{
    // The indexes follow getCommandTitle: 0 stores, 1 removes, 2 renames. Another index, such as
    // -1 for a separator entry, runs nothing.
    if (!presetValue)
        return 0;
    if (index == 0)
        presetValue->storePreset(nullptr);
    else if (index == 1)
        presetValue->removePreset();
    else if (index == 2)
        presetValue->renamePreset();
    return 1;
}
