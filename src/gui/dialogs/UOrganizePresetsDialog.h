#pragma once
#include <vector>

#include "gui/dialogs/UModalDialog.h"

class FPresetList;
class UPresetListValue;
class UStringList;

// The small modal dialog in which the user deletes and renames the presets
// of one preset list (its own presets, not those of its sub-lists). It works
// on a copy: the rows show the working list, Delete and Rename change rows
// and working list together, and only OK carries the changes over to the
// list, in place, so presets the user left alone stay the same objects and
// a folder list's files change only then. Cancel throws the copy away.
// Read-only presets are neither deleted nor renamed: the dialog keeps their
// rows and says so. The caller runs it, reads isConfirmed and releases it.
// Main thread.
class UOrganizePresetsDialog : public UModalDialog
{
public:
    static constexpr int32 kOkTag = 96547;
    static constexpr int32 kCancelTag = 96548;
    static constexpr int32 kRenameTag = 96549;
    static constexpr int32 kDeleteTag = 96550;

    // A null list gives a dialog without contents; a null title the
    // translated "Organize Presets". The list must outlive the dialog.
    UOrganizePresetsDialog(FPresetList* list, const char* title);
    UOrganizePresetsDialog(const UOrganizePresetsDialog&) = delete;
    UOrganizePresetsDialog& operator=(const UOrganizePresetsDialog&) = delete;
    ~UOrganizePresetsDialog() override;

    const char* getClassName() const override { return "UOrganizePresetsDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;
    // The buttons' values: OK, Cancel, Rename and Delete by their tags.
    void update(CmObject* changedObject, int32 message) override;

    // Runs the dialog over the list; true when the user confirmed it. With
    // positions, a confirmed run fills in the position every preset the
    // list had before now has (-1 for a deleted one).
    static bool run(FPresetList* list, const char* title = nullptr, std::vector<int32>* positions = nullptr);

    // Organises the value's root list. After OK the value still shows the
    // preset it showed, at its new index, or none when it was deleted; the
    // preset is not applied again. True when the user confirmed.
    static bool organize(UPresetListValue* value, const char* title = nullptr);

    // The selected rows: the first is renamed, all are deleted.
    void renameSelected();
    void deleteSelected();
    // Carries the working list's names and deletions over to the list.
    void apply();

    bool isConfirmed() const { return confirmed; }
    FPresetList* getOrganisedList() const { return organisedList; }
    FPresetList* getWorkingList() const { return workingList; }
    UStringList* getNameList() const { return nameList; }
    // The position in the organised list that each working row came from.
    const std::vector<int32>& getOriginalPositions() const { return originalPositions; }
    // After apply: by its position before, where each preset of the list
    // now is (-1 when deleted).
    const std::vector<int32>& getFinalPositions() const { return finalPositions; }

private:
    FPresetList* organisedList = nullptr;
    FPresetList* workingList = nullptr;
    UStringList* nameList = nullptr;
    std::vector<int32> originalPositions;
    std::vector<int32> finalPositions;
    bool confirmed = false;
};
