#pragma once
#include "containers/CmArray.h"
#include "devices/PPortQuery.h"
#include "gui/layout/UMatrixDef.h"

class PPort;
class UColumnList;

// The rows of a port set-up table: every registered port a query selects,
// hidden ones too, with its device, side ("In" where data enters the
// system), system name, the name it is shown under ("Show As", edited in
// place; the system name typed there clears the user name), whether port
// menus show it ("Visible", a check box; hiding a port in use asks first
// and keeps only its connections to merged ports) and whether it is in use.
// The rows follow the registry: any change of its ports rebuilds them.
// Ports of type "audio" keep their registration order within a device and
// side; others are ordered by system name. Main thread.
class PPortSetupDef : public UMatrixDef
{
    CM_CLASS(PPortSetupDef, UMatrixDef)

public:
    enum Column : int32
    {
        kDeviceColumn = 0,
        kSideColumn,
        kSystemNameColumn,
        kShowAsColumn,
        kVisibleColumn,
        kStateColumn
    };

    // The query is copied with its visibility widened to hidden ports.
    explicit PPortSetupDef(const PPortQuery& query);
    // The copy lists the same ports but does not follow the registry.
    PPortSetupDef(const PPortSetupDef& other);
    PPortSetupDef& operator=(const PPortSetupDef&) = delete;
    ~PPortSetupDef() override;

    // A new column list (the caller's reference) of the six columns.
    UColumnList* makeColumns();
    // Lists the matching registered ports again, in table order.
    void rebuild();

    // The registry changed: rebuild and show. An in-place "Show As" edit
    // ended: rename the focus row's port.
    void update(CmObject* subject, int32 code) override;
    void setMatrixView(UMatrixView* view) override;
    bool updateRowCount() override;
    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    // A click on "Show As" edits the name in place; one on "Visible" (not
    // from the keyboard) shows or hides the port.
    bool onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard) override;

    int32 countPorts() const { return ports.getCount(); }
    // The port of a row while it is registered, or null.
    PPort* getPort(int32 row) const;
    const PPortQuery& getQuery() const { return query; }

private:
    void toggleVisible(PPort* port);

    CmArray ports{0, 10};
    PPortQuery query;
    bool followsRegistry = false;
};
