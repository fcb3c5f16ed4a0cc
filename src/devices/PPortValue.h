#pragma once
#include "devices/PPortQuery.h"
#include "frame/UMenu.h"
#include "gui/controls/UMenuValue.h"
#include "gui/controls/UPopupSelector.h"
#include "gui/layout/UMatrixDef.h"

class PPort;
class UColumnList;
class UMatrixView;

// The choice of what a port is connected to: a tag-mode menu value whose
// entries are the registered ports a query offers (alias ports never) and
// whose value is the chosen port's unique number, 0 for "Not Connected".
// The value follows the registry: when ports come and go, or its own port's
// connections change, it re-selects; a value that changes so tells its
// owner. The menu is filled only while it is shown: popup shows it as a
// two-column table (port names, and what each is already connected to).
// A port that is an output (data enters the system there) is offered input
// ports, and the other way round. Main thread.
class PPortValue : public UMenuValue, public IMenuPopupSelector
{
    CM_CLASS(PPortValue, UMenuValue)

public:
    // The query is copied and narrowed to leave alias ports out.
    PPortValue(PPort* port, const PPortQuery& query);
    // Refers to the same port; the copy does not follow the registry.
    PPortValue(const PPortValue& other);
    PPortValue& operator=(const PPortValue&) = delete;
    ~PPortValue() override;

    // FUnknown: the IMenuPopupSelector face, then the value faces.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    // The port's connections changed: re-select.
    void update(CmObject* subject, int32 code) override;
    // The display name of what the port is connected to (else of the chosen
    // port), or the translated "Not Connected".
    void getText(FString& text) const override;

    // Fills the menu: "Not Connected" (tag 0), then the ports sorted by
    // type, subtype, device order and position, groups of one direction,
    // type and subtype apart by separators, each tagged with its number.
    void buildMenu() override;
    // Empties the menu again.
    void releaseMenu() override;

    // IMenuPopupSelector: the table at a global point, fitted above the
    // desktop's bottom; a picked port is a user edit. True when picked.
    int32 popup(UPoint* where) override;

    // Takes a reference to the port and watches it; null lets go.
    void setPort(PPort* port);
    // The port whose connection the value shows, or null.
    PPort* getWatchedPort() const { return port; }
    // The registered port the value stands for (its number), or null.
    PPort* getPort() const;
    // Sets the value to the port's number (0 for none); nothing when equal.
    void selectPort(PPort* chosen);
    // Selects what the port is connected to now.
    void reselect();
    // Tells the owner when the value no longer shows the port's connection.
    void checkSelection();
    const PPortQuery& getQuery() const { return query; }

    // "Not Connected", translated.
    static const char* getEmptyText();
    // "[ a ] [ b ] ..." of the port's first two connections; false when it
    // has none.
    static bool getConnectionsText(PPort* port, FString& text);
    // The registry's first step on a change of its ports: every live value
    // that watches ports of the changed port's type re-selects (except on a
    // rename, code 101) and signals a change.
    static void updateValues(PPort* changed, int32 code);
    // The table's columns for the filled menu: names in bold, and the
    // connections texts when any port has one.
    UColumnList* makeColumns();

    // The pop-up's table shows at most this many rows when it must move up.
    static constexpr int32 kLeastRows = 12;
    static constexpr uint64 kPopupStyle = 0x8000010;
    static constexpr uint64 kScrollingPopupStyle = 0x8000012;

private:
    void updateFromRegistry(PPort* changed, int32 code);

    PPort* port = nullptr;
    PPortQuery query;
};

// A port entry of the port menu: always an entry, whatever its title, so a
// port named like the separator text still shows as a port.
class PPortMenuItem : public UEntryMenuItem
{
    CM_CLASS(PPortMenuItem, UEntryMenuItem)

public:
    using UEntryMenuItem::UEntryMenuItem;
    PPortMenuItem(const PPortMenuItem& other) = default;
};

// The pop-up table's rows: the entries of a port value's filled menu, a
// check mark and bold name for the chosen port, and each port's
// connections in the second column. Separators draw as lines.
class PPortSelectionDef : public UMatrixDef
{
    CM_CLASS(PPortSelectionDef, UMatrixDef)

public:
    // The value is not referenced: it outlives the pop-up.
    explicit PPortSelectionDef(PPortValue* value) : value(value) {}
    PPortSelectionDef(const PPortSelectionDef& other) = default;

    bool updateRowCount() override;
    void setMatrixView(UMatrixView* view) override;
    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    void drawCheckMark(UDrawPort& port, const URect& cell);
    // An entry that is no separator.
    bool isSelectableRow(int32 row) const;
    PPortValue* getValue() const { return value; }

private:
    PPortValue* value;
};

// The pop-up selector of the port table: a row picked on a separator moves
// down to the next port row (never beyond the last row).
class PPortPopupSelector : public UMatrixPopupSelector
{
public:
    explicit PPortPopupSelector(UMatrixView* matrix) : UMatrixPopupSelector(matrix) {}
    bool hitTest(const UPoint& where, int32* row, int32* column) override;
};
