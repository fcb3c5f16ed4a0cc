#include "frame/UTranslatableString.h"

const char* UTranslatableString::getText()
{
    if (!translated)
    {
        // TODO: the translator issue looks the English text up through
        // UTranslator::lookup here; until then the English text is shown.
        translated = true;
    }
    return text ? text : "";
}
