#include "frame/UTranslator.h"

UTranslator* UTranslator::instance()
{
    static UTranslator translator;
    return &translator;
}

const char* UTranslator::findOriginal(const char* text) const
{
    // TODO: the translator issue loads "translation.xml" and answers from its
    // table; until then no text has a translation, so none has an original.
    (void)text;
    return nullptr;
}
