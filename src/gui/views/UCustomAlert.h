#pragma once
#include "core/CmObject.h"
#include "gui/values/UValueContainer.h"

class UAlert;
class UView;

// A skin alert in the skin's own dress: run builds a plain UAlert and then
// either inserts a ready view, or a view built from a template of a GUI
// description given as text, or replaces the alert's icon and message with a
// template of the loaded skin (the form the alert functions use with the
// template "CustomAlert"). Template controls see the message through the
// string value "message"; the alert's buttons keep their tags 1 to 3, so the
// answer is that of a plain skin alert. Main thread.
class UCustomAlert : public CmObject, public UValueContainer
{
    CM_CLASS(UCustomAlert, CmObject)

public:
    // Dresses the alert with a ready view (the caller keeps its reference).
    explicit UCustomAlert(UView* view);
    // Dresses it with templateName built from the description text; a null
    // description takes the template from the loaded skin.
    UCustomAlert(const char* description, const char* templateName, uint32 style = 0);
    UCustomAlert(const UCustomAlert&) = delete;
    UCustomAlert& operator=(const UCustomAlert&) = delete;
    ~UCustomAlert() override;

    // The controller face counts the object itself.
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
    CmObject* getObject() override { return this; }
    int32 notify(FMessage* message) override { return CmObject::notify(message); }

    // Builds, dresses and runs the alert; answers the pressed button (1 to
    // 3) or 0 and leaves it in *result.
    int32 run(int32* result, const char* message, const char* button1, const char* button2, const char* button3,
              bool* dontShowAgain);
    int32 run(const char* message, const char* button1, const char* button2, const char* button3,
              bool* dontShowAgain);
    int32 run(const char* message, const char* button1, const char* button2, const char* button3);

    // The alert while run runs it, else null.
    UAlert* getAlert() const { return alert; }
    uint32 getStyle() const { return style; }

private:
    UAlert* alert = nullptr;
    UView* view = nullptr;
    const char* description = nullptr;
    const char* templateName = nullptr;
    uint32 style = 0;
};
