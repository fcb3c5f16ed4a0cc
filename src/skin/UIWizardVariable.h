#pragma once
#include "core/CmObject.h"
#include "gui/values/CmVariant.h"

// A loop variable of the view builder: the name points to the text of the
// element that declares it ("for", "mutable"), which outlives the variable;
// the value is an integer for "for" and a text for "mutable". Copies share
// the name pointer and copy the value. Main thread.
class UIWizardVariable : public CmObject
{
    CM_CLASS(UIWizardVariable, CmObject)

public:
    UIWizardVariable() = default;
    UIWizardVariable(const char* variableName, int64 number);
    UIWizardVariable(const char* variableName, const char* text);
    UIWizardVariable(const UIWizardVariable& other);
    UIWizardVariable& operator=(const UIWizardVariable& other);
    ~UIWizardVariable() override = default;

    const char* getName() const { return name ? name : ""; }
    const CmVariant& getValue() const { return value; }
    void setValue(int64 number) { value.setInt64(number); }
    // The value as text: an integer in decimal, a text as it is.
    void getText(FString& text) const;

private:
    const char* name = nullptr;
    CmVariant value;
};
