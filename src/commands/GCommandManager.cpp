#include "commands/GCommandManager.h"

#include <cstring>

#include "commands/GAction.h"
#include "commands/GCommand.h"
#include "commands/GKeyCommand.h"
#include "commands/GPlugCommandHandler.h"
#include "commands/editor/GCommandEditController.h"
#include "commands/editor/GCommandEditor.h"
#include "core/FHostClasses.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UMenuBar.h"
#include "frame/UTranslator.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

CM_REGISTER_CLASS(GCommandCategory, CmObject, 0);
CM_REGISTER_CLASS(GCommandManager, CmObject, 0);

constinit const FUID IActionManager::iid(0x762F3F61, 0x11D14115, 0x92F97AC6, 0xF239460F);
constinit const FUID IPlugEditorCommandHandler::iid(0x6B9BCBD8, 0xB24F4DFA, 0xA50E2FB9, 0xEC5D18F7);

namespace {

GCommandManager* theManager = nullptr;

bool sameText(const FString& text, const char* other)
{
    return text.compare(other ? other : "", 0) == 0;
}

// The id of the message that carries a pair fired on another thread.
constexpr const char* kFireCommand = "FireCommand";

struct ManagerStartup
{
    ManagerStartup()
    {
        // The process-wide manager exists from static initialisation on.
        GCommandManager::instance();
        addStartupFunction([] {
            FHostClasses::addClass(IActionManager::iid, []() -> FUnknown* {
                GCommandManager* manager = GCommandManager::instance();
                return manager ? manager->asActionManager() : nullptr;
            });
        });
    }
} managerStartup;

}  // namespace

// ---- GCommandCategory -------------------------------------------------------------

GCommandCategory::GCommandCategory(const char* text)
    : name(text ? text : ""), title(text ? UTranslator::instance()->lookup(text) : "")
{
    commands.setOwnership(CmContainer::kOwned);
}

GCommandCategory::GCommandCategory(const GCommandCategory& other)
    : CmObject(other), name(other.name), title(other.title), commands(other.commands)
{
}

CmObject* GCommandCategory::clone() const
{
    return new GCommandCategory(*this);
}

GCommand* GCommandCategory::getCommand(int32 index) const
{
    return static_cast<GCommand*>(commands.at(index));
}

int32 GCommandCategory::indexOf(const char* commandName) const
{
    // Equality is symmetric: the wanted name is made a text once, not each
    // command's name on every comparison.
    const FString wanted(commandName ? commandName : "");
    const int32 count = commands.getCount();
    for (int32 i = 0; i < count; ++i)
        if (wanted.compare(getCommand(i)->getName(), 0) == 0)
            return i;
    return -1;
}

GCommand* GCommandCategory::findCommand(const char* commandName) const
{
    return getCommand(indexOf(commandName));
}

void GCommandCategory::addCommand(GCommand* command)
{
    if (command && !commands.append(command))
        command->release();
}

bool GCommandCategory::removeCommand(GCommand* command)
{
    return commands.remove(command);
}

// ---- GCommandManager: the registry ------------------------------------------------

GCommandManager::GCommandManager()
{
    categories.setOwnership(CmContainer::kOwned);
    keyCommands.setOwnership(CmContainer::kOwned);
    pendingKeyCommands.setOwnership(CmContainer::kOwned);
    if (!theManager) {
        theManager = this;
        // The manager answers its own actions first.
        handlers.add(this);
    }
}

GCommandManager::GCommandManager(const GCommandManager& other)
    : CmObject(other),
      handlers(other.handlers),
      categories(other.categories),
      macroMenus(other.macroMenus),
      keyCommands(other.keyCommands),
      pendingKeyCommands(other.pendingKeyCommands),
      flags(other.flags)
{
    // The wrappers of component handlers belong to the manager that made them.
    for (int32 i = handlers.getCount() - 1; i >= 0; --i)
        if (handlers.at(i)->isKindOf("GPlugCommandHandler") || handlers.at(i) == &other)
            handlers.removeAt(i);
}

GCommandManager::~GCommandManager()
{
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(this);
    while (!handlers.isEmpty()) {
        CmObject* handler = handlers.removeFirst();
        if (handler->isKindOf("GPlugCommandHandler"))
            handler->release();
    }
    if (theManager == this)
        theManager = nullptr;
}

