#pragma once
#include "gui/controls/IMatrix.h"
#include "gui/values/UObjectFace.h"
#include "gui/values/UValue.h"

class UMatrixView;
class UMatrixValue;
class UPlugMatrixDef;

// The IMatrix face of a matrix value: each operation calls the value's
// operation of the same name.
class UMatrixFace final : public UObjectFace<IMatrix>
{
public:
    explicit UMatrixFace(UMatrixValue* owner);

    void setCallback(IMatrixCallback* callback) override;
    void setRowCount(int32 count) override;
    void redrawRow(int32 row) override;
    void selectRow(int32 row) override;
    void deselectRow(int32 row) override;
    int32 getRowCount() override;
    bool isRowSelected(int32 row) override;
    int32 getSelectedRow() override;
    void showCell(const char* column, int32 row) override;

private:
    UMatrixValue* value() const;
};

// A table a component drives without knowing the host's views: the
// component makes the value through the host-class table, configures it
// through IMatrix (row count, selection, scrolling) and hands it an
// IMatrixCallback for the cells. The value's integer is the selected row;
// it owns the table's data source (a UPlugMatrixDef), which a skin's
// "matrix" element bound to the value shows in a UMatrixView. Until a view
// shows it, the row count is only stored, the selection is empty (-1 for
// the component, 0 as the value) and nothing is drawn. Main thread.
class UMatrixValue : public UValue
{
    CM_CLASS(UMatrixValue, UValue)

public:
    // The class the host offers components for new matrix values.
    static const FUID classId;
    // Row counts components ask for are held within this many rows.
    static constexpr int32 kMaxRowCount = 1000000;

    UMatrixValue();
    ~UMatrixValue() override;
    UMatrixValue& operator=(const UMatrixValue&) = delete;

    // IMatrix first, then the value's faces.
    int32 queryInterface(const uint8* iid, void** obj) override;

    // The selected row, through the view.
    void setValue(int32 value) override;
    int32 getValue() const override;
    int32 getMin() const override { return 0; }
    void setMin(int32) override {}
    // Row count - 1.
    int32 getMax() const override;
    // Row count m + 1, with a view.
    void setMax(int32 value) override;

    // ---- what IMatrix offers ----
    virtual void setCallback(IMatrixCallback* callback);
    // The current count only redraws every row.
    virtual void setRowCount(int32 count);
    virtual void redrawRow(int32 row);
    virtual void selectRow(int32 row);
    virtual void deselectRow(int32 row);
    virtual int32 getRowCount() const;
    virtual bool isRowSelected(int32 row) const;
    virtual int32 getSelectedRow() const;
    virtual void showCell(const char* column, int32 row);

    // The callback asked directly: texts are copied; false when it refuses.
    bool getCellText(int32 row, const char* column, FString& text) const;
    int32 setCellText(int32 row, const char* column, const char* text);
    bool getCellState(int32 row, const char* column) const;
    int32 setCellState(int32 row, const char* column, bool state);

    UPlugMatrixDef* getDefinition() const { return definition; }
    IMatrix* getMatrixFace() { return &matrixFace; }

private:
    UMatrixValue(const UMatrixValue& other);
    UMatrixView* getView() const;

    UPlugMatrixDef* definition;
    UMatrixFace matrixFace{this};
};
