#pragma once
#include "gui/layout/UMatrixView.h"

class UStringListValue;

// A list of text rows over a string-list value: one row per string, rows
// titled "~-~" drawn as separators, selected rows highlighted. The pop-up
// list style draws a plain frame around it. Main thread.
// TODO: the list boxes add editing, sorting, keyboard selection and the
// list's own scrolling.
class UStringList : public UMatrixView
{
    CM_CLASS(UStringList, UMatrixView)

public:
    static constexpr int32 kPopupListStyle = 0x8000012;

    // The value should be a UStringListValue; its strings become the rows.
    UStringList(const URect& frame, int32 style, UValue* value);
    UStringList(const UStringList&) = delete;
    UStringList& operator=(const UStringList&) = delete;
    ~UStringList() override;

    int32 getRowCount() const override;
    // The row's text, "" outside the list.
    const char* getRowText(int32 row) const;
    // The rows follow the list's strings.
    void update(CmObject* subject, int32 code) override;
    bool draw(const URect& rect) override;
    // The height all rows need.
    int32 getContentHeight() const { return getRowCount() * getRowHeight(); }

private:
    UStringListValue* getList() const;
};
