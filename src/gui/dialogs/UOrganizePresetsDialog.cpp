#include "gui/dialogs/UOrganizePresetsDialog.h"

#include <cstring>

#include "archive/FPresetList.h"
#include "containers/CmBitSet.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UTextButton.h"
#include "gui/dialogs/UCommonDialog.h"
#include "gui/dialogs/UPresetListValue.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UAlert.h"

namespace {

UTranslatableString textOrganizeTitle("Organize Presets");
UTranslatableString textPresetsList("Presets");
UTranslatableString textDeleteButton("Delete");
UTranslatableString textRenameButton("Rename");
UTranslatableString textOrganizeNameTitle("Type In Preset Name");
UTranslatableString textOrganizeNamePrompt("Name");
UTranslatableString textReadOnlyKept("Read-only presets can not be deleted. They were kept.");
UTranslatableString textReadOnlyName("This preset is read only. It can not be renamed.");
UTranslatableString textNotApplied("Some presets could not be deleted or renamed.");
UTranslatableString textAlertOK("OK");

constexpr int32 kDialogWidth = 180;
constexpr int32 kDialogHeight = 250;
constexpr uint32 kDialogWindowFlags = 0x2000;
constexpr int32 kNameListStyle = 0x80012;

int32 organiseMetric(UScheme* scheme, int32 id)
{
    return scheme ? scheme->getMetric(id) : 0;
}

}  // namespace

UOrganizePresetsDialog::UOrganizePresetsDialog(FPresetList* list, const char* title)
    : UModalDialog(URect(0, 0, kDialogWidth, kDialogHeight), kDialogWindowFlags,
                   title ? title : textOrganizeTitle.getText()),
      organisedList(list)
{
    if (!organisedList)
        return;
    // A plain copy whatever the list's kind: a folder list's own operations
    // would change its files at once, before the user confirmed anything.
    organisedList->countPresets();  // a folder list reads its folder first
    workingList = new FPresetList(*organisedList);

    UScheme* scheme = getScheme();
    const int32 m = organiseMetric(scheme, 0);
    const int32 bh = organiseMetric(scheme, 1);
    const int32 bw = organiseMetric(scheme, 2);
    const int32 width = kDialogWidth;
    const int32 height = kDialogHeight;

    nameList = new UStringList(URect(m, m, width - m, height - 4 * m - 2 * bh), kNameListStyle, 0, 0,
                               textPresetsList.getText());
    const int32 count = workingList->countPresets();
    for (int32 i = 0; i < count; ++i) {
        const char* name = workingList->getPresetName(i);
        nameList->addString(name ? name : "");
        originalPositions.push_back(i);
    }
    addSubView(nameList);

    URect deleteRect(width - m - bw, height - 3 * m - 2 * bh, width - m, height - 3 * m - bh);
    auto* deleteButton = new UTextButton(deleteRect, 1, nullptr, textDeleteButton.getText());
    deleteButton->setController(this, kDeleteTag);
    addSubView(deleteButton);
    URect renameRect(deleteRect);
    renameRect.offset(-(m + bw), 0);
    auto* renameButton = new UTextButton(renameRect, 1, nullptr, textRenameButton.getText());
    renameButton->setController(this, kRenameTag);
    addSubView(renameButton);

    addStandardButtons(kOkTag, kCancelTag);
}

UOrganizePresetsDialog::~UOrganizePresetsDialog()
{
    if (workingList)
        workingList->release();
}

bool UOrganizePresetsDialog::isA(const char* name) const
{
    return name && std::strcmp(name, "UOrganizePresetsDialog") == 0;
}

bool UOrganizePresetsDialog::isKindOf(const char* name) const
{
    return UOrganizePresetsDialog::isA(name) || UModalDialog::isKindOf(name);
}

CmObject* UOrganizePresetsDialog::clone() const
{
    return nullptr;
}

void UOrganizePresetsDialog::update(CmObject* changedObject, int32 message)
{
    if (!changedObject || !changedObject->isKindOf("UValue")) {
        UModalDialog::update(changedObject, message);
        return;
    }
    auto* value = static_cast<UValue*>(changedObject);
    if (value->getValue() == 0) {
        UModalDialog::update(changedObject, message);
        return;
    }
    switch (value->getTag()) {
    case kOkTag:
        apply();
        confirmed = true;
        close();
        break;
    case kCancelTag:
        close();
        break;
    case kRenameTag:
        renameSelected();
        break;
    case kDeleteTag:
        deleteSelected();
        break;
    default:
        break;
    }
}

