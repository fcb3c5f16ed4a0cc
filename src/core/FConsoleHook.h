#pragma once
#include "core/FString.h"
#include "gui/dialogs/UProgressHook.h"
#include "gui/graphics/UPoint.h"

class FConsole;
class UIntValue;
class UStringValue;

// A progress hook that shows a long operation on a console, at the line
// where the console's cursor stood when the hook was made: as a bar with the
// percentage (style 0), as a text line "(p %) title text..." (style 1) or as
// a spinner (style 2); other styles print nothing. It prints at the first
// begin, after every text and value report, and at the end that closes the
// outermost begin (then at 100 % with an empty text). Its own progress
// value runs from 0 to 100. The console is lent: it must outlive the hook.
// The thread that runs the operation.
class FConsoleHook : public UProgressHook
{
public:
    static constexpr int32 kBar = 0;
    static constexpr int32 kTextLine = 1;
    static constexpr int32 kSpinner = 2;

    FConsoleHook(FConsole* console, int32 style, const char* title);
    ~FConsoleHook() override;

    void begin() override;
    void end() override;
    void setText(const char* text) override;
    void setValue(int32 value) override;
    int32 advance(int32 amount) override;

private:
    void display();

    FConsole* console;
    int32 style;
    UPoint position;
    FString title;
    int32 spinnerStep = 0;
    UIntValue* progress;
    UStringValue* text;
};
