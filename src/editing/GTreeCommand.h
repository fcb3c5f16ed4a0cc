#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"

class GAction;
class GActionProcessorBase;
class GTree;
class GTreeEntry;

// An undoable edit of a GTree. perform wraps the command in an "Edit"
// "Command" action (holding the command as "TreeCommand") and hands it to
// an action processor, which sends "Execute" now and "Undo" and "Redo"
// later. A command keeps the entries it took out of the tree alive so that
// undo puts the same entries back. An edit the tree refuses leaves the
// command not undoable, and an entry is never put back while it is still
// in a tree. Below an entry loaded from the informer the informer is the
// model, so such edits are undoable only when made with keepUndoable.
// Clones are refused. Main thread only.
class GTreeCommand : public CmObject
{
    CM_REGISTERED_CLASS(GTreeCommand, CmObject)

public:
    enum Flags : int16
    {
        kUndoable = 0x1,
        kKeepUndoable = 0x2,
    };
    enum State : int16
    {
        kNotExecuted = 0,
        kExecuted = 1,
        kUndone = 2,
    };

    GTreeCommand(GTree* tree, GActionProcessorBase* processor);
    GTreeCommand(const GTreeCommand&) = delete;
    GTreeCommand& operator=(const GTreeCommand&) = delete;

    void perform(const char* description, GActionProcessorBase* processor = nullptr);
    void performIn(GAction* action, const char* description, GActionProcessorBase* processor = nullptr);

    virtual void execute() = 0;
    virtual void undo() = 0;
    virtual bool affects(CmObject* object) = 0;
    virtual void redo() { execute(); }
    int32 notify(FMessage* message) override;

    GTree* getTree() const { return tree; }
    int16 getState() const { return state; }
    void setState(int16 value) { state = value; }
    int16 getFlags() const { return flags; }
    bool isUndoable() const { return (flags & kUndoable) != 0; }
    GActionProcessorBase* getProcessor() const { return processor; }

protected:
    GTreeCommand();
    // Not undoable below an entry loaded on demand, unless kept undoable.
    void checkLoaded(GTreeEntry* parent);
    void refused() { flags = int16(flags & ~kUndoable); }
    void treeChanged();

    GTree* tree = nullptr;
    int16 state = kNotExecuted;
    int16 flags = kUndoable;
    GActionProcessorBase* processor = nullptr;
};

// Inserts an entry, or a new entry for a data object or a name. An entry
// handed in passes its reference to the command until it is in the tree.
class GTreeInsertCommand : public GTreeCommand
{
    CM_REGISTERED_CLASS(GTreeInsertCommand, GTreeCommand)

public:
    GTreeInsertCommand();
    GTreeInsertCommand(GTree* tree, GTreeEntry* parent, CmObject* object, const char* name, bool keepUndoable);
    ~GTreeInsertCommand() override;

    void execute() override;
    void undo() override;
    void redo() override;
    bool affects(CmObject* object) override;
    GTreeEntry* getInserted() const { return inserted; }

private:
    GTreeEntry* parent = nullptr;
    GTreeEntry* inserted = nullptr;
    CmObject* object = nullptr;
    FString name;
    bool holding = false;  // the command holds a reference to its entry
};

// Removes an entry; undo puts it back at the end of (or sorted into) its
// former parent.
class GTreeRemoveCommand : public GTreeCommand
{
    CM_REGISTERED_CLASS(GTreeRemoveCommand, GTreeCommand)

public:
    GTreeRemoveCommand();
    GTreeRemoveCommand(GTree* tree, GTreeEntry* entry, bool keepUndoable);
    ~GTreeRemoveCommand() override;

    void execute() override;
    void undo() override;
    bool affects(CmObject* object) override;

private:
    GTreeEntry* entry = nullptr;
    GTreeEntry* parent = nullptr;
    bool holding = false;
};

// Moves an entry to a target; undo and redo move it back and forth.
class GTreeMoveCommand : public GTreeCommand
{
    CM_REGISTERED_CLASS(GTreeMoveCommand, GTreeCommand)

public:
    GTreeMoveCommand();
    GTreeMoveCommand(GTree* tree, GTreeEntry* entry, GTreeEntry* target, bool keepUndoable);

    void execute() override;
    void undo() override { execute(); }
    bool affects(CmObject* object) override;

private:
    GTreeEntry* entry = nullptr;
    GTreeEntry* other = nullptr;  // the target, after each run the former parent
};

// Runs its commands as one step; commands that end up not undoable drop out.
class GTreeMacroCommand : public GTreeCommand
{
    CM_REGISTERED_CLASS(GTreeMacroCommand, GTreeCommand)

public:
    GTreeMacroCommand();
    explicit GTreeMacroCommand(GTree* tree);

    // Takes over the caller's reference.
    void addCommand(GTreeCommand* command);
    int32 countCommands() const { return commands.getCount(); }

    void execute() override;
    void undo() override;
    void redo() override;
    bool affects(CmObject* object) override;

private:
    CmLinkedList commands;
};
