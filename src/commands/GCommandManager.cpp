#include "commands/GCommandManager.h"

#include "commands/GCommand.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UController.h"

CM_REGISTER_CLASS(GCommandCategory, CmObject, 0);
CM_REGISTER_CLASS(GCommandManager, CmObject, 0);

GCommandCategory::GCommandCategory(const char* text) : name(text ? text : "")
{
    commands.setOwnership(1);
}

GCommandCategory::GCommandCategory(const GCommandCategory& other)
    : CmObject(other), name(other.name), commands(other.commands)
{
}

CmObject* GCommandCategory::clone() const
{
    return new GCommandCategory(*this);
}

GCommand* GCommandCategory::findCommand(const char* commandName) const
{
    const int32 count = commands.getCount();
    for (int32 i = 0; i < count; ++i) {
        auto* command = static_cast<GCommand*>(commands.at(i));
        if (FString(command->getName()).compare(commandName ? commandName : "", 0) == 0)
            return command;
    }
    return nullptr;
}

void GCommandCategory::addCommand(GCommand* command)
{
    if (command && !commands.append(command))
        command->release();
}

GCommandManager::GCommandManager()
{
    categories.setOwnership(1);
}

GCommandManager::GCommandManager(const GCommandManager& other) : CmObject(other), categories(other.categories)
{
}

GCommandManager::~GCommandManager() = default;

CmObject* GCommandManager::clone() const
{
    return new GCommandManager(*this);
}

GCommandManager* GCommandManager::instance()
{
    // Made on first use and kept to the end of the run.
    static GCommandManager* manager = new GCommandManager;
    return manager;
}

GCommandCategory* GCommandManager::findCategory(const char* name) const
{
    const int32 count = categories.getCount();
    for (int32 i = 0; i < count; ++i) {
        auto* category = static_cast<GCommandCategory*>(categories.at(i));
        if (FString(category->getName()).compare(name ? name : "", 0) == 0)
            return category;
    }
    return nullptr;
}

bool GCommandManager::addCategory(const char* name)
{
    auto* category = new GCommandCategory(name);
    if (categories.append(category))
        return true;
    category->release();
    return false;
}

GCommand* GCommandManager::findCommand(const char* category, const char* name) const
{
    GCommandCategory* found = findCategory(category);
    return found ? found->findCommand(name) : nullptr;
}

GCommand* GCommandManager::registerCommand(const char* category, const char* name, const char* title)
{
    if (!category || !name)
        return nullptr;
    if (GCommand* command = findCommand(category, name))
        return command;
    GCommandCategory* group = findCategory(category);
    if (!group) {
        if (!addCategory(category))
            return nullptr;
        group = findCategory(category);
    }
    auto* command = new GCommand(category, name, title);
    group->addCommand(command);
    return group->findCommand(name);
}

int32 GCommandManager::performCommand(const char* category, const char* name)
{
    GCommand* command = findCommand(category, name);
    if (!command)
        return 1;
    if (!UController::isMainThread()) {
        // The command runs on the main thread when the messenger delivers.
        if (FMessenger* messenger = FMessenger::instance()) {
            messenger->post(command, new FMessage("MenuSelect"));
            return 0;
        }
        return 1;
    }
    return command->execute();
}

int32 GCommandManager::checkCommand(const char* category, const char* name)
{
    GCommand* command = findCommand(category, name);
    return command ? command->check() : 1;
}

// TODO: the command issue routes "Interpret"/"CanInterpret" to these
// handlers; until then they are only kept.
void GCommandManager::addHandler(CmObject* handler)
{
    if (handler && !handlers.contains(handler))
        handlers.add(handler);
}

void GCommandManager::removeHandler(CmObject* handler)
{
    if (handler)
        handlers.remove(handler);
}
