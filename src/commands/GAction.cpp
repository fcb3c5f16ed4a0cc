/*
 * Runs a command as a tree of steps by sending messages to the object that carries each step out.
 * The walks recurse through the sub-actions and tell the action's own target last, through
 * tellTarget. The executed flag decides what survives: a target sets it while handling "Execute",
 * and prepareAction prunes the steps that lack it and marks a parent that still has steps.
 * Searches and removals recurse over the same owned list.
 */
#include "commands/GAction.h"

#include "containers/CmContainer.h"
#include "core/CmString.h"
#include "core/FMessage.h"

CM_REGISTER_CLASS(GAction, CmObject, 0);

GAction::GAction()
{
    subActions.setOwnership(CmContainer::kOwned);
}

GAction::GAction(const char* categoryText, const char* nameText)
    : category(categoryText ? categoryText : ""), name(nameText ? nameText : "")
{
    subActions.setOwnership(CmContainer::kOwned);
}

// The target comes along as a bare pointer, so a clone needs the same object kept alive; the
// executed flag comes along too.
GAction::GAction(const GAction& other)
    : CmObject(other),
      executed(other.executed),
      target(other.target),
      description(other.description),
      category(other.category),
      name(other.name),
      attributes(other.attributes),
      subActions(other.subActions)  // owned: the copy holds clones
{
}

GAction::~GAction() = default;

CmObject* GAction::clone() const
{
    return new GAction(*this);
}

// ---- attributes ---------------------------------------------------------------

int64 GAction::getInt(const char* key) const
{
    const FStringIDAttribute* entry = FAttributeList::find(attributes.cell(), key);
    return entry ? entry->getInt() : 0;
}

void GAction::setInt(const char* key, int64 value)
{
    FAttributeList::setInt(attributes.cell(), key, value);
}

double GAction::getFloat(const char* key) const
{
    const FStringIDAttribute* entry = FAttributeList::find(attributes.cell(), key);
    return entry ? entry->getFloat() : 0.0;
}

void GAction::setFloat(const char* key, double value)
{
    FAttributeList::setFloat(attributes.cell(), key, value);
}

const char* GAction::getString(const char* key) const
{
    const FStringIDAttribute* entry = FAttributeList::find(attributes.cell(), key);
    return entry ? entry->getString() : nullptr;
}

void GAction::setString(const char* key, const char* text)
{
    FAttributeList::setString(attributes.cell(), key, text);
}

CmObject* GAction::getObject(const char* key) const
{
    return FAttributeList::getObject(attributes.cell(), key);
}

void GAction::setObject(const char* key, CmObject* object, bool takeOver)
{
    FAttributeList::setObject(attributes.cell(), key, object, takeOver ? 1 : 0);
}

void* GAction::getPointer(const char* key) const
{
    const FStringIDAttribute* entry = FAttributeList::find(attributes.cell(), key);
    return entry ? entry->getPointer() : nullptr;
}

void GAction::setPointer(const char* key, void* pointer, bool noCopy)
{
    FAttributeList::setPointer(attributes.cell(), key, pointer, noCopy ? 1 : 0);
}

bool GAction::removeAttribute(const char* key)
{
    return FAttributeList::remove(attributes.cell(), key);
}

void GAction::clearAttributes()
{
    FAttributeList::copyFrom(attributes.cell(), nullptr);
}

// ---- sub-actions --------------------------------------------------------------

void GAction::addSubAction(GAction* action)
{
    // append consumes the caller's reference; a caller that still needs its own adds one first, as
    // GActionProcessor::execute does.
    if (action)
        subActions.append(action);
}

int32 GAction::countSubActions(bool deep) const
{
    int32 count = subActions.getCount();
    // Each level adds its direct children: two sub-actions, one of them with three leaves, give 2
    // + 3 + 0 = 5. This action itself is not counted.
    if (deep)
        for (int32 i = 0; i < subActions.getCount(); ++i)
            count += getSubAction(i)->countSubActions(true);
    return count;
}

GAction* GAction::getSubAction(int32 index) const
{
    return static_cast<GAction*>(subActions.at(index));
}

