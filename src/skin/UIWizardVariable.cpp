/*
 * Keeps a named value, integer or text, and hands it out as text on request; a null text is stored
 * as an empty one, and a value that cannot be converted reads as empty.
 */
#include "skin/UIWizardVariable.h"

#include <cinttypes>
#include <cstdio>

UIWizardVariable::UIWizardVariable(const char* variableName, int64 number) : name(variableName)
{
    value.setInt64(number);
}

UIWizardVariable::UIWizardVariable(const char* variableName, const char* text) : name(variableName)
{
    value.setString(text ? text : "", true);
}

UIWizardVariable::UIWizardVariable(const UIWizardVariable& other) : CmObject(), name(other.name), value(other.value) {}

UIWizardVariable& UIWizardVariable::operator=(const UIWizardVariable& other)
{
    if (this != &other)
    {
        name = other.name;
        value.assign(other.value);
    }
    return *this;
}

CmObject* UIWizardVariable::clone() const
{
    return new UIWizardVariable(*this);
}

void UIWizardVariable::getText(FString& text) const
{
    // The buffer is ample: the longest result, -9223372036854775808, takes 20 characters and the
    // closing zero.
    if (value.getKind() == CmVariant::kInteger)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%" PRId64, value.getInt64());
        text = buffer;
        return;
    }
    if (!value.toString(text))
        text = "";
}
