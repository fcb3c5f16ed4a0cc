/*
 * Turns tree edits into steps that an action processor can run, undo and redo. perform and
 * performIn make the command the target of an action, and notify turns the messages that come back
 * into execute, undo and redo. Whether a step can be undone is settled while execute runs: refused
 * and checkLoaded clear kUndoable, and the flag is read right afterwards. The insert and remove
 * commands track in holding whether the entry's reference lies with them or with the tree. The
 * macro calls its commands directly, without messages.
 */
#include "editing/GTreeCommand.h"

#include <vector>

#include "commands/GAction.h"
#include "commands/GActionProcessor.h"
#include "core/FMessage.h"
#include "editing/GTree.h"

CM_REGISTER_ABSTRACT_CLASS(GTreeCommand, CmObject, 0);
CM_REGISTER_CLASS(GTreeInsertCommand, GTreeCommand, 0);
CM_REGISTER_CLASS(GTreeRemoveCommand, GTreeCommand, 0);
CM_REGISTER_CLASS(GTreeMoveCommand, GTreeCommand, 0);
CM_REGISTER_CLASS(GTreeMacroCommand, GTreeCommand, 0);

// Commands are refused as clones: a copy would share the entries a command
// holds and release them twice.
CmObject* GTreeCommand::clone() const
{
    return nullptr;
}

CmObject* GTreeInsertCommand::clone() const
{
    return nullptr;
}

CmObject* GTreeRemoveCommand::clone() const
{
    return nullptr;
}

CmObject* GTreeMoveCommand::clone() const
{
    return nullptr;
}

CmObject* GTreeMacroCommand::clone() const
{
    return nullptr;
}

// ---- GTreeCommand ----

GTreeCommand::GTreeCommand() : processor(GActionProcessorBase::getDefaultProcessor()) {}

GTreeCommand::GTreeCommand(GTree* tree, GActionProcessorBase* processor)
    : tree(tree), processor(processor ? processor : GActionProcessorBase::getDefaultProcessor())
{
}

// The action made here belongs to this call only until performIn returns; after the release it
// lives on only if something else holds it. Without a processor nothing runs.
void GTreeCommand::perform(const char* description, GActionProcessorBase* newProcessor)
{
    if (newProcessor)
        processor = newProcessor;
    if (!processor)
        return;
    auto* action = new GAction("Edit", "Command");
    performIn(action, description, nullptr);
    action->release();
}

// A processor passed in replaces the stored one for good, so a later perform without one uses it
// too.
void GTreeCommand::performIn(GAction* action, const char* description, GActionProcessorBase* newProcessor)
{
    if (newProcessor)
        processor = newProcessor;
    if (!processor || !action)
        return;
    // This extra reference goes with the command into the action, so the caller's own reference is
    // not used up.
    addRef();
    action->setObject("TreeCommand", this, true);
    action->setDescription(description);
    action->setTarget(this);
    processor->perform(action);
}

int32 GTreeCommand::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("Execute"))
    {
        // execute has to come first: a refusal inside it clears kUndoable, and then the action is
        // not marked as executed. The state becomes kExecuted even after a refusal, so ask
        // isUndoable, not getState, whether the edit can be taken back.
        execute();
        CmObject* action = message->getObjectAttr("Action");
        if ((flags & kUndoable) && action && action->isKindOf("GAction"))
            static_cast<GAction*>(action)->setExecuted(true);
        state = kExecuted;
        return 1;
    }
    if (message->is("Undo"))
    {
        undo();
        state = kUndone;
        return 1;
    }
    if (message->is("Redo"))
    {
        redo();
        state = kExecuted;
        return 1;
    }
    if (message->is("TestAffected"))
        return affects(message->getObjectAttr("Object")) ? 1 : 0;
    return 0;
}

// Clears the flag and never sets it, so a command that was refused stays not undoable. A null
// parent changes nothing.
void GTreeCommand::checkLoaded(GTreeEntry* parent)
{
    if (parent && parent->hasFlag(GTreeEntry::kLoaded) && !(flags & kKeepUndoable))
        flags = int16(flags & ~kUndoable);
}

