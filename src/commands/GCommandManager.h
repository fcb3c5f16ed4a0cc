#pragma once
#include "commands/IActionManager.h"
#include "containers/CmLinkedList.h"
#include "containers/CmOrderedArray.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/views/UKeyCode.h"

class CmIterator;
class GAction;
class GCommand;
class GKeyCommand;
class GMacroCommand;
class UMenu;

// A named group of commands: it owns them, in registration order. Its title
// is the translated name.
class GCommandCategory : public CmObject
{
    CM_REGISTERED_CLASS(GCommandCategory, CmObject)

public:
    explicit GCommandCategory(const char* name = nullptr);
    GCommandCategory(const GCommandCategory& other);

    const char* getName() const { return name.text(); }
    const char* getTitle() const { return title.text(); }
    GCommand* findCommand(const char* commandName) const;
    void addCommand(GCommand* command);  // takes the caller's reference
    // Takes the command out and releases it; false when it is not there.
    bool removeCommand(GCommand* command);
    int32 countCommands() const { return commands.getCount(); }
    GCommand* getCommand(int32 index) const;
    int32 indexOf(const char* commandName) const;
    // The caller deletes the iterator.
    CmIterator* newCommandIterator() const { return commands.newIterator(); }

private:
    FString name;
    FString title;
    CmLinkedList commands;
};

// The process-wide registry of commands by (category, name), the key-command
// table, the macros and the handlers of the interpretation chain. Executing
// a command passes its action along the chain: while a modal window is open
// only that window is asked; otherwise the front panel, the front document
// window, every handler in the order added (the manager itself first) and
// last the application; the first non-zero answer decides (1 done, -1
// refused, 0 nobody). Keys: one command per key (compared in their
// normalised compact form), any number of keys per command, kept in a table
// sorted by (category, name); keys stored for commands not registered yet
// wait in a pending list until the command comes. Registry changes reach
// observers as a deferred change 1. Texts compare in the global case mode.
// instance() is made during static initialisation and lives to the end of
// the run; the manager counts no references. Macros are off unless a
// component switches them on. Main thread, except fireCommand, which from
// another thread only posts the pair; the command is looked up when the
// main thread delivers it.
class GCommandManager : public CmObject
{
    CM_REGISTERED_CLASS(GCommandManager, CmObject)

public:
    static constexpr int32 kPersistKeyCommands = 1;
    static constexpr int32 kLocked = 2;
    static constexpr int32 kMacrosEnabled = 4;

    // The record of a default-command table.
    struct DefaultCommand
    {
        const char* category;
        const char* name;
        UKeyCode key;
    };

    GCommandManager();
    GCommandManager(const GCommandManager& other);
    ~GCommandManager() override;

    static GCommandManager* instance();

    // FUnknown: the IActionManager identifier answers the component face;
    // the manager counts no references (addRef and release answer 1).
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    IActionManager* asActionManager() { return &face; }

    int32 getFlags() const { return flags; }
    // Locking is one-way: nothing creates or binds afterwards.
    void lock() { flags |= kLocked; }
    bool isLocked() const { return (flags & kLocked) != 0; }

    // ---- the registry ----
    GCommandCategory* findCategory(const char* name) const;
    bool addCategory(const char* name);
    int32 removeCategory(const char* name);
    GCommand* findCommand(const char* category, const char* name) const;
    // The command, created (with the title, or the translated name when
    // null) when it does not exist yet; a second title is ignored.
    GCommand* registerCommand(const char* category, const char* name, const char* title);
    // Registration with a default key, which is then bound unless taken.
    GCommand* addCommand(const char* category, const char* name, const UKeyCode& key);
    void registerCommands(const DefaultCommand* table, int32 count);
    GCommand* createCommand(const char* category, const char* name, const UKeyCode* key, const char* title);
    // Takes over the caller's reference (released when it cannot be placed).
    GCommand* insertCommand(GCommand* command);
    void unregisterCommand(const char* category, const char* name);
    void removeAllCommands();
    // countCategories is also the component face's (see below).
    GCommandCategory* getCategory(int32 index) const;
    CmIterator* newCategoryIterator() const { return categories.newIterator(); }

