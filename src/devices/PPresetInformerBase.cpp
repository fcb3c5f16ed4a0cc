#include "devices/PPresetInformerBase.h"

#include "containers/CmContainer.h"
#include "devices/PBrowsePreset.h"
#include "devices/PDeviceNode.h"
#include "devices/PPresetBank.h"
#include "devices/PPresetChoiceValue.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "frame/UTranslatableString.h"
#include "gui/layout/UColumnList.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

UTranslatableString kTextPatchBanks("Patch Banks");

constexpr int32 kColumnWidth = 100;

PBrowsePreset* presetOf(GTreeEntry* entry)
{
    CmObject* object = entry ? entry->getDataObject() : nullptr;
    return object && object->isKindOf("PBrowsePreset") ? static_cast<PBrowsePreset*>(object) : nullptr;
}

UBitmap* skinBitmap(const char* name)
{
    UIWizard* wizard = UIWizard::getGlobal();
    UIDescription* description = wizard ? wizard->getDescription() : nullptr;
    return description ? description->getBitmap(name) : nullptr;
}

}  // namespace

PPresetInformerBase::PPresetInformerBase(CmObject* root, uint32 options)
    : GTreeInformer(new GTree(nullptr, root, GTree::kOwnsData), options)
{
    // The tree was made with the one reference the informer now holds, and
    // its root entry owns the reference taken here.
    getTree()->release();
    if (root)
        root->addRef();
}

CmObject* PPresetInformerBase::clone() const
{
    return nullptr;
}

const char* PPresetInformerBase::getName(CmObject* object)
{
    if (!object)
        return nullptr;
    if (object->isKindOf("PDeviceNode"))
        return static_cast<PDeviceNode*>(object)->getName().text();
    if (object->isKindOf("PPresetBank"))
        return static_cast<PPresetBank*>(object)->getBankName();
    if (object->isKindOf("PBrowsePreset"))
        return static_cast<PBrowsePreset*>(object)->getName().text();
    return nullptr;
}

int32 PPresetInformerBase::getIcon(CmObject*, bool, UBitmap*& icon)
{
    icon = nullptr;
    return 0;
}

bool PPresetInformerBase::getEntryIcon(GTreeEntry* entry, bool, UBitmap*& icon)
{
    icon = nullptr;
    CmObject* object = entry ? entry->getDataObject() : nullptr;
    if (object && object->isKindOf("PBrowsePreset"))
        icon = skinBitmap("bmDevtreePresetOpen");
    else if (object && object->isKindOf("PPresetBank"))
        icon = skinBitmap("bmDevtreePresetSlotOpen");
    return icon != nullptr;
}

bool PPresetInformerBase::initColumns(CmObject*, UColumnList* columns, bool keepColumnFlags)
{
    if (keepColumnFlags || !columns)
        return false;
    columns->addColumn(kColumnWidth, kTextPatchBanks.getText(), -1, 0);
    return true;
}

bool PPresetInformerBase::canHaveChildren(CmObject* object, CmObject*)
{
    return object && (object->isKindOf("PDeviceNode") || object->isKindOf("PPresetBank"));
}

bool PPresetInformerBase::getSubObjects(CmObject* object, CmContainer* list, int32& resultFlags)
{
    if (!object || !list)
        return false;
    if (object->isKindOf("PDeviceNode")) {
        auto* node = static_cast<PDeviceNode*>(object);
        const int32 count = node->countPresetBanks();
        for (int32 i = 0; i < count; ++i)
            if (PPresetBank* bank = node->getPresetBank(i)) {
                bank->addRef();
                list->add(bank);
            }
        resultFlags |= 2;
        return true;
    }
    if (object->isKindOf("PPresetBank")) {
        auto* bank = static_cast<PPresetBank*>(object);
        const int32 banks = bank->countSubBanks();
        for (int32 i = 0; i < banks; ++i)
            if (FNode* sub = bank->getSubBank(i)) {
                sub->addRef();
                list->add(sub);
            }
        const int32 presets = bank->countPresets();
        for (int32 i = 0; i < presets; ++i)
            list->add(new PBrowsePreset(bank, bank->getPresetName(i), i));
        resultFlags |= 2;
        return true;
    }
    return false;
}

int32 PPresetInformerBase::hasChildren(CmObject* object, bool foldersOnly)
{
    if (!object)
        return 0;
    if (object->isKindOf("PDeviceNode"))
        return 1;
    if (object->isKindOf("PPresetBank")) {
        auto* bank = static_cast<PPresetBank*>(object);
        if (bank->countSubBanks() > 0)
            return 1;
        return !foldersOnly && bank->countPresets() > 0 ? 1 : 0;
    }
    return 0;
}

PDeviceNode* PPresetInformerBase::getDeviceNode(GTreeEntry* entry) const
{
    return static_cast<PDeviceNode*>(findObjectOfKind(entry, "PDeviceNode"));
}

PPresetBank* PPresetInformerBase::getBank(GTreeEntry* entry) const
{
    return static_cast<PPresetBank*>(findObjectOfKind(entry, "PPresetBank"));
}

bool PPresetInformerBase::isActivePreset(GTreeEntry* entry) const
{
    PBrowsePreset* preset = presetOf(entry);
    PDeviceNode* node = getDeviceNode(entry);
    if (!preset || !node || !preset->getBank())
        return false;
    const int32 globalIndex = PPresetBank::toGlobalIndex(preset->getBank(), preset->getIndex());
    if (globalIndex < 0)
        return false;
    if (PPresetChoiceValue* choice = node->createPresetChoiceValue())
        return choice->getValue() == globalIndex;
    return preset->getBank()->getCurrentPreset(node) == globalIndex;
}

bool PPresetInformerBase::recallEntry(GTreeEntry* entry)
{
    PBrowsePreset* preset = presetOf(entry);
    PDeviceNode* node = getDeviceNode(entry);
    if (!preset || !node || !preset->getBank())
        return false;
    return preset->getBank()->recallPreset(preset->getIndex(), node);
}
