/*
 * Looks a text up once and replaces the English pointer with the translator's answer.
 */
#include "frame/UTranslatableString.h"

#include "frame/UTranslator.h"

const char* UTranslatableString::getText()
{
    if (!text || !text[0])
        return "";
    if (!translated) {
        text = UTranslator::instance()->lookup(text);
        translated = true;
    }
    return text;
}
