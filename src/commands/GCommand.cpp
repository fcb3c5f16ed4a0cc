#include "commands/GCommand.h"

#include <cstring>

#include "commands/GAction.h"
#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/GApplication.h"
#include "frame/UController.h"
#include "frame/UTranslator.h"
#include "gui/values/UValue.h"

CM_REGISTER_CLASS(GCommand, CmObject, 0);

namespace {

bool hasAnyByte(const UKeyCode& key)
{
    return key.character != 0 || key.virtualKey != 0 || key.modifiers != 0;
}

// The one record of the last command fired, made on first use.
GCommand& lastFired()
{
    static GCommand* record = new GCommand;
    return *record;
}

// The pairs that are no macro step: they act on documents, on the
// application or on the history itself.
constexpr const char* kNotInMacros[][2] = {
    {"File", "PageSetup"}, {"File", "Print"}, {"File", "Close"},       {"File", "New"},
    {"File", "Open"},      {"File", "Save"},  {"File", "Save As"},     {"File", "Revert"},
    {"File", "Preferences"}, {"File", "Key Commands"}, {"File", "Quit"}, {"Edit", "Undo"},
    {"Edit", "Redo"},      {"Edit", "Cut"},   {"Edit", "Copy"},        {"Edit", "Paste"},
};

}  // namespace

GCommand::GCommand() = default;

GCommand::GCommand(const char* categoryText, const char* nameText, const char* titleText)
    : category(categoryText ? categoryText : ""), name(nameText ? nameText : "")
{
    if (titleText)
        title = titleText;
    else if (nameText)
        title = UTranslator::instance()->lookup(nameText);
}

GCommand::GCommand(const char* categoryText, const char* nameText, const UKeyCode& key)
    : GCommand(categoryText, nameText, static_cast<const char*>(nullptr))
{
    addDefaultKey(key);
}

GCommand::GCommand(const GCommand& other) : CmObject(other)
{
    other.copyInto(*this);
}

CmObject* GCommand::clone() const
{
    return new GCommand(*this);
}

void GCommand::copyInto(GCommand& other) const
{
    other.category = category;
    other.name = name;
    other.title = title;
    other.defaultKeys = defaultKeys;
    other.flags = flags;
}

void GCommand::setEnabled(bool state)
{
    if (state || !canUseInMacro())
        flags |= kEnabled;
    else
        flags &= ~kEnabled;
}

bool GCommand::addDefaultKey(const UKeyCode& key)
{
    if (!hasAnyByte(key))
        return false;
    defaultKeys.push_back(key);
    return true;
}

UKeyCode GCommand::getDefaultKey(int32 index) const
{
    return index >= 0 && index < countDefaultKeys() ? defaultKeys[size_t(index)] : UKeyCode();
}

const GCommand& GCommand::lastFiredCommand()
{
    return lastFired();
}

void GCommand::update(CmObject* subject, int32 message)
{
    // A button (a value the command observes) fires the command when it
    // turns on.
    if (message == 1 && subject && subject->isKindOf("UValue") && static_cast<UValue*>(subject)->getValue() != 0) {
        execute(0);
        return;
    }
    CmObject::update(subject, message);
}

int32 GCommand::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("MenuSelect")) {
        execute(0);
        return 1;
    }
    if (message->is("MenuCanSelect"))
        return canExecute(message) ? 1 : -1;
    return 0;
}

int32 GCommand::execute(int32 key)
{
    if (category.compare("File", 0) != 0 && name.compare("Key Commands", 0) != 0)
        copyInto(lastFired());
    if (!isEnabled())
        return -1;
    if (GApplication* application = GApplication::getGApplication()) {
        FString counted("GCommandFire-");
        counted.append(category.text());
        application->countUsage(counted.text(), name.text(), 1);
    }
    auto* action = new GAction(category.text(), name.text());
    action->setDescription(title.isEmpty() ? name.text() : title.text());
    if (key != 0)
        action->setInt("KeyCommand", key);
    // No command runs inside the idle handlers: the action waits for a later
    // pass of the main loop.
    if (UController* controller = UController::getController(); controller && controller->isRunningIdleHandlers()) {
        if (FMessenger* messenger = FMessenger::instance()) {
            auto* perform = new FMessage("PerformAction");
            perform->setObjectAttr("Action", action, 1);
            messenger->post(GCommandManager::instance(), perform);
            messenger->skipNextProcessing();
            return 1;
        }
    }
    const int32 result = GCommandManager::instance()->interpret(action);
    action->release();
    return result;
}

bool GCommand::canExecute(FMessage* message)
{
    GAction action(category.text(), name.text());
    if (message)
        if (CmObject* item = message->getObjectAttr("MenuItem"))
            action.setObject("CommandMenuItem", item, false);
    return GCommandManager::instance()->canInterpret(&action);
}

bool GCommand::canUseInMacro()
{
    if ((flags & kMacroCapable) == 0)
        return false;
    for (const auto& pair : kNotInMacros)
        if (category.compare(pair[0], 0) == 0 && name.compare(pair[1], 0) == 0)
            return false;
    return true;
}
