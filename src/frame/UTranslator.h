#pragma once

// The application's translator: turns English texts into the current
// language and back. Reach it through instance(); it lives as long as the
// program. Main thread.
class UTranslator
{
public:
    static UTranslator* instance();

    // The English text whose translation is text; null when the translator
    // knows no such translation.
    const char* findOriginal(const char* text) const;

private:
    UTranslator() = default;
};
