#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "gui/graphics/UFont.h"
#include "gui/layout/UMatrixDef.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UIntValue.h"

class CmIterator;
class UStringList;

// A one-column table of texts: the list's own entries, the selected row
// published through an embedded integer value (-1 for none) that an owner
// observes like a control value; entries edited in place, drawn translated,
// and "~-~" drawn as a separator line. Main thread.
class UStringList : public UMatrixView
{
    CM_CLASS(UStringList, UMatrixView)

public:
    // The pop-up list of option menus: vertical bar, frame, type-ahead.
    static constexpr int32 kPopupListStyle = 0x8000012;

    static constexpr uint32 kEditOnDoubleClick = 0x1;
    static constexpr uint32 kEditOnAction = 0x2;
    static constexpr uint32 kTranslate = 0x4;

    UStringList(const URect& frame, int32 style, int32 style2, uint32 listFlags, const char* title);
    UStringList(const UStringList&) = delete;
    UStringList& operator=(const UStringList&) = delete;
    ~UStringList() override;

    // The selection value's owner hears update(value, 1) of every pick.
    void setController(CmObject* owner, int32 tag);
    void setFont(const UFont& newFont) { font = newFont; }
    const UFont& getFont() const { return font; }
    int32 getStringCount() const { return strings.getCount(); }
    // "" outside the list.
    const FString& getString(int32 index) const;
    int32 getSelection() const { return selection.getValue(); }
    // Tells the owner, and moves the table's highlight to the row.
    void setSelection(int32 row);
    UIntValue& getSelectionValue() { return selection; }
    void setMarkedRow(int32 row) { markedRow = row; }
    int32 getMarkedRow() const { return markedRow; }
    uint32 getListFlags() const { return listFlags; }

    void addString(const char* text);
    void insertString(int32 index, const char* text);
    void addStringSorted(const char* text);
    // Copies of the texts of a container of CmString.
    void setStrings(const CmContainer& texts);
    void setString(int32 index, const char* text);
    void removeString(int32 index);
    virtual bool removeAll();

    void selectRow(int32 row) override;
    void deselectRow(int32 row) override;
    void deselectAll() override;

    CmLinkedList& getStrings() { return strings; }

protected:
    // The row count and the selection's range follow the entries.
    void entriesChanged();
    // Only with a horizontal bar: column 0 grows to the text's width + 6.
    void widenFor(const char* text);

private:
    int32 markedRow = -1;
    uint32 listFlags;
    // While setSelection moves the table's highlight the value is left alone.
    bool movingHighlight = false;
    UIntValue selection{0, 1};
    UFont font;
    CmLinkedList strings;
};

// The data of a string list: its entries, drawn in its font (translated when
// asked), edited in place, with the text of each row for type-ahead.
class UStringListDef : public UMatrixDef
{
    CM_CLASS(UStringListDef, UMatrixDef)

public:
    UStringListDef(CmLinkedList* strings, UFont* font, bool translate);
    UStringListDef(const UStringListDef& other);
    ~UStringListDef() override;

    // The edit field's text replaces the selected entry.
    void update(CmObject* subject, int32 message) override;
    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    bool onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard) override;
    const char* getCellText(int32 row) override;
    void beginRows() override;
    void nextRow() override;
    void endRows() override;

private:
    CmString* entryAt(int32 row) const;
    UStringList* list() const;

    CmLinkedList* strings;
    UFont* font;
    CmIterator* rowIterator = nullptr;
    CmString* rowEntry = nullptr;
    bool translate;
};

// An entry with an integer id (the index of its key).
class CmStringWithId : public CmString
{
    CM_CLASS(CmStringWithId, CmString)

public:
    CmStringWithId(const char* text, int32 entryId) : CmString(text), id(entryId) {}
    CmStringWithId(const CmStringWithId& other) = default;
    int32 id;
};

// A string list whose entries are shown and sorted by their display text
// while code asks for each entry's key.
class UStringListWithTranslation : public UStringList
{
    CM_CLASS(UStringListWithTranslation, UStringList)

public:
    UStringListWithTranslation(const URect& frame, int32 style, const char* title);
    void addEntry(const char* text, bool translate, const char* key);
    // The display text, or the key's text; null without an entry.
    FString* getEntryText(int32 row, bool display);
    bool removeAll() override;

private:
    CmLinkedList keys;
};
