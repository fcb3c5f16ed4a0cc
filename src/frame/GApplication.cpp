#include "frame/GApplication.h"

#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "frame/UMenu.h"
#include "io/FPath.h"

GApplication::GApplication(int32 kind, const char* title, bool startFlag) : UApplication(kind, title, startFlag)
{
}

GApplication::~GApplication() = default;

CmObject* GApplication::clone() const
{
    return nullptr;
}

GApplication* GApplication::getGApplication()
{
    UApplication* application = UApplication::getApplication();
    return application && application->isKindOf("GApplication") ? static_cast<GApplication*>(application)
                                                                 : nullptr;
}

UMenuItem* GApplication::appendMenuItem(UMenu* menu, const char* category, const char* name, const char* title,
                                        int32 index, int32 tag, CmObject* icon)
{
    return menu ? menu->insertCommand(category, name, title, index, tag, icon) : nullptr;
}

void GApplication::countUsage(const char*, const char*, int32) {}

bool GApplication::handleShortcut(const UKeyCode& key)
{
    if (UApplication::handleShortcut(key))
        return true;
    GCommandManager* manager = GCommandManager::instance();
    return manager && manager->handleKey(key) != 0;
}

int32 GApplication::notify(FMessage* message)
{
    if (message && message->is("ServiceAction")) {
        const char* command = message->getStringAttr("Command");
        if (!command || FString(command).compare("OpenFile", 0) != 0)
            return 0;
        CmObject* path = message->getObjectAttr("Path");
        CmObject* projectFolder = message->getObjectAttr("ProjectDir");
        UApplication* application = UApplication::getApplication();
        if (application)
            application->openDocument(path && path->isKindOf("FPath") ? static_cast<FPath*>(path) : nullptr,
                                      projectFolder && projectFolder->isKindOf("FPath")
                                          ? static_cast<FPath*>(projectFolder)
                                          : nullptr);
        return 1;
    }
    return UApplication::notify(message);
}
