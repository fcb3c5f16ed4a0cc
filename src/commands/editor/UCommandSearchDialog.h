#pragma once
#include "containers/CmLinkedList.h"
#include "core/FString.h"
#include "gui/dialogs/UModalDialog.h"

class UMatrixView;
class UStringValue;

// "Search Key Command": a search text and a table of the commands whose
// translated category or title fits it (as a wildcard pattern, "*" around
// it, any case), each with its first key. The table's columns are the
// stored ones of the key list. The creator runs the dialog, asks
// getSelection for the chosen row and releases it. Main thread.
class UCommandSearchDialog : public UModalDialog
{
public:
    static constexpr int32 kOkTag = 1;

    UCommandSearchDialog();
    ~UCommandSearchDialog() override;

    const char* getClassName() const override { return "UCommandSearchDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    // The search text runs the search; OK (tag 1) closes the dialog.
    void update(CmObject* subject, int32 code) override;

    // Lists the commands of the process-wide manager that fit the text.
    void search(const char* text);
    // The category and command texts of the first selected row; false when
    // no row is selected.
    bool getSelection(FString& category, FString& command) const;

    UStringValue* getSearchText() const { return searchText; }
    UMatrixView* getTable() const { return table; }
    int32 countResults() const { return results.getCount(); }

private:
    UStringValue* searchText = nullptr;
    UMatrixView* table = nullptr;
    CmLinkedList results;
};
