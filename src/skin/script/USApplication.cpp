/*
 * Gives scripts the application's title and version and lets them run or test commands by category
 * and name. The ids in the tables are the ones getProperty and invoke branch on, so a row and its
 * branch must change together. Application and command manager are looked up anew in each call.
 */
#include "skin/script/USApplication.h"

#include "commands/GCommandManager.h"
#include "frame/UApplication.h"

namespace {

const FScriptPropertyRow kApplicationProperties[] = {{0, "name", 0}, {1, "version", 0}};
const FScriptMethodRow kApplicationMethods[] = {{0, "command", 3, 0}};
const FScriptClassDescription kApplicationDescription = {"Application", nullptr, 2, kApplicationProperties, 1,
                                                         kApplicationMethods};

}  // namespace

CmObject* USApplication::clone() const
{
    return nullptr;
}

const FScriptClassDescription* USApplication::getClassDescription()
{
    return &kApplicationDescription;
}

int32 USApplication::getProperty(int32 id, FTaggedValue* value)
{
    UApplication* application = UApplication::getApplication();
    if (!application)
        return 1;
    if (id == 0)
        setText(value, application->getTitle());
    else if (id == 1)
        setText(value, application->getVersionText());
    return 0;
}

int32 USApplication::invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result)
{
    const char* category = textOf(argumentAt(arguments, 0));
    const char* name = textOf(argumentAt(arguments, 1));
    if (id != 0 || !category || !name)
        return 1;
    const FTaggedValue* execute = argumentAt(arguments, 2);
    // Only an integer 0 asks without running: a missing third argument, a 1 or a float 0.0 fires
    // the command.
    const bool testOnly = execute && execute->kind() == FTaggedValue::kInt && execute->intValue == 0;
    GCommandManager* manager = GCommandManager::instance();
    int32 answer = 1;
    if (manager)
        answer = testOnly ? manager->checkCommand(category, name) : manager->fireCommand(category, name);
    // The manager's 0 for success becomes the script's 1; without a manager, answer is still 1 and
    // the script gets 0.
    setInt(result, answer == 0 ? 1 : 0);
    return 0;
}
