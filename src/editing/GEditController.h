#pragma once
#include "core/CmObject.h"

class GEditUnitController;

// The editor that coordinates the tools, undo and commands of its edit
// units. Viewers tell it when a manipulation runs (setManipulating) and pass
// it messages such as "SuspendAutoScroll". Main thread only.
// TODO: the editing tools complete it: the editor window with its tool bar,
// tool commands, the action processor and the edit commands.
class GEditController : public CmObject
{
    CM_CLASS(GEditController, CmObject)

public:
    GEditController() = default;
    GEditController(const GEditController&) = delete;
    GEditController& operator=(const GEditController&) = delete;

    virtual void setManipulating(bool state);
    bool isManipulating() const { return manipulating > 0; }

    GEditUnitController* getCurrentUnit() const { return currentUnit; }
    void setCurrentUnit(GEditUnitController* unit) { currentUnit = unit; }

    // The object the window's editing works on (not referenced).
    // TODO: the edit controller's editing of its object sets it; until
    // then its owner does.
    CmObject* getEditedObject() const { return editedObject; }
    void setEditedObject(CmObject* object) { editedObject = object; }

private:
    int32 manipulating = 0;
    GEditUnitController* currentUnit = nullptr;
    CmObject* editedObject = nullptr;
};
