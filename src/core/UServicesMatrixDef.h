#pragma once
#include "containers/CmArray.h"
#include "core/FString.h"
#include "gui/layout/UMatrixDef.h"

class FComponentDescription;

// The data of the services table: one row per class of every service
// category of the global service manager (collected at construction; none
// without a manager), eight columns: "Active", "Name", "Vendor", "File",
// "Path", "Website", "Contact", "Version". Clicking "Active" switches the
// service on or off and stores the choice; clicking a web or mail address
// opens it. Web and mail addresses are drawn as links, with the link
// cursor over them. The descriptions belong to the component registry; the
// definition holds no reference. Main thread.
class UServicesMatrixDef : public UMatrixDef
{
    CM_CLASS(UServicesMatrixDef, UMatrixDef)

public:
    static constexpr int32 kColumnCount = 8;

    UServicesMatrixDef();
    UServicesMatrixDef(const UServicesMatrixDef& other) = default;
    ~UServicesMatrixDef() override;

    int32 countRows() const { return descriptions.getCount(); }
    FComponentDescription* getDescription(int32 row) const;
    // The translated title of a column; "" for another number.
    static const char* getColumnTitle(int32 column);
    // The text a cell shows ("" outside the table and for "Active"): the web
    // address without a leading "http://", the mail address without
    // "mailto:", the file's folder without its final "/".
    void getCellText(int32 column, int32 row, FString& text) const;
    using UMatrixDef::getCellText;

    // Only clicks act; answers false, as the table does its selection.
    bool onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard) override;
    // Tells the view the row count.
    void setMatrixView(UMatrixView* view) override;
    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    // The link cursor over a valid web or mail address, else the view's own.
    bool onMouseOverCell(int32 column, int32 row) override;
    // Whether the cell holds a web (column 5) or mail (column 6) address.
    bool isLinkCell(int32 column, int32 row) const;

    static constexpr int32 kLinkCursor = 4;

private:
    CmArray descriptions;
};
