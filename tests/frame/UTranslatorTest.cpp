/*
 * Checks adding translations, looking them up, finding the original behind one, and the record
 * type that keeps its first answer. Most translations are added under the code from
 * getLanguageCode(), because one for another language is refused. Nothing removes them again, so
 * they stay visible to later tests in the same process.
 */
#include <gtest/gtest.h>

#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"

namespace {

// The translator is one global object: each test uses keys of its own.
UTranslator* translator()
{
    return UTranslator::instance();
}

TEST(UTranslatorTest, LookupWithoutTranslationGivesTheSamePointer)
{
    const char* text = "UTranslatorTest untranslated";
    // Comparing the pointers, not the characters, shows that a miss hands back the caller's own
    // text.
    EXPECT_EQ(translator()->lookup(text), text);
    EXPECT_EQ(translator()->lookup(nullptr), nullptr);
    EXPECT_EQ(translator()->findOriginal(nullptr), nullptr);
}

TEST(UTranslatorTest, FirstTranslationOfAKeyWins)
{
    const char* code = translator()->getLanguageCode();
    EXPECT_TRUE(translator()->addTranslation("UTranslatorTest Open", code, "Oeffnen"));
    EXPECT_FALSE(translator()->addTranslation("UTranslatorTest Open", code, "Auf"));
    EXPECT_STREQ(translator()->lookup("UTranslatorTest Open"), "Oeffnen");
    EXPECT_STREQ(translator()->findOriginal("Oeffnen"), "UTranslatorTest Open");
}

TEST(UTranslatorTest, EqualsSignStandsForTheKey)
{
    const char* code = translator()->getLanguageCode();
    EXPECT_TRUE(translator()->addTranslation("UTranslatorTest Same", code, "="));
    EXPECT_STREQ(translator()->lookup("UTranslatorTest Same"), "UTranslatorTest Same");
    // Only a lone equals sign stands for the key; with more text after it, it is an ordinary
    // character.
    EXPECT_TRUE(translator()->addTranslation("UTranslatorTest Eq", code, "=x"));
    EXPECT_STREQ(translator()->lookup("UTranslatorTest Eq"), "=x");
}

TEST(UTranslatorTest, OtherLanguagesAreDropped)
{
    // The refusal relies on the run's language not being "fr".
    EXPECT_FALSE(translator()->addTranslation("UTranslatorTest Close", "fr", "Fermer"));
    const char* key = "UTranslatorTest Close";
    EXPECT_EQ(translator()->lookup(key), key);
}

TEST(UTranslatorTest, RecordIsTranslatedOnceOnFirstUse)
{
    static UTranslatableString record("UTranslatorTest Record");
    // The record was built before this translation existed and still finds it, because it looks up
    // its text at the first getText().
    translator()->addTranslation("UTranslatorTest Record", translator()->getLanguageCode(), "Eintrag");
    EXPECT_STREQ(record.getText(), "Eintrag");
    EXPECT_TRUE(record.isTranslated());

    static UTranslatableString early("UTranslatorTest Early");
    EXPECT_STREQ(early.getText(), "UTranslatorTest Early");
    translator()->addTranslation("UTranslatorTest Early", translator()->getLanguageCode(), "Frueh");
    EXPECT_STREQ(early.getText(), "UTranslatorTest Early");  // stays English for the run

    static UTranslatableString empty("");
    EXPECT_STREQ(empty.getText(), "");
    EXPECT_FALSE(empty.isTranslated());
}

}  // namespace