void GTreeCommand::treeChanged()
{
    if (tree)
        tree->deferChanged(1);
}

namespace {

// Both null tests matter: without them a null candidate would match an entry that has a name but
// no data object.
bool isEntryOrData(GTreeEntry* entry, CmObject* object)
{
    return entry && object && (object == entry || object == entry->getDataObject());
}

}  // namespace

// ---- GTreeInsertCommand ----

GTreeInsertCommand::GTreeInsertCommand() = default;

GTreeInsertCommand::GTreeInsertCommand(GTree* tree, GTreeEntry* parent, CmObject* object, const char* name,
                                       bool keepUndoable)
    : GTreeCommand(tree, nullptr), parent(parent), object(object), name(name ? name : "")
{
    if (keepUndoable)
        flags = int16(flags | kKeepUndoable);
    // Only an entry brings a reference with it; for a plain data object or a name the command
    // starts out holding nothing.
    holding = object && object->isKindOf("GTreeEntry");
}

GTreeInsertCommand::~GTreeInsertCommand()
{
    if (holding)
    {
        // inserted is still null if the command never ran, and then the reference is the one that
        // came in as object. After a refused insert or an undo it is inserted that has to be
        // released.
        if (inserted)
            inserted->release();
        else if (object)
            object->release();
    }
}

void GTreeInsertCommand::execute()
{
    if (!tree || !parent)
    {
        refused();
        return;
    }
    checkLoaded(parent);
    bool done = false;
    if (object && object->isKindOf("GTreeEntry"))
    {
        inserted = static_cast<GTreeEntry*>(object);
        // Testing holding first means a second execute cannot insert an entry the tree already
        // has; it ends as refused. On success the reference passes to the tree, so holding is
        // cleared.
        done = holding && tree->insertEntry(parent, inserted, -1);
        if (done)
            holding = false;
    }
    else if (!inserted)
    {
        inserted = tree->addEntry(parent, object, name.isEmpty() ? nullptr : name.text(), -1);
        done = inserted != nullptr;
    }
    if (!done)
    {
        refused();
        return;
    }
    tree->setExpanded(parent, true);
    treeChanged();
}

void GTreeInsertCommand::undo()
{
    if (!tree || !inserted || holding)
        return;
    // Taken before the removal, because the tree may drop the last other reference to the entry.
    // If the removal succeeds, this reference becomes the one that holding stands for.
    inserted->addRef();
    if (tree->removeEntry(inserted))
        holding = true;
    else
        inserted->release();  // still in the tree, which keeps it
    treeChanged();
}

void GTreeInsertCommand::redo()
{
    // An entry still linked somewhere is never inserted a second time.
    if (!tree || !inserted || !holding || inserted->getList())
        return;
    if (tree->insertEntry(parent, inserted, -1))
        holding = false;
    treeChanged();
}

bool GTreeInsertCommand::affects(CmObject* candidate)
{
    // The candidate is tested first because object is null for an entry made from a name alone,
    // and null would otherwise equal null.
    return candidate && (isEntryOrData(inserted, candidate) || candidate == object || isEntryOrData(parent, candidate));
}

// ---- GTreeRemoveCommand ----

GTreeRemoveCommand::GTreeRemoveCommand() = default;

GTreeRemoveCommand::GTreeRemoveCommand(GTree* tree, GTreeEntry* entry, bool keepUndoable)
    : GTreeCommand(tree, nullptr), entry(entry)
{
    if (keepUndoable)
        flags = int16(flags | kKeepUndoable);
}

GTreeRemoveCommand::~GTreeRemoveCommand()
{
    if (holding)
        entry->release();
}

void GTreeRemoveCommand::execute()
{
    // While holding is set the entry is already out of the tree. The inherited redo calls execute
    // again, which works because a successful undo has cleared holding.
    if (!tree || !entry || holding)
    {
        refused();
        return;
    }
    // Read before the removal, since undo needs the former parent and the entry may no longer know
    // it afterwards.
    parent = entry->getParentEntry();
    checkLoaded(parent);
    entry->addRef();
    if (!tree->removeEntry(entry))
    {
        // Refused: the tree keeps the entry and there is nothing to undo.
        entry->release();
        refused();
        return;
    }
    holding = true;
    treeChanged();
}

