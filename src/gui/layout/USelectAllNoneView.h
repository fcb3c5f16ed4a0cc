#pragma once

#include "gui/views/UView.h"

class CmBitSet;
class UMatrixView;

// A companion of a table view: an invisible-in-effect view over the table's
// whole frame that adds "Select All" and "Select None" to the table's context
// menu. It acts on a bit set of its own when given one (rows the caller keeps
// apart from the table's highlight), else on the table's selection.
class USelectAllNoneView : public UView
{
    CM_CLASS(USelectAllNoneView, UView)

public:
    static constexpr int32 kSelectAllTag = 0;
    static constexpr int32 kSelectNoneTag = 1;

    // Neither the table nor the set is owned; both must outlive the view.
    USelectAllNoneView(UMatrixView* matrixView, CmBitSet* selection = nullptr);
    USelectAllNoneView(const USelectAllNoneView&) = delete;
    USelectAllNoneView& operator=(const USelectAllNoneView&) = delete;
    ~USelectAllNoneView() override;

    int32 notify(FMessage* message) override;

    UMatrixView* getMatrixView() const { return matrixView; }
    CmBitSet* getSelection() const { return selection; }

private:
    bool allSelected() const;
    bool anySelected() const;

    UMatrixView* matrixView;
    CmBitSet* selection;
};
