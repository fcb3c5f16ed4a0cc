/*
 * Passes the text of a script's print call to the console of its script context; without a
 * context, a console or a text the call does nothing and still answers 0.
 */
#include "skin/script/USConsole.h"

#include "core/FConsole.h"
#include "skin/script/FScriptContext.h"

namespace {

const FScriptPropertyRow kConsoleNoProperties[] = {{kScriptNoMember, "", 0}};
const FScriptMethodRow kConsoleMethods[] = {{0, "print", 1, 0}};
const FScriptClassDescription kConsoleDescription = {"Console", nullptr, 1, kConsoleNoProperties, 1, kConsoleMethods};

}  // namespace

CmObject* USConsole::clone() const
{
    return nullptr;
}

const FScriptClassDescription* USConsole::getClassDescription()
{
    return &kConsoleDescription;
}

int32 USConsole::invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue*)
{
    const char* text = textOf(argumentAt(arguments, 0));
    // The console is fetched from the context at each call and not kept here.
    if (id == 0 && context && context->getConsole() && text)
        context->getConsole()->write(text);
    return 0;
}
