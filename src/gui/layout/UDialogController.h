#pragma once
#include "core/CmObject.h"
#include "gui/values/IController.h"

class FTemplateNode;
class UControl;
class UModalDialog;
class UScheme;
class UView;

// The controller of a modal dialog whose content is a named template of the
// skin: runDialog builds the template's views with this controller, puts
// them into a fresh UModalDialog sized around them, adds the OK, Cancel and
// Help buttons the template asks for, picks the default button and runs the
// dialog until it closes. Subclasses offer the values the template binds to
// (override findValue) and hear of them through update; closeDialog ends
// the run from a value handler. The controller outlives each run: every
// run makes and releases its own dialog. The template name is not copied
// (pass a constant). Main thread.
class UDialogController : public CmObject, public IController
{
    CM_CLASS(UDialogController, CmObject)

public:
    // Window style bit: the dialog can be resized, never below its content.
    static constexpr uint32 kResizable = 0x1;
    // Tags of the standard buttons.
    static constexpr int32 kOkTag = 1;
    static constexpr int32 kCancelTag = -1;
    static constexpr int32 kNoButtonTag = -2;

    // Without a template name no dialog can be run. The scheme (may be null)
    // is given to the template's root view; it is not owned.
    explicit UDialogController(const char* templateName, UScheme* scheme = nullptr);
    UDialogController(const UDialogController&) = delete;
    UDialogController& operator=(const UDialogController&) = delete;
    ~UDialogController() override;

    // The controller is counted through its CmObject face only; the
    // IController face keeps its do-nothing counting.
    using CmObject::addRef;
    using CmObject::release;

    // Builds and runs the dialog; returns when its modal loop ends. flags is
    // the window style (kResizable, remembered size 0x1000 and position
    // 0x2000); a null title shows the translated template name. The outcome
    // reaches the subclass through its values, not through an answer.
    void runDialog(uint32 flags, const char* title);
    // Closes the running dialog; nothing when none runs.
    virtual void closeDialog();
    // The tag of the control that becomes the default button: OK's (1). A
    // negative tag leaves the choice to the standard buttons.
    virtual int32 getDefaultButtonTag();
    // The value lookup hook behind findValue; null here.
    virtual UValue* lookupValue(const char* name, int32 flags);

    // The first control with the tag below view, depth first in sub-view
    // order; null when none.
    static UControl* findControlByTag(UView* view, int32 tag);
    // The template's view tree for this controller without a dialog, with
    // the caller's reference; null when the skin has no such template.
    UView* buildView();
    // The template element of the global skin description; null when none.
    FTemplateNode* getTemplate();

    const char* getTemplateName() const { return templateName; }
    // The dialog of the current run; null outside runDialog.
    UModalDialog* getDialog() const { return dialog; }
    UScheme* getScheme() const { return scheme; }

    // IController
    CmObject* getObject() override { return this; }
    // lookupValue(name, 0); subclasses answer from their value container.
    UValue* findValue(const char* name) override;

private:
    const char* templateName = nullptr;
    UModalDialog* dialog = nullptr;
    UScheme* scheme = nullptr;
};
