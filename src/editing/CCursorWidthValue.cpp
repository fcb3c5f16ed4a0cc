/*
 * Converts between the half-width and its pixel text; a typed 4 becomes 3 / 2 + 1 = 2 and reads
 * back as "3".
 */
#include "editing/CCursorWidthValue.h"

#include <cstdlib>

#include "core/FString.h"

CmObject* CCursorWidthValue::clone() const
{
    return new CCursorWidthValue(*this);
}

void CCursorWidthValue::getText(FString& text) const
{
    text.format("%d", static_cast<int>(2 * getValue() - 1));
}

void CCursorWidthValue::setText(const char* text)
{
    if (!text)
        return;
    char* end = nullptr;
    const long width = std::strtol(text, &end, 10);
    if (end == text)
        return;  // no number: the width stays
    // Clamped while still a long, before the cast could cut a huge number.
    const long clamped = width < 1 ? 1 : (width > 5 ? 5 : width);
    edit(limit(static_cast<int32>((clamped - 1) / 2 + 1)));
}