CmObject* GCommandManager::clone() const
{
    return new GCommandManager(*this);
}

GCommandManager* GCommandManager::instance()
{
    if (!theManager)
        new GCommandManager;  // becomes the instance; kept to the end of the run
    return theManager;
}

int32 GCommandManager::queryInterface(const uint8* iid, void** obj)
{
    if (iid && obj && IActionManager::iid.equals(iid)) {
        *obj = static_cast<IActionManager*>(&face);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

GCommandCategory* GCommandManager::findCategory(const char* name) const
{
    const FString wanted(name ? name : "");
    const int32 count = categories.getCount();
    for (int32 i = 0; i < count; ++i) {
        auto* category = static_cast<GCommandCategory*>(categories.at(i));
        if (wanted.compare(category->getName(), 0) == 0)
            return category;
    }
    return nullptr;
}

bool GCommandManager::addCategory(const char* name)
{
    if (isLocked())
        return false;
    auto* category = new GCommandCategory(name);
    if (categories.append(category))
        return true;
    category->release();
    return false;
}

int32 GCommandManager::removeCategory(const char* name)
{
    if (GCommandCategory* category = findCategory(name))
        categories.remove(category);
    return 0;
}

GCommandCategory* GCommandManager::getCategory(int32 index) const
{
    return static_cast<GCommandCategory*>(categories.at(index));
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
    return createCommand(category, name, nullptr, title);
}

GCommand* GCommandManager::addCommand(const char* category, const char* name, const UKeyCode& key)
{
    if (!category || !name)
        return nullptr;
    GCommand* command = findCommand(category, name);
    if (command)
        command->addDefaultKey(key);
    else if (!(command = createCommand(category, name, &key, nullptr)))
        return nullptr;
    bindKey(category, name, key);
    return command;
}

void GCommandManager::registerCommands(const DefaultCommand* table, int32 count)
{
    if (isLocked() || !table || count < 1)
        return;
    for (int32 i = 0; i < count; ++i)
        addCommand(table[i].category, table[i].name, table[i].key);
}

GCommand* GCommandManager::createCommand(const char* category, const char* name, const UKeyCode* key,
                                         const char* title)
{
    if (isLocked())
        return nullptr;
    auto* command = key ? new GCommand(category, name, *key) : new GCommand(category, name, title);
    return insertCommand(command);
}

GCommand* GCommandManager::insertCommand(GCommand* command)
{
    if (!command)
        return nullptr;
    if (isLocked()) {
        command->release();
        return nullptr;
    }
    GCommandCategory* category = findCategory(command->getCategory());
    if (!category && addCategory(command->getCategory()))
        category = findCategory(command->getCategory());
    if (!category) {
        command->release();
        return nullptr;
    }
    category->addCommand(command);
    // Keys stored for the command before it existed are bound now; they stay
    // pending for a later registration of the same pair.
    for (int32 i = 0; i < pendingKeyCommands.getCount(); ++i) {
        auto* pending = static_cast<GKeyCommand*>(pendingKeyCommands.at(i));
        if (pending->names(command->getCategory(), command->getName()))
            bindKey(pending->getCategory(), pending->getName(), pending->getKey());
    }
    deferChanged(1);
    return command;
}

void GCommandManager::unregisterCommand(const char* category, const char* name)
{
    GCommandCategory* group = findCategory(category);
    GCommand* command = group ? group->findCommand(name) : nullptr;
    if (command) {
        removeKeyCommandsOf(category, name);
        group->removeCommand(command);
        deferChanged(1);
    }
    if (category && std::strcmp(category, "Macro") == 0)
        rebuildMacroMenus();
}

void GCommandManager::removeAllCommands()
{
    keyCommands.removeAll();
    pendingKeyCommands.removeAll();
    while (GCommandCategory* category = getCategory(0)) {
        while (category->countCommands() > 0) {
            GCommand* command = category->getCommand(0);
            const FString categoryName(command->getCategory());
            const FString commandName(command->getName());
            unregisterCommand(categoryName.text(), commandName.text());
            if (category->countCommands() > 0 && category->getCommand(0) == command)
                category->removeCommand(command);  // a name the lookup cannot find again
        }
        categories.remove(category);
    }
}

bool GCommandManager::setMacrosEnabled(bool state)
{
    const bool previous = areMacrosEnabled();
    flags = state ? (flags | kMacrosEnabled) : (flags & ~kMacrosEnabled);
    return previous;
}

// ---- the interpretation chain --------------------------------------------------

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

int32 GCommandManager::dispatch(FMessage* message)
{
    if (!message)
        return 0;
    UDesktop* desktop = UDesktop::getDesktop();
    if (desktop)
        if (UWindow* modal = desktop->getModalWindow())
            return modal->notify(message);
    if (desktop) {
        if (UWindow* panel = desktop->getFrontPanel())
            if (int32 answer = panel->notify(message))
                return answer;
        if (UWindow* document = desktop->getFrontDocumentWindow())
            if (int32 answer = document->notify(message))
                return answer;
    }
    if (GCommandManager* manager = instance()) {
        // A handler may remove itself (or another) while it answers: the walk
        // goes over a copy.
        CmLinkedList walk(manager->handlers);
        for (int32 i = 0; i < walk.getCount(); ++i) {
            CmObject* handler = walk.at(i);
            if (!manager->handlers.contains(handler))
                continue;
            if (int32 answer = handler->notify(message))
                return answer;
        }
    }
    UApplication* application = UApplication::getApplication();
    return application ? application->notify(message) : 0;
}

bool GCommandManager::canInterpret(GAction* action)
{
    FMessage message("CanInterpret");
    message.setObjectAttr("Action", action, 0);
    return dispatch(&message) > 0;
}

int32 GCommandManager::interpret(GAction* action)
{
    if (FMessenger* messenger = FMessenger::instance(); messenger && messenger->isSuspended())
        return -1;
    FMessage message("Interpret");
    message.setObjectAttr("Action", action, 0);
    return dispatch(&message);
}

int32 GCommandManager::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("Interpret") || message->is("CanInterpret")) {
        CmObject* object = message->getObjectAttr("Action");
        if (!object || !object->isKindOf("GAction") ||
            FString(static_cast<GAction*>(object)->getName()).compare("Toggle Alternate Key Commands", 0) != 0)
            return 0;
        if (message->is("CanInterpret"))
            return 1;
        return GCommandEditController::toggleAlternateKeyCommands() ? 1 : -1;
    }
    if (message->is("PerformAction")) {
        CmObject* object = message->getObjectAttr("Action");
        if (object && object->isKindOf("GAction"))
            interpret(static_cast<GAction*>(object));
        return 1;
    }
    if (message->is(kFireCommand)) {
        fireDelivered(message);
        return 1;
    }
    return 0;
}

