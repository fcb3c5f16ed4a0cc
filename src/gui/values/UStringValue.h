#pragma once
#include "containers/CmLinkedList.h"
#include "gui/values/UIntValue.h"

class CmContainer;

// A value holding one text (the content of a text field, a name). Its
// integer value reads 1 while the text is not empty; setValue is the
// switch's and leaves the text alone. setString is the program's change,
// editString and setText the user's (the owner is told even when the text
// stays the same). Texts compare in the global case mode. Main thread.
class UStringValue : public UValue
{
    CM_REGISTERED_CLASS(UStringValue, UValue)

public:
    // The text is copied without notification; null is the empty text.
    explicit UStringValue(const char* text = nullptr);
    UStringValue(const UStringValue& other) = default;

    virtual const FString& getString() const { return string; }
    // Assigns the text; changed(1) only when it differs.
    void setString(const char* text);
    UStringValue& operator=(const char* text);
    // setString, then the owner hears update(this, 1).
    void editString(const char* text);

    int32 getValue() const override;
    void getText(FString& text) const override;
    void setText(const char* text) override;
    // Only another text value's text is taken; other values are ignored.
    void editFrom(UValue* other) override;
    int32 getNumberType() const override { return kTextNumber; }

    // The text in the string stream form. Reading tells the owner and
    // announces a change; a damaged stream leaves the text as it was.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // The text as the string attribute "String"; restoring answers whether
    // it was there and announces a change either way.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

private:
    FString string;
};

class UStringListValue;

// The IStringList face of a string list.
class UStringListFace final : public UObjectFace<IStringList>
{
public:
    explicit UStringListFace(UStringListValue* owner);

    void addString(const char* text) override;
    void addStrings(const char** texts) override;
    bool setStringAt(int32 index, const char* text) override;
    const char* getStringAt(int32 index) override;
    void clearStrings() override;
    bool removeStringAt(int32 index) override;
    int32 countStrings() override;
    bool containsString(const char* text) override;

private:
    UStringListValue* list;
};

// An index value over a list of texts (option menus, list boxes, radio
// groups): the value is the index of the selected entry, within 0 to
// count - 1, or -1 with the range -1 to -1 while the list is empty; the
// default is 0. The list owns its entries (copies of the texts). Texts
// compare in the global case mode. Components reach the list through the
// IStringList face. Main thread.
class UStringListValue : public UIntDefValue
{
    CM_REGISTERED_CLASS(UStringListValue, UIntDefValue)

public:
    // The texts of a null-terminated array are added in order, so a
    // non-empty list starts with index 0 selected. Flag word 0x203.
    explicit UStringListValue(const char** strings = nullptr);
    UStringListValue(const UStringListValue& other);

    // IStringList answers the list face; then as UValue.
    int32 queryInterface(const uint8* iid, void** obj) override;

    // Appends an entry, sets the range to 0..count - 1 and announces it.
    virtual void addString(const char* text);
    // Before the first entry that compares greater; after equal ones.
    virtual void addStringSorted(const char* text);
    // A list ended by a null pointer; null does nothing.
    virtual void addStrings(const char** texts);
    // False outside the list; replaces the entry when its text differs.
    virtual bool setStringAt(int32 index, const char* text);
    // At the front; the selected entry stays selected.
    virtual void prependString(const char* text);
    // Before index (count appends); false, nothing inserted, outside that.
    virtual bool insertString(int32 index, const char* text);
    virtual void removeAllStrings();
    // False when there is no such entry.
    virtual bool removeString(int32 index);
    virtual int32 countStrings() const;
    // The entry's text, null for an index outside the list.
    virtual const char* getStringAt(int32 index) const;
    virtual void clearStrings();
    virtual bool removeStringAt(int32 index);
    virtual bool containsString(const char* text) const;

    // The first entry equal to the text, -1 when none.
    int32 indexOfString(const char* text) const;
    // Adds every entry to another container (copies when it owns them).
    void getStrings(CmContainer& container) const;
    // As setText, without an edit when the entry is selected already.
    void selectString(const char* text);
    IStringList* getListFace() { return &face; }

    // The selected entry's text, empty when none is selected.
    void getText(FString& text) const override;
    // Selects the first entry equal to the text with an edit; no match, or
    // an empty list, changes nothing.
    void setText(const char* text) override;

    // The count and the entries (the selection is not stored). Reading
    // appends the entries, tells the owner and announces a change; a
    // damaged stream or an absurd count adds nothing.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // "Value", "Min", "Max" and a copy of the list as "Strings"; restoring
    // replaces the entries by copies of the stored texts, unannounced.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

protected:
    // The range 0..count - 1 after an insertion, and the announcement.
    void afterInsert();

private:
    CmLinkedList strings;  // owns its CmString entries
    UStringListFace face{this};
};

// A string list that keeps the most recent texts first (search histories):
// adding a text moves it to the front, once, and drops the oldest beyond the
// maximum (5 by default). Main thread.
class URecentStringListValue : public UStringListValue
{
    CM_REGISTERED_CLASS(URecentStringListValue, UStringListValue)

public:
    URecentStringListValue() = default;
    URecentStringListValue(const URecentStringListValue& other) = default;

    void addString(const char* text) override;
    // Drops the oldest entries beyond n (a negative n counts as 0).
    void setMaxRecent(int32 n);
    int32 getMaxRecent() const { return maxRecent; }

    // As the list, plus "Max Recent" (restored without trimming).
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

private:
    int32 maxRecent = 5;
};