void GTreeRemoveCommand::undo()
{
    if (!tree || !holding || !parent || entry->getList())
        return;
    // If the tree refuses, holding stays set and the destructor still releases the entry.
    if (tree->insertEntry(parent, entry, -1))
        holding = false;
    treeChanged();
}

bool GTreeRemoveCommand::affects(CmObject* candidate)
{
    return isEntryOrData(entry, candidate);
}

// ---- GTreeMoveCommand ----

GTreeMoveCommand::GTreeMoveCommand() = default;

GTreeMoveCommand::GTreeMoveCommand(GTree* tree, GTreeEntry* entry, GTreeEntry* target, bool keepUndoable)
    : GTreeCommand(tree, nullptr), entry(entry), other(target)
{
    if (keepUndoable)
        flags = int16(flags | kKeepUndoable);
}

// Each run swaps the two ends, so the same code serves execute, undo and redo. Moving X from A to
// B leaves other at A; the undo moves X to A and leaves other at B, ready for the redo.
void GTreeMoveCommand::execute()
{
    if (!tree || !entry || !other)
    {
        refused();
        return;
    }
    GTreeEntry* old = entry->getParentEntry();
    checkLoaded(old);
    if (!old || !tree->moveEntry(entry, other))
    {
        refused();
        return;
    }
    other = old;
    // A former parent left without sub-entries has nothing to show, so it loses its expanded and
    // marked state.
    if (!old->hasSubEntries())
        old->setFlag(uint16(GTreeEntry::kExpanded | GTreeEntry::kMarked), false);
    treeChanged();
}

bool GTreeMoveCommand::affects(CmObject* candidate)
{
    return isEntryOrData(entry, candidate) || isEntryOrData(other, candidate);
}

// ---- GTreeMacroCommand ----

GTreeMacroCommand::GTreeMacroCommand()
{
    commands.setOwnership(CmContainer::kOwned);
}

GTreeMacroCommand::GTreeMacroCommand(GTree* tree) : GTreeCommand(tree, nullptr)
{
    commands.setOwnership(CmContainer::kOwned);
}

void GTreeMacroCommand::addCommand(GTreeCommand* command)
{
    // A command the list does not accept is released here, because the caller has already given
    // its reference away.
    if (command && !commands.add(command))
        command->release();
}

void GTreeMacroCommand::execute()
{
    // The loop runs over a copy because commands may drop out on the way, which would shift the
    // indexes of the list itself. A command is not touched again once it is removed.
    std::vector<GTreeCommand*> list;
    for (int32 i = 0; i < commands.getCount(); ++i)
        list.push_back(static_cast<GTreeCommand*>(commands.at(i)));
    for (GTreeCommand* command : list)
    {
        command->execute();
        command->setState(kExecuted);
        if (!command->isUndoable())
            commands.remove(command);
    }
    // With no command left there is nothing to undo, so the macro as a whole is not undoable
    // either. This also covers a macro that was empty from the start.
    if (commands.isEmpty())
        refused();
}

void GTreeMacroCommand::undo()
{
    // Last command first: a later edit may build on an earlier one, such as an insert below an
    // entry that was inserted before it.
    for (int32 i = commands.getCount() - 1; i >= 0; --i)
    {
        auto* command = static_cast<GTreeCommand*>(commands.at(i));
        command->undo();
        command->setState(kUndone);
    }
}

void GTreeMacroCommand::redo()
{
    for (int32 i = 0; i < commands.getCount(); ++i)
    {
        auto* command = static_cast<GTreeCommand*>(commands.at(i));
        command->redo();
        command->setState(kExecuted);
    }
}

bool GTreeMacroCommand::affects(CmObject* candidate)
{
    for (int32 i = 0; i < commands.getCount(); ++i)
        if (static_cast<GTreeCommand*>(commands.at(i))->affects(candidate))
            return true;
    return false;
}
