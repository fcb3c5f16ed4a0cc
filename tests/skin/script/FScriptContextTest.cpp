#include "skin/script/FScriptContext.h"

#include <gtest/gtest.h>

TEST(FScriptContextPlaceholder, Builds)
{
    SUCCEED();
}
