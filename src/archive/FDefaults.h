#pragma once
#include "archive/FAttributeList.h"
#include "core/CmObject.h"
#include "core/FString.h"

// One settings group: a name, a layout version chosen by the code that owns
// the group, and its values (integers kept as int64, doubles, texts, objects)
// by key, sorted; keys match case-sensitively. Setters answer true; the
// *Default setters store only when the key is absent. Getters convert texts
// to numbers (never numbers into each other) and answer false, 0 or null for
// an absent key. Groups are equal, and order, by their names compared without
// regard to case. A copy (clone) has the same name and version and copies of
// the values, except those marked no-copy. Made by the settings pool; main
// thread.
class FDefaults : public CmObject
{
    CM_CLASS(FDefaults, CmObject)

public:
    FDefaults(const char* name, int32 version = 0);
    FDefaults(const FDefaults& other) = default;
    FDefaults& operator=(const FDefaults&) = delete;
    ~FDefaults() override;

    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;

    // The attribute form: "Group", "Version" (left out when 0) and "Values"
    // (left out when no archivable value remains: transient and pointer
    // values are never stored). Storing fails when an object value refuses
    // to store itself. Restoring overwrites equal keys and keeps the others.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    const FString& getName() const { return name; }
    int32 getVersion() const { return version; }
    FAttributeList& getValues() { return values; }
    bool isEmpty() const { return values.isEmpty(); }

    bool setInt(const char* key, int32 value);
    bool setInt64(const char* key, int64 value);
    bool setFloat(const char* key, double value);
    // Stores a copy of the text.
    bool setString(const char* key, const char* text);
    // The group takes over the caller's reference (also when the store fails);
    // a null object removes the key.
    bool setObject(const char* key, CmObject* object);

    // Store only when the key is absent: true when stored.
    bool setIntDefault(const char* key, int32 value);
    bool setInt64Default(const char* key, int64 value);
    bool setFloatDefault(const char* key, double value);
    bool setStringDefault(const char* key, const char* text);

    // False, value untouched, when the key is absent.
    bool getInt(const char* key, int32& value) const;
    bool getInt64(const char* key, int64& value) const;
    bool getFloat(const char* key, double& value) const;
    // 0 or 0.0 when the key is absent.
    int64 getInt64(const char* key) const;
    double getFloat(const char* key) const;
    // The text (lent); null for numbers and absent keys.
    const char* getString(const char* key) const;
    // The object under the key (for an interface value, the framework object
    // behind it) when it is of className (any class for null); lent.
    CmObject* getObject(const char* key, const char* className = nullptr) const;
    // Removes and releases the value; false when absent.
    bool remove(const char* key);
    bool contains(const char* key) const;

    // Set by the pool on a group made while the same name was stored under
    // another version: once it holds values it replaces that stored group.
    bool replacesOtherVersions() const { return replacing; }
    void setReplacesOtherVersions(bool state) { replacing = state; }

private:
    FStringIDAttribute* find(const char* key) const;
    // Whether every archivable object value stores itself.
    bool objectsStore() const;

    FString name;
    FAttributeList values;
    int32 version;
    bool replacing = false;
};
