#pragma once
// A loaded skin for one test: a global wizard of its own whose description
// holds the templates of the text; the wizard before it comes back at the
// end of the scope.
#include <gtest/gtest.h>

#include "skin/UIWizard.h"

class SkinTemplateScope
{
public:
    explicit SkinTemplateScope(const char* text) : wizard(new UIWizard)
    {
        previous = UIWizard::exchangeGlobal(wizard);
        if (previous == wizard)
            previous = nullptr;
        EXPECT_NE(wizard->addTemplateText(text), nullptr);
    }
    ~SkinTemplateScope()
    {
        UIWizard::exchangeGlobal(previous);
        wizard->release();
    }
    SkinTemplateScope(const SkinTemplateScope&) = delete;
    SkinTemplateScope& operator=(const SkinTemplateScope&) = delete;

private:
    UIWizard* wizard;
    UIWizard* previous = nullptr;
};
