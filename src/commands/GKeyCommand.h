#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/views/UKeyCode.h"

// One key bound to one command (category, name). The key is kept with an
// upper-case character turned to lower case; its compact key (normalised,
// packed) is what the table compares. Two key commands are equal when they
// name the same command, whatever their keys; they order by category, then
// name (the global case mode). Main thread.
class GKeyCommand : public CmObject
{
    CM_REGISTERED_CLASS(GKeyCommand, CmObject)

public:
    GKeyCommand() = default;
    GKeyCommand(const char* category, const char* name, const UKeyCode& key);
    GKeyCommand(const GKeyCommand& other) = default;

    const char* getCategory() const { return category.text(); }
    const char* getName() const { return name.text(); }
    void setName(const char* text) { name = text ? text : ""; }
    const UKeyCode& getKey() const { return key; }
    int32 getCompactKey() const { return compactKey; }

    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;

    // The record of the older binary key-command file: category and name
    // (int32 length with the NUL, then the bytes; 0 for no text), then the
    // key's character, virtual key and modifiers, one byte each. Reading
    // fails on a short stream and on a text longer than kMaxTextLength.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    static constexpr int32 kMaxTextLength = 50000;

    // Whether this names the command (category, name).
    bool names(const char* categoryText, const char* nameText) const;

private:
    UKeyCode key;
    int32 compactKey = 0;
    FString category;
    FString name;
};
