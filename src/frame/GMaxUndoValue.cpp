/*
 * Swaps number and infinity sign in the text only: the stored value stays an integer, and null,
 * empty or signed text such as "-5" becomes the maximum.
 */
#include "frame/GMaxUndoValue.h"

#include "core/FString.h"

CM_REGISTER_CLASS(GMaxUndoValue, UIntValue, 0);

CmObject* GMaxUndoValue::clone() const
{
    return new GMaxUndoValue(*this);
}

void GMaxUndoValue::getText(FString& text) const
{
    if (getValue() >= getMax()) {
        const char infinity[2] = {kInfinitySign, 0};
        text = infinity;
        return;
    }
    UIntValue::getText(text);
}

void GMaxUndoValue::setText(const char* text)
{
    if (!text || text[0] < '0' || text[0] > '9') {
        edit(getMax());
        return;
    }
    UIntValue::setText(text);
}
