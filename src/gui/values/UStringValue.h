#pragma once
#include "containers/CmLinkedList.h"
#include "gui/values/UIntValue.h"

// A value holding one text (the content of a text field or a name). Its
// integer value reads 1 while the text is not empty. Main thread.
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

    int32 getValue() const override;
    void getText(FString& text) const override;
    void setText(const char* text) override;

private:
    FString string;
};

// An index value over a list of texts (option menus, list boxes): the value
// is the index of the selected entry, within 0 to count - 1, or -1 with the
// range -1 to -1 while the list is empty. The list owns its entries.
// Main thread.
class UStringListValue : public UIntDefValue
{
    CM_REGISTERED_CLASS(UStringListValue, UIntDefValue)

public:
    // The texts of a null-terminated array are added in order, so a
    // non-empty list starts with index 0 selected.
    explicit UStringListValue(const char** strings = nullptr);
    UStringListValue(const UStringListValue& other);

    // Appends an entry, widens the range to 0..count - 1 and signals a change.
    virtual void addString(const char* text);
    virtual void removeAllStrings();
    virtual int32 countStrings() const;
    // The entry's text, null for an index outside the list.
    virtual const char* getStringAt(int32 index) const;
    // The first entry equal to the text, -1 when none.
    int32 indexOfString(const char* text) const;

    // The selected entry's text, empty when none is selected.
    void getText(FString& text) const override;
    // Selects the first entry equal to the text; no match changes nothing.
    void setText(const char* text) override;

private:
    CmLinkedList strings;  // owns its CmString entries
};