void UOrganizePresetsDialog::renameSelected()
{
    if (!nameList || !workingList)
        return;
    const int32 row = nameList->getFirstSelectedRow();
    if (row < 0 || row >= workingList->countPresets())
        return;
    // The working list would keep the old name while the row showed the
    // new one: refuse before asking.
    if (!workingList->isModifiable(row)) {
        UAlert::show(textReadOnlyName.getText(), textAlertOK.getText());
        return;
    }
    FString name;
    if (!UCommonDialog::askString(textOrganizeNameTitle.getText(), textOrganizeNamePrompt.getText(),
                                  nameList->getString(row).text(), name))
        return;
    if (workingList->renamePreset(row, name.text()))
        nameList->setString(row, name.text());
}

void UOrganizePresetsDialog::deleteSelected()
{
    if (!nameList || !workingList)
        return;
    // Rows are taken from the selection before any goes: removing a row
    // does not move the selection bits of the rows below it.
    std::vector<int32> rows;
    const CmBitSet& selection = nameList->UMatrixView::getSelection();
    const int32 count = nameList->getStringCount();
    for (int32 row = 0; row < count && row < selection.getSize(); ++row)
        if (selection.test(row))
            rows.push_back(row);
    if (rows.empty())
        return;
    nameList->deselectAll();
    bool keptReadOnly = false;
    // From the last to the first, so the rows still to go keep their places.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (!workingList->removePreset(*row)) {
            keptReadOnly = true;
            continue;
        }
        nameList->removeString(*row);
        originalPositions.erase(originalPositions.begin() + *row);
    }
    if (keptReadOnly)
        UAlert::show(textReadOnlyKept.getText(), textAlertOK.getText());
}

void UOrganizePresetsDialog::apply()
{
    if (!organisedList || !workingList)
        return;
    bool failed = false;
    const int32 before = organisedList->countPresets();
    // Names first, while every position is still the one the row came from.
    for (size_t row = 0; row < originalPositions.size(); ++row) {
        const int32 position = originalPositions[row];
        const char* wanted = workingList->getPresetName(int32(row));
        const char* current = organisedList->getPresetName(position);
        if (wanted && current && std::strcmp(wanted, current) != 0)
            failed = !organisedList->renamePreset(position, wanted) || failed;
    }
    std::vector<bool> kept(size_t(before > 0 ? before : 0), false);
    for (const int32 position : originalPositions)
        if (position >= 0 && position < before)
            kept[size_t(position)] = true;
    for (int32 position = before - 1; position >= 0; --position)
        if (!kept[size_t(position)] && !organisedList->removePreset(position)) {
            failed = true;
            // The preset stays: the rows after it keep their positions.
            kept[size_t(position)] = true;
        }
    // The final position of every row's preset, by its original position.
    std::vector<int32> positions(kept.size(), -1);
    int32 next = 0;
    for (size_t position = 0; position < kept.size(); ++position)
        if (kept[position])
            positions[position] = next++;
    finalPositions = positions;
    if (failed)
        UAlert::show(textNotApplied.getText(), textAlertOK.getText());
}

bool UOrganizePresetsDialog::run(FPresetList* list, const char* title, std::vector<int32>* positions)
{
    auto* dialog = new UOrganizePresetsDialog(list, title);
    dialog->runModal();
    const bool result = dialog->isConfirmed();
    if (result && positions)
        *positions = dialog->finalPositions;
    dialog->release();
    return result;
}

bool UOrganizePresetsDialog::organize(UPresetListValue* value, const char* title)
{
    FPresetList* root = value ? value->getPresetList() : nullptr;
    if (!root)
        return false;
    FPresetList* list = nullptr;
    int32 local = -1;
    const bool hasCurrent = UPresetListValue::resolveIndex(value->getValue(), list, local, root);
    std::vector<int32> positions;
    if (!run(root, title, &positions))
        return false;
    int32 index = -1;
    if (hasCurrent && list == root)
        index = local >= 0 && size_t(local) < positions.size() ? positions[size_t(local)] : -1;
    else if (hasCurrent)
        index = UPresetListValue::getListOffset(root, list) < 0 ? -1 : UPresetListValue::getListOffset(root, list) + local;
    // Only the index moves: the edited object keeps what it has.
    value->enableChanges(false);
    value->setValue(index);
    value->enableChanges(true);
    value->changed(1);
    return true;
}
