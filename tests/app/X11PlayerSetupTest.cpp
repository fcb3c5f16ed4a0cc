// The player as a process on an X server of the test's own, its set-up
// dialog driven through XTest as a user would.
#include "X11PlayerSession.h"

namespace {

using namespace tw::test;

const char* const kEditorTitle = "ToneWright Standalone";
const char* const kDialogTitle = "Preferences";

// The player runs, its set-up dialog of a first start shows and is drawn.
TEST_F(X11PlayerSession, TheFirstStartShowsTheDrawnPreferences)
{
    start();
    ASSERT_NE(waitForWindow(kEditorTitle), 0u) << standardError();
    const Window dialog = waitForWindow(kDialogTitle);
    ASSERT_NE(dialog, 0u) << standardError();
    EXPECT_TRUE(waitForDrawn(dialog));
}

}  // namespace
