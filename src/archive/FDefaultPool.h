#pragma once
#include "archive/IDefaultPool.h"
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"

class FAttributes;
class FDefaults;

// The IDefaultPool2 face of a settings pool. The global pool is a static
// object, so counting through this face does nothing and answers 1; the pool
// answers its queries.
class FDefaultPoolFace : public IDefaultPool2
{
public:
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }

protected:
    ~FDefaultPoolFace() = default;
};

// A plain function that moves a unit's state into the pool before it is
// written (save hook) or takes it out after it was read (load hook).
using FDefaultPoolHook = void (*)();

// The store of settings that outlive a run: settings groups (FDefaults) by
// name and layout version, saved as the settings document "Defaults". The
// global pool (instance()) is loaded at start, then finishLoading hands the
// auto-savers their stored state and runs the load hooks; only from then on
// does save write the document (running the save hooks first when asked).
// Asking for a group under another version than the stored one hides the
// stored one; it is dropped only when the new version is written (by a
// setter, or at the next save), so reading never destroys settings.
// Components reach the pool through its IDefaultPool2 face, answered for
// both pool identifiers. A copy (clone) holds copies of the groups and the
// same auto-savers. Main thread only; no locks.
class FDefaultPool : public CmObject, public FDefaultPoolFace
{
    CM_CLASS(FDefaultPool, CmObject)

public:
    // The document's name (in the settings folder, with ".xml") and root.
    static constexpr const char* kDocumentName = "Defaults";

    FDefaultPool();
    FDefaultPool(const FDefaultPool& other);
    FDefaultPool& operator=(const FDefaultPool&) = delete;
    ~FDefaultPool() override;

    // The global pool, built before main() and living until process exit.
    static FDefaultPool* instance();

    // Counting through the object itself is CmObject's.
    using CmObject::addRef;
    using CmObject::release;
    // Both pool identifiers answer the IDefaultPool2 face, through the object
    // or through the face.
    int32 queryInterface(const uint8* iid, void** obj) override;

    // ---- groups ---------------------------------------------------------------
    // The group of that name (case-sensitive) and version; with create a
    // missing one is made and kept in case-insensitive name order. Null when
    // locked, for a null or empty name, or when absent and create is false.
    // A stored group of another version is not returned (see the class
    // comment on when it goes).
    FDefaults* getGroup(const char* name, int32 version, bool create);
    // Removes the first group of that name (global case mode) and version.
    void removeGroup(const char* name, int32 version);

    // Each fetches the version-0 group, creating it; false only when there
    // is none (locked pool, empty group name).
    bool setInt64(const char* group, const char* key, int64 value);
    // The group of that version takes over the caller's reference (also on
    // failure); a null object removes the key.
    bool setObject(const char* group, const char* key, CmObject* object, int32 version);
    bool getInt64(const char* group, const char* key, int64* value);
    // The object under the key when of className (any for null); lent.
    CmObject* getObject(const char* group, const char* key, const char* className, int32 version);

    // ---- the IDefaultPool2 face (version-0 groups) ------------------------------
    bool setInt(const char* group, const char* key, int32 value) override;
    bool getInt(const char* group, const char* key, int32* value) override;
    bool setFloat(const char* group, const char* key, double value) override;
    bool getFloat(const char* group, const char* key, double* value) override;
    bool setString(const char* group, const char* key, const char* text) override;
    const char* getString(const char* group, const char* key) override;
    // A framework object is stored owned with a reference of the pool's own;
    // a foreign interface as an interface value with one reference held.
    bool setObject(const char* group, const char* key, FUnknown* object) override;
    // The stored object or interface, lent; null when absent.
    FUnknown* getObject(const char* group, const char* key) override;

    // ---- document ---------------------------------------------------------------
    // Reads the settings document into the pool; the result of the read.
    // Of a document that exists but does not read, what reads before the
    // damage is taken over, and the file is kept as "Defaults_damaged" so
    // that the next save cannot destroy what it still holds.
    bool load();
    // Hands the auto-savers their state, runs the load hooks, sets loaded.
    bool finishLoading();
    // False, nothing written, before finishLoading; else the save hooks run
    // (when asked) and the document is written: the result of the write. A
    // failed write leaves the previous document in place.
    bool save(bool runHooks);

    // "Entries" and "AutoSavers", see the settings document.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // ---- hooks and auto-savers ---------------------------------------------------
    // Not referenced: an auto-saver lives as long as the program. Its class
    // name is its member in "AutoSavers".
    void addAutoSaver(CmObject* object);
    static void addSaveHook(FDefaultPoolHook hook);
    static void addLoadHook(FDefaultPoolHook hook);
    // Removes every group and auto-saver; getGroup then answers null.
    void clearAndLock();

    // ---- classes a settings document may create ------------------------------------
    // A settings document is outside input, so reading it builds objects only
    // of the value classes (attribute sets, texts, byte blocks, lists), of the
    // auto-savers' classes, of classes stored into a group during this run,
    // and of classes a unit declares here (from its initialiser) because it
    // keeps such objects in the settings or inside its auto-saver's state.
    static void allowObjectClass(const char* className);
    static bool isObjectClassAllowed(const char* className);

    // ---- legacy import ---------------------------------------------------------
    // Imports the old binary settings file "<application title> Defaults" of
    // the settings folder once (its groups, and the auto-saver block kept
    // for finishLoading) and removes it after a good import. A file newer
    // than highestVersion is left in place. True when the pool holds an
    // imported legacy file, by this call or an earlier one.
    bool readLegacyDefaults(int32 highestVersion);

    CmLinkedList& getGroups() { return groups; }
    const CmLinkedList& getAutoSavers() const { return autoSavers; }
    bool isLoaded() const { return loaded; }
    bool isLocked() const { return locked; }
    int32 getLegacyVersion() const { return legacyVersion; }

protected:
    // Reads the named document into this pool (restoreAttributes), and
    // writes it safely; shared with the private pools of components.
    bool readDocument(const char* fileName, const char* rootName);
    bool writeDocument(const char* fileName, const char* rootName);

private:
    // The group of that name (global case mode) and version, or null; with
    // sameName, whether the name is there under any version.
    FDefaults* findGroup(const char* name, int32 version, bool* sameName = nullptr) const;
    // The group a setter writes into; once written, it replaces the other
    // versions of its name.
    FDefaults* groupForWrite(const char* name, int32 version);
    void dropOtherVersions(const FDefaults* group);
    // Before a write: groups replaced by a written new version go.
    void dropReplacedGroups();
    // Into the list in case-insensitive name order, after equal names.
    void insertGroup(FDefaults* group);
    void salvageDocument(const char* fileName, const char* rootName);
    void restoreAutoSavers();
    void restoreLegacyAutoSavers();

    CmLinkedList groups;      // owns its FDefaults
    CmLinkedList autoSavers;  // not owned: auto-savers live as long as the program
    // The auto-savers' stored state, held (one reference) until finishLoading.
    FAttributes* pendingAutoSavers = nullptr;
    bool loaded = false;
    bool locked = false;
    int32 legacyVersion = -1;
};