bool GCommandManager::askEditorHandlers(FMessage* message)
{
    if (!message || !message->getObjectAttr("Action"))
        return false;
    FMessage question("EditorCanInterpret");
    question.setObjectAttr("Action", message->getObjectAttr("Action"), 0);
    CmLinkedList walk(handlers);
    for (int32 i = 0; i < walk.getCount(); ++i) {
        CmObject* handler = walk.at(i);
        if (handlers.contains(handler) && handler->notify(&question) > 0)
            return handler->notify(message) > 0;
    }
    return false;
}

// ---- the component face ------------------------------------------------------------

int32 GCommandManager::countCategories() const
{
    return categories.getCount();
}

int32 GCommandManager::registerCommandName(const char* category, const char* name)
{
    GCommand* command = registerCommand(category, name, nullptr);
    if (!command)
        return 1;
    // Commands of components are never steps of a macro.
    command->setFlags(command->getFlags() & ~GCommand::kMacroCapable);
    return 0;
}

int32 GCommandManager::unregisterCommandName(const char* category, const char* name)
{
    unregisterCommand(category, name);
    return 0;
}

int32 GCommandManager::addCommandHandler(FUnknown* handler)
{
    handlers.add(new GPlugCommandHandler(handler));
    return 0;
}

int32 GCommandManager::removeCommandHandler(FUnknown* handler)
{
    for (int32 i = 0; i < handlers.getCount(); ++i) {
        CmObject* entry = handlers.at(i);
        if (entry->isKindOf("GPlugCommandHandler") && static_cast<GPlugCommandHandler*>(entry)->getHandler() == handler) {
            handlers.removeAt(i);
            entry->release();
            return 0;
        }
    }
    return 1;
}

