#pragma once

// A user-visible text held in a global record: the English literal is both
// the text shown before translation and the key under which the translator
// finds the translation. Each unit declares its records as globals and fills
// them by static initialisation:
//     static UTranslatableString kTextCopying("Copying File: ");
//     alert(kTextCopying.getText());
// getText() looks the translation up once, on first use, and keeps it; the
// English text stays when there is none. Not synchronised: records are read
// on the thread that shows the text (in practice the main thread).
class UTranslatableString
{
public:
    constexpr explicit UTranslatableString(const char* english) : text(english) {}
    UTranslatableString(const UTranslatableString&) = delete;
    UTranslatableString& operator=(const UTranslatableString&) = delete;

    // The text to show in the current language; never null (an empty
    // record gives "").
    const char* getText();

    // The English literal after translation has happened too.
    const char* getEnglish() const { return english ? english : ""; }
    bool isTranslated() const { return translated; }

private:
    const char* text = nullptr;
    const char* english = text;
    bool translated = false;
};