    // ---- the interpretation chain ----
    // Receivers of "Interpret" and "CanInterpret" (not referenced: a handler
    // removes itself before it goes). Adding one twice keeps one entry.
    void addHandler(CmObject* handler);
    void removeHandler(CmObject* handler);
    bool isHandler(const CmObject* handler) const { return handlers.contains(handler); }
    int32 countHandlers() const { return handlers.getCount(); }
    // Runs a message ("Interpret" or "CanInterpret" with "Action") along the
    // chain; the first non-zero answer.
    int32 dispatch(FMessage* message);
    bool canInterpret(GAction* action);
    // -1 at once while the messenger is suspended.
    int32 interpret(GAction* action);
    int32 notify(FMessage* message) override;
    // The first handler that answers "EditorCanInterpret" gets the message;
    // whether it handled it.
    bool askEditorHandlers(FMessage* message);
    bool setMacrosEnabled(bool state);
    bool areMacrosEnabled() const { return (flags & kMacrosEnabled) != 0; }

    // ---- key commands (GCommandManagerKeys.cpp) ----
    // 1 when bound (or a key without character and virtual key, which binds
    // nothing); 0 when locked or the key is taken.
    int32 bindKey(const char* category, const char* name, const UKeyCode& key);
    GKeyCommand* findKeyCommand(const UKeyCode& key) const;
    bool removeKeyCommand(const UKeyCode& key);
    bool collectKeyCommands(const char* category, const char* name, CmContainer& list) const;
    // "(key, key)" in the keys' short translated form; false without keys.
    bool keyCommandsText(const char* category, const char* name, FString& text) const;
    bool removeKeyCommandsOf(const char* category, const char* name);
    int32 clearKeyCommands();
    int32 resetKeyCommands();
    // 1 when the key was consumed (its command ran, refused, or is not
    // registered); 0 when no key command has it or nobody handled it.
    int32 handleKey(const UKeyCode& key);
    void updateMenuShortcuts();
    void setMenuShortcut(GCommand* command, const UKeyCode& key);
    void renameCommand(const char* category, const char* oldName, const char* newName);
    // The shortcut menus show for the command: its last key command, the
    // character in upper case; an all-zero key without one.
    UKeyCode menuShortcutOf(const char* category, const char* name) const;
    int32 countKeyCommands() const { return keyCommands.getCount(); }
    GKeyCommand* getKeyCommand(int32 index) const;
    int32 countPendingKeyCommands() const { return pendingKeyCommands.getCount(); }
    // Takes over the caller's reference.
    void addPendingKeyCommand(GKeyCommand* keyCommand);

    // ---- storage (GCommandManagerStorage.cpp) ----
    // "Categories" (every category's commands with their keys in the long
    // untranslated text) and, with macros on and a "Macro" category,
    // "Macros" (every named macro's steps).
    bool storeAttributes(FAttributes& attributes) override;
    // Reads macros, then key commands over the current ones (a stored
    // command's keys replace its own; a stored key is taken from whoever
    // holds it), up to the first element without "Name"; then rebuilds the
    // macro menus and the menu shortcuts and defers a change 1.
    bool restoreAttributes(FAttributes& attributes) override;
    // "Macros" alone, as a macro file holds them; nothing with macros off
    // or without a "Macro" category.
    void storeMacros(FAttributes& attributes) const;
    // One command as "Categories" lists it: "Name" and its keys (a new set
    // for the caller).
    FAttributes* newCommandAttributes(GCommand* command) const;
    // Appends one macro to "Macros": "Name" and its steps.
    void appendMacroAttributes(GCommand* macro, FAttributes& attributes) const;
    // The older binary form of the key-command table (count, then records);
    // reading stops at the first damaged record, keeping what came before.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // Whether the settings save and load hooks write and read the key commands.
    void setPersistKeyCommands(bool state)
    {
        flags = state ? (flags | kPersistKeyCommands) : (flags & ~kPersistKeyCommands);
    }
    bool persistsKeyCommands() const { return (flags & kPersistKeyCommands) != 0; }
    // Writes the object's attributes to the settings document "Key Commands".
    static bool saveKeyCommandsDocument(CmObject* object);
    // The settings hooks: the document "Key Commands", or else the older
    // binary file "Key Commands.bin", which is removed when its content is
    // damaged (never after a read error of the disk).
    static void loadKeyCommands();
    static bool saveKeyCommands();

    // ---- macros (GCommandManagerMacros.cpp) ----
    GMacroCommand* createMacro(const char* name, const char* title);
    GMacroCommand* createMacroWithKey(const char* name, const UKeyCode& key);
    // A "Macros" menu the caller puts in a bar; the manager keeps a pointer.
    UMenu* createMacroMenu();
    bool removeMacroMenu(CmObject* menu);
    void fillMacroMenu(UMenu* menu);
    void rebuildMacroMenus();

