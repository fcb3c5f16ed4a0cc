// The language preference that the translator files under "General" at
// start-up: the table's names as choices, the current language shown, and a
// choice written for the next start.
#include <gtest/gtest.h>

#include "core/FInitializer.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceManager.h"
#include "frame/UTranslator.h"
#include "gui/values/UStringValue.h"

TEST(UTranslatorPreferenceTest, LanguageIsAChoiceUnderGeneral)
{
    auto* preferences = new GPreferenceManager;
    runInitializers();
    const char* path[] = {"General", "Language", nullptr};
    GPreference* found = preferences->findPreference(path);
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(found->isKindOf("GPreferenceValue"));
    auto* preference = static_cast<GPreferenceValue*>(found);
    EXPECT_EQ(preference->getKind(), GPreferenceValue::kChoice);
    EXPECT_EQ(preference->getValue()->getTag(), 1000);
    ASSERT_TRUE(preference->getValue()->isKindOf("UStringListValue"));
    auto* names = static_cast<UStringListValue*>(preference->getValue());
    UTranslator* translator = UTranslator::instance();
    if (translator->countLanguages() == 0)
    {
        EXPECT_EQ(names->getMax(), 0);
        EXPECT_STREQ(names->getStringAt(0), "American English (built-in)");
    }
    else
    {
        EXPECT_EQ(names->getMax() + 1, translator->countLanguages());
        EXPECT_STREQ(names->getStringAt(0), translator->getLanguageNameAt(0));
    }
    EXPECT_EQ(preference->getValue()->getValue(), 0);
    preferences->release();
}
