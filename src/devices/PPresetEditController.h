#pragma once
#include "core/CmObject.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"

class URect;

// The base of a controller that edits one preset of a bank, handed out by
// the bank (PPresetBank::createPresetEditor) and shown by the bank editor
// in a pane of its own. The modified value is non-zero while the preset has
// edits that were not saved; revert undoes them. A disabled editor keeps no
// edits: disabling reverts first. Counted through both faces. Main thread.
class PPresetEditController : public CmObject, public IController
{
public:
    PPresetEditController() = default;
    PPresetEditController(int32 target, int32 index) : target(target), index(index), enabled(true) {}
    PPresetEditController(const PPresetEditController&) = delete;
    PPresetEditController& operator=(const PPresetEditController&) = delete;

    const char* getClassName() const override { return "PPresetEditController"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override { return nullptr; }

    // The editor's view for the rectangle, with one reference for the caller.
    virtual UView* createView(const URect& rect) = 0;
    // The view is going away: the editor lets go of it.
    virtual void close() = 0;
    // Undoes the edits.
    virtual void revert() = 0;
    virtual bool setEnabled(bool state);

    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
    CmObject* getObject() override { return this; }
    int32 notify(FMessage* message) override { return CmObject::notify(message); }
    UValue* findValue(const char* name) override;
    using IController::createView;

    int32 getTarget() const { return target; }
    int32 getIndex() const { return index; }
    bool isEnabled() const { return enabled; }
    UValue& getModifiedValue() { return modified; }

private:
    int32 target = 0;
    int32 index = -1;
    bool enabled = false;
    UValue modified;
};
