#pragma once
#include <utility>
#include <vector>

#include "editing/GTreeInformer.h"
#include "gui/dialogs/UModalDialog.h"

class GPreference;
class GTree;
class GTreeEntry;
class GTreeView;
class GTreeViewer;
class UFrame;
class UPresetListValue;
class UTextDisplay;
class UView;

// The informer of the preferences editor's tree: it draws and toggles the
// "Store" marks (tree-entry flag kStoreMark) in the optional second column
// that chooses what a preset holds. A click there marks the entry and every
// folder below it; with a modifier key held, every folder of the tree.
class GTreePrefInformer : public GTreeInformer
{
    CM_CLASS(GTreePrefInformer, GTreeInformer)

public:
    GTreePrefInformer(GTree* tree, uint32 flags);
    ~GTreePrefInformer() override;

    bool drawCell(GTreeEntry* entry, UDrawPort* port, const URect& rect, int32 column, int32 rowIndex) override;
    // A click (mode 0) in the "Store" column toggles the mark.
    bool editCell(GTreeEntry* entry, const URect& rect, int32 column, CmObject* viewer, int32 mode) override;
    // The click itself, by column; true when it was the "Store" column.
    bool clickCell(GTreeEntry* entry, int32 column, CmObject* viewer);
};

// The modal "Preferences" dialog over the preference manager's tree: the
// categories on the left, the selected entry's path and page on the right
// (the stacked controls of a category's leaf preferences, or a non-leaf
// preference's own page), Defaults, Apply, OK and Cancel below, and the
// optional presets area. Pages are built once per entry and work on the
// preferences' working copies: nothing reaches the live values before Apply
// or OK (action preferences excepted). The selected page's number is kept
// under "PreferenceEditor"/"FocusEntry". Created by
// GPreferenceManager::showEditor; main thread, inside its modal loop.
class GPreferenceEditor : public UModalDialog
{
public:
    static constexpr int32 kOkTag = 1;
    static constexpr int32 kCancelTag = -1;
    static constexpr int32 kApplyTag = 1000;
    static constexpr int32 kDefaultsTag = 1001;
    static constexpr int32 kStoreTag = 1002;
    static constexpr int32 kRenameTag = 1003;
    static constexpr int32 kDeleteTag = 1004;
    static constexpr int32 kStoreMarkedTag = 1005;
    // The settings place of the kept page number.
    static constexpr const char* kSettingsGroup = "PreferenceEditor";
    static constexpr const char* kFocusKey = "FocusEntry";

    // pageIndex -1: the page kept in the settings.
    GPreferenceEditor(GTree* tree, int32 pageIndex);
    GPreferenceEditor(const GPreferenceEditor&) = delete;
    GPreferenceEditor& operator=(const GPreferenceEditor&) = delete;
    ~GPreferenceEditor() override;

    const char* getClassName() const override { return "GPreferenceEditor"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    void update(CmObject* subject, int32 message) override;
    int32 notify(FMessage* message) override;

    void applyPending();
    UView* createPage(GTreeEntry* entry, const URect& rect);
    void setStoreColumn(bool on);

    GTreeViewer* getViewer() const { return viewer; }
    GTreeView* getTreeView() const { return treeView; }
    UView* getCurrentPage() const { return currentPage; }
    UTextDisplay* getHeader() const { return header; }
    UFrame* getPageArea() const { return pageArea; }
    UPresetListValue* getPresetValue() const { return presetValue; }
    // The entries the tree shows, in depth-first order.
    int32 countShownEntries() const;
    GTreeEntry* getShownEntry(int32 index) const;
    int32 indexOfShownEntry(const GTreeEntry* entry) const;

private:
    void buildPresetsArea(int32 margin, int32 buttonHeight, int32 buttonWidth, int32 dataHeight);
    void selectionChanged();
    void resetCurrentEntry();
    void showPage(UView* page);

    GTree* tree = nullptr;
    GTreeViewer* viewer = nullptr;
    GTreeView* treeView = nullptr;
    GTreePrefInformer* informer = nullptr;
    UFrame* mainFrame = nullptr;
    UFrame* pageArea = nullptr;
    UView* currentPage = nullptr;
    UTextDisplay* header = nullptr;
    UPresetListValue* presetValue = nullptr;
    // Each page built so far, with one reference, by its entry.
    std::vector<std::pair<GTreeEntry*, UView*>> pageList;
};