    // ---- the component face, in the manager's own order ----
    virtual int32 countCategories() const;
    virtual int32 registerCommandName(const char* category, const char* name);
    virtual int32 unregisterCommandName(const char* category, const char* name);
    virtual int32 fireCommand(const char* category, const char* name);
    virtual int32 checkCommand(const char* category, const char* name);
    virtual int32 addCommandHandler(FUnknown* handler);
    virtual int32 removeCommandHandler(FUnknown* handler);
    virtual int32 getCategoryName(int32 index, const char** name);
    virtual int32 getCategoryIndex(const char* name);
    virtual int32 getCategoryTitle(int32 index, const char** title);
    virtual int32 getCommandCount(int32 categoryIndex);
    virtual int32 getCommandName(int32 categoryIndex, int32 commandIndex, const char** name);
    virtual int32 getCommandTitle(int32 categoryIndex, int32 commandIndex, const char** title);
    virtual int32 getCommandIndex(int32 categoryIndex, const char* name);
    virtual int32 getLastCommand(const char** category, const char** name);

private:
    class Face final : public IActionManager
    {
    public:
        explicit Face(GCommandManager& manager) : manager(manager) {}
        int32 queryInterface(const uint8* iid, void** obj) override { return manager.queryInterface(iid, obj); }
        int32 addRef() override { return 1; }
        int32 release() override { return 1; }
        int32 registerCommandName(const char* c, const char* n) override { return manager.registerCommandName(c, n); }
        int32 unregisterCommandName(const char* c, const char* n) override
        {
            return manager.unregisterCommandName(c, n);
        }
        int32 addCommandHandler(FUnknown* handler) override { return manager.addCommandHandler(handler); }
        int32 removeCommandHandler(FUnknown* handler) override { return manager.removeCommandHandler(handler); }
        int32 fireCommand(const char* c, const char* n) override { return manager.fireCommand(c, n); }
        int32 checkCommand(const char* c, const char* n) override { return manager.checkCommand(c, n); }
        int32 countCategories() override { return manager.countCategories(); }
        int32 getCategoryName(int32 i, const char** out) override { return manager.getCategoryName(i, out); }
        int32 getCategoryIndex(const char* n) override { return manager.getCategoryIndex(n); }
        int32 getCategoryTitle(int32 i, const char** out) override { return manager.getCategoryTitle(i, out); }
        int32 getCommandCount(int32 c) override { return manager.getCommandCount(c); }
        int32 getCommandName(int32 c, int32 i, const char** out) override { return manager.getCommandName(c, i, out); }
        int32 getCommandTitle(int32 c, int32 i, const char** out) override
        {
            return manager.getCommandTitle(c, i, out);
        }
        int32 getCommandIndex(int32 c, const char* n) override { return manager.getCommandIndex(c, n); }
        int32 getLastCommand(const char** c, const char** n) override { return manager.getLastCommand(c, n); }

    private:
        GCommandManager& manager;
    };

    // Storage helpers (GCommandManagerStorage.cpp).
    int32 restoreMacros(FAttributes& attributes);
    void restoreKeyCommands(FAttributes& attributes);
    // The key command of the packed compact key, or null.
    GKeyCommand* findCompactKey(int32 compact) const;
    // The index of the first key command of the command in the table, -1 when none.
    int32 firstKeyCommandIndex(const char* category, const char* name) const;
    // Calls visit on every menu item of every menu bar (the application's
    // and every window's own), sub-menus after their menu.
    template <typename Visit>
    void eachMenuItem(Visit visit);
    // The command of a pair posted from another thread, run on delivery.
    void fireDelivered(FMessage* message);

    Face face{*this};
    CmLinkedList handlers;
    CmLinkedList categories;
    CmLinkedList macroMenus;
    CmOrderedArray keyCommands{0, 10};
    CmLinkedList pendingKeyCommands;
    int32 flags = kPersistKeyCommands;
};

// Whether a command may be a macro step: everything but "Edit"/"Undo" and
// "Edit"/"Redo" (exact, case-sensitive).
bool isAllowedInMacro(const char* category, const char* name);

// The compact key of a key: normalised, then packed as
// (modifiers << 24) | (virtual key << 16) | character.
int32 keyCompact(const UKeyCode& key);

// Opens the key commands editor for the manager, unless flag is non-zero.
void openKeyCommandsEditor(GCommandManager* manager, int32 flag);

// Marks the application's menu bar for a rebuild, or else the window's own.
class UWindow;
void requestMenuUpdate(UWindow* window);