void GAction::collectSubActions(CmContainer& list) const
{
    for (int32 i = 0; i < subActions.getCount(); ++i) {
        GAction* sub = getSubAction(i);
        list.add(sub);
        sub->collectSubActions(list);
    }
}

// The action the search starts at is not offered to the matcher; a caller that wants it included
// tests it first, as GActionProcessor::findInStack does.
GAction* GAction::findSubAction(const GActionMatcher& matcher) const
{
    for (int32 i = 0; i < subActions.getCount(); ++i) {
        GAction* sub = getSubAction(i);
        if (matcher.matches(sub))
            return sub;
        if (GAction* below = sub->findSubAction(matcher))
            return below;
    }
    return nullptr;
}

bool GAction::removeSubAction(GAction* action)
{
    if (!action)
        return false;
    if (subActions.contains(action))
        return subActions.remove(action);
    for (int32 i = 0; i < subActions.getCount(); ++i) {
        GAction* sub = getSubAction(i);
        // Pruning happens on the way back up: in A > B > C with a target on C alone, removing C
        // leaves B without one, so A drops B too. A itself stays; whoever holds it decides, as
        // removeFromStack does.
        if (sub->removeSubAction(action)) {
            // A step with nothing left to carry out has no place in the tree.
            if (!sub->hasTarget())
                subActions.remove(sub);
            return true;
        }
    }
    return false;
}

bool GAction::hasTarget() const
{
    if (target)
        return true;
    for (int32 i = 0; i < subActions.getCount(); ++i)
        if (getSubAction(i)->hasTarget())
            return true;
    return false;
}

bool GAction::usesTarget(const CmObject* object) const
{
    // Without this test null would match every action that has no target.
    if (!object)
        return false;
    if (target == object)
        return true;
    for (int32 i = 0; i < subActions.getCount(); ++i)
        if (getSubAction(i)->usesTarget(object))
            return true;
    return false;
}

GAction* GAction::copyWithoutSubActions() const
{
    auto* copy = new GAction(category.text(), name.text());
    copy->description = description;
    copy->attributes = attributes;
    return copy;
}

// ---- tree walks ---------------------------------------------------------------

int32 GAction::tellTarget(const char* id, const char* extraName, CmObject* extra)
{
    if (!target)
        return 0;
    FMessage message(id);
    message.setObjectAttr("Action", this, 0);
    if (extraName)
        message.setObjectAttr(extraName, extra, 0);
    return target->notify(&message);
}

// The pruning loop runs from the end so that a removal never shifts an index still to be visited:
// with steps 0 and 2 of three unexecuted, 2 goes, 1 stays, 0 goes, and the one left marks this
// action executed. An action without steps relies on its target to set the flag.
void GAction::prepareAction()
{
    for (int32 i = 0; i < subActions.getCount(); ++i)
        getSubAction(i)->prepareAction();
    // Steps that did nothing undoable are no part of what undo reverses.
    for (int32 i = subActions.getCount() - 1; i >= 0; --i)
        if (!getSubAction(i)->isExecuted())
            subActions.removeAt(i);
    if (target)
        tellTarget("Execute");
    if (subActions.getCount() > 0)
        executed = true;
}

void GAction::undoAction()
{
    // Steps are reversed against prepareAction and redoAction, so one that built on an earlier
    // step is undone before it.
    for (int32 i = subActions.getCount() - 1; i >= 0; --i)
        getSubAction(i)->undoAction();
    if (target)
        tellTarget("Undo");
}

void GAction::redoAction()
{
    for (int32 i = 0; i < subActions.getCount(); ++i)
        getSubAction(i)->redoAction();
    if (target)
        tellTarget("Redo");
}

bool GAction::describeAction(CmString& text)
{
    // Only the answer 1 counts as described. In the loop the call stands left of the ||, so each
    // sub-action appends its text even after an earlier one has answered.
    bool described = target && tellTarget("Get Action Description", "String", &text) == 1;
    for (int32 i = 0; i < subActions.getCount(); ++i)
        described = getSubAction(i)->describeAction(text) || described;
    return described;
}
