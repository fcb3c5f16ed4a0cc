#pragma once
#include "archive/FAttributeList.h"
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"

class CmContainer;
class CmString;
class GAction;

// The question a search over actions asks of each one it visits.
class GActionMatcher
{
public:
    virtual ~GActionMatcher() = default;
    virtual bool matches(GAction* action) const = 0;
};

// One thing the user asked for: the command's category and name, a
// description for the Edit menu and the history, named parameters, a tree of
// sub-actions (owned, in order of addition) and the target that carries it
// out. The target is not counted: whoever sets it keeps it alive, usually
// through an object attribute of the same action. Processors talk to the
// target with "Execute", "Undo", "Redo", "UniteActions" (with "PrevAction")
// and "Get Action Description" (with a CmString "String"), each with the
// object attribute "Action"; a target that can undo what it did sets the
// executed flag on "Execute", and only executed actions are kept for undo.
// Copies (clone) copy every field, the attributes without no-copy entries and
// clones of the sub-actions. Main thread.
class GAction : public CmObject
{
    CM_REGISTERED_CLASS(GAction, CmObject)

public:
    GAction();
    GAction(const char* category, const char* name);
    GAction(const GAction& other);
    ~GAction() override;

    const char* getCategory() const { return category.text(); }
    void setCategory(const char* text) { category = text ? text : ""; }
    const char* getName() const { return name.text(); }
    void setName(const char* text) { name = text ? text : ""; }
    const char* getDescription() const { return description.text(); }
    void setDescription(const char* text) { description = text ? text : ""; }
    CmObject* getTarget() const { return target; }
    void setTarget(CmObject* object) { target = object; }
    bool isExecuted() const { return executed; }
    void setExecuted(bool state) { executed = state; }

    // Named parameters. Getters of absent names answer 0, 0.0 or null.
    int64 getInt(const char* key) const;
    void setInt(const char* key, int64 value);
    double getFloat(const char* key) const;
    void setFloat(const char* key, double value);
    const char* getString(const char* key) const;
    void setString(const char* key, const char* text);
    CmObject* getObject(const char* key) const;
    // takeOver: the action keeps the caller's reference; otherwise it keeps
    // the pointer without a reference.
    void setObject(const char* key, CmObject* object, bool takeOver);
    void* getPointer(const char* key) const;
    // A raw pointer, never counted; with noCopy copies of the action leave
    // it out.
    void setPointer(const char* key, void* pointer, bool noCopy = false);
    bool removeAttribute(const char* key);
    void clearAttributes();
    bool hasAttributeList() const { return *attributes.cell() != nullptr; }
    const FAttributeList& getAttributes() const { return attributes; }

    // Sub-actions. addSubAction takes over the caller's reference.
    void addSubAction(GAction* action);
    // Direct sub-actions, or the whole tree below with deep.
    int32 countSubActions(bool deep = false) const;
    GAction* getSubAction(int32 index) const;
    // Every action below, depth first, each before its own sub-actions;
    // the list should not own them.
    void collectSubActions(CmContainer& list) const;
    // The first action below (depth first) that the matcher accepts.
    GAction* findSubAction(const GActionMatcher& matcher) const;
    // Takes the action out of the tree below (and releases it); a
    // sub-action it was found under that keeps no target anywhere in its
    // tree goes as well. False when it is not below.
    bool removeSubAction(GAction* action);
    // This action or any action below has a target.
    bool hasTarget() const;
    // This action or any action below has that target.
    bool usesTarget(const CmObject* object) const;
    // A new action with the same category, name, description and attributes
    // (without no-copy entries): no target, not executed, no sub-actions.
    GAction* copyWithoutSubActions() const;

    // The tree walks of the processors. prepareAction prepares the
    // sub-actions, drops those still not executed, sends "Execute" to the
    // target, and marks the action executed when sub-actions remain.
    void prepareAction();
    // Sub-actions last to first, then "Undo" to the target.
    void undoAction();
    // Sub-actions first to last, then "Redo" to the target.
    void redoAction();
    // Asks the target and then each sub-action to append its description to
    // the text; true when any of them did.
    bool describeAction(CmString& text);

    // Sends a message of that id with "Action" (and, when given, the object
    // attribute named extraName) to the target; its answer, 0 without one.
    int32 tellTarget(const char* id, const char* extraName = nullptr, CmObject* extra = nullptr);

private:
    bool executed = false;
    CmObject* target = nullptr;
    FString description;
    FString category;
    FString name;
    FAttributeList attributes;
    CmLinkedList subActions;
};