int32 GCommandManager::fireCommand(const char* category, const char* name)
{
    if (!UController::isMainThread()) {
        // Nothing of the registry is read here: the pair travels to the main
        // thread, which finds the command when it delivers, so a command
        // unregistered meanwhile is never reached.
        if (FMessenger* messenger = FMessenger::instance()) {
            auto* message = new FMessage(kFireCommand);
            message->setStringAttr("Category", category ? category : "");
            message->setStringAttr("Name", name ? name : "");
            messenger->post(this, message);
        }
        return 0;
    }
    int32 result = 0;
    if (GCommand* command = findCommand(category, name)) {
        result = command->execute(0);
    } else {
        GCommand temporary(category, name, static_cast<const char*>(nullptr));
        result = temporary.execute(0);
    }
    return result == 1 ? 0 : result == -1 ? 4 : 1;
}

void GCommandManager::fireDelivered(FMessage* message)
{
    if (GCommand* command = findCommand(message->getStringAttr("Category"), message->getStringAttr("Name")))
        command->execute(0);
}

int32 GCommandManager::checkCommand(const char* category, const char* name)
{
    if (GCommand* command = findCommand(category, name))
        return command->canExecute(nullptr) ? 0 : 1;
    GCommand temporary(category, name, static_cast<const char*>(nullptr));
    return temporary.canExecute(nullptr) ? 0 : 1;
}

int32 GCommandManager::getCategoryName(int32 index, const char** name)
{
    GCommandCategory* category = getCategory(index);
    if (!category || !name)
        return 2;
    *name = category->getName();
    return 0;
}

int32 GCommandManager::getCategoryIndex(const char* name)
{
    for (int32 i = 0; i < categories.getCount(); ++i)
        if (sameText(FString(getCategory(i)->getName()), name))
            return i;
    return -1;
}

int32 GCommandManager::getCategoryTitle(int32 index, const char** title)
{
    GCommandCategory* category = getCategory(index);
    if (!category || !title)
        return 2;
    *title = category->getTitle();
    return 0;
}

int32 GCommandManager::getCommandCount(int32 categoryIndex)
{
    GCommandCategory* category = getCategory(categoryIndex);
    return category ? category->countCommands() : -1;
}

int32 GCommandManager::getCommandName(int32 categoryIndex, int32 commandIndex, const char** name)
{
    GCommandCategory* category = getCategory(categoryIndex);
    GCommand* command = category ? category->getCommand(commandIndex) : nullptr;
    if (!command || !name)
        return 2;
    *name = command->getName();
    return 0;
}

int32 GCommandManager::getCommandTitle(int32 categoryIndex, int32 commandIndex, const char** title)
{
    GCommandCategory* category = getCategory(categoryIndex);
    GCommand* command = category ? category->getCommand(commandIndex) : nullptr;
    if (!command || !title)
        return 2;
    *title = command->getTitle();
    return 0;
}

int32 GCommandManager::getCommandIndex(int32 categoryIndex, const char* name)
{
    GCommandCategory* category = getCategory(categoryIndex);
    if (!category || !name)
        return 2;
    return category->indexOf(name);
}

int32 GCommandManager::getLastCommand(const char** category, const char** name)
{
    if (!category || !name)
        return 2;
    const GCommand& last = GCommand::lastFiredCommand();
    if (!*last.getCategory() || !*last.getName())
        return 1;
    *category = last.getCategory();
    *name = last.getName();
    return 0;
}

// ---- editors and menu updates -----------------------------------------------------

void openKeyCommandsEditor(GCommandManager* manager, int32 flag)
{
    if (flag != 0 || !manager)
        return;
    UIDescription* description = UIWizard::instance()->getDescription();
    if (description && description->findTemplate("KeyCommands")) {
        auto* controller = new GCommandEditController(manager, "KeyCommands");
        UTranslator* translator = UTranslator::instance();
        const char* title = translator ? translator->lookup("Key Commands") : nullptr;
        controller->runDialog(GCommandEditController::kDialogStyle, title ? title : "Key Commands");
        controller->release();
        return;
    }
    auto* editor = new GCommandEditor(manager);
    editor->runModal();
    editor->release();
}

void requestMenuUpdate(UWindow* window)
{
    UController* controller = UController::getController();
    if (!controller)
        return;
    if (UController::getMenuBar())
        controller->invalidateMenuBar(nullptr);
    else if (window && window->getMenuBar())
        controller->invalidateMenuBar(window->getMenuBar());
}
