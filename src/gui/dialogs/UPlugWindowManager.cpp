#include "gui/dialogs/UPlugWindowManager.h"

#include <cstring>

#include "core/FHostClasses.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowPlane.h"

constinit const FUID IWindowManager::iid(0x23F569F3, 0x6EBE44D6, 0x9C0364CE, 0x6908C3E8);
constinit const FUID IWindowFactory::iid(0x5B1E2C47, 0x9D0A4F63, 0xA82C71E5, 0x3F6D9B10);

namespace {

// The window on one of the desktop's planes that is this very object;
// null for anything else, so a component's object is never taken for a
// window it is not.
UWindow* desktopWindowAt(const void* object)
{
    UDesktop* desktop = UDesktop::getDesktop();
    for (int32 plane = 0; desktop && object && plane < UDesktop::kPlaneCount; ++plane) {
        UWindowPlane* windows = desktop->getPlane(plane);
        CmLinkedList* list = windows ? windows->getWindowList() : nullptr;
        for (int32 i = 0; list && i < list->getCount(); ++i)
            if (static_cast<const void*>(list->at(i)) == object)
                return static_cast<UWindow*>(list->at(i));
    }
    return nullptr;
}

struct PlugWindowManagerStartup
{
    PlugWindowManagerStartup() { addStartupFunction(UPlugWindowManager::offerService); }
} plugWindowManagerStartup;

}  // namespace

// ---- UPlugWindowManager ------------------------------------------------------------------

void UPlugWindowManager::offerService()
{
    FHostClasses::addClass(IWindowManager::iid, []() -> FUnknown* {
        return static_cast<IWindowManager*>(new UPlugWindowManager);
    });
}

bool UPlugWindowManager::isA(const char* name) const
{
    return name && std::strcmp(name, "UPlugWindowManager") == 0;
}

bool UPlugWindowManager::isKindOf(const char* name) const
{
    return UPlugWindowManager::isA(name) || CmObject::isKindOf(name);
}

CmObject* UPlugWindowManager::clone() const
{
    return new UPlugWindowManager(*this);
}

int32 UPlugWindowManager::queryInterface(const uint8* iid, void** obj)
{
    if (iid && obj && IWindowManager::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IWindowManager*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 UPlugWindowManager::registerFactory(FUnknown* factory)
{
    // Only an object that answers the factory interface is ever called as one.
    void* face = nullptr;
    if (!factory || factory->queryInterface(IWindowFactory::iid.bytes(), &face) != 0 || !face)
        return 1;
    auto* component = static_cast<IWindowFactory*>(face);
    auto* wrapper = new UPlugWindowFactory(component);
    // The window manager's list holds the wrapper now.
    wrapper->release();
    component->release();
    return 0;
}

int32 UPlugWindowManager::unregisterFactory(FUnknown* factory)
{
    void* face = nullptr;
    if (!factory || factory->queryInterface(IWindowFactory::iid.bytes(), &face) != 0 || !face)
        return 1;
    auto* component = static_cast<IWindowFactory*>(face);
    const char* name = component->getName();
    UWindowManager* manager = UWindowManager::instance();
    UWindowFactory* registered = name ? manager->findFactory(name) : nullptr;
    component->release();
    if (!registered)
        return 1;
    return manager->removeFactory(registered) ? 0 : 1;
}

// ---- UPlugWindowFactory ------------------------------------------------------------------

UPlugWindowFactory::UPlugWindowFactory(IWindowFactory* factory) : component(factory)
{
    if (component)
        component->addRef();
}

UPlugWindowFactory::UPlugWindowFactory(const UPlugWindowFactory& other)
    : UWindowFactory(other), component(other.component)
{
    if (component)
        component->addRef();
}

UPlugWindowFactory::~UPlugWindowFactory()
{
    if (component)
        component->release();
}

bool UPlugWindowFactory::isA(const char* name) const
{
    return name && std::strcmp(name, "UPlugWindowFactory") == 0;
}

bool UPlugWindowFactory::isKindOf(const char* name) const
{
    return UPlugWindowFactory::isA(name) || UWindowFactory::isKindOf(name);
}

CmObject* UPlugWindowFactory::clone() const
{
    return new UPlugWindowFactory(*this);
}

const char* UPlugWindowFactory::getFactoryID()
{
    return component ? component->getName() : nullptr;
}

bool UPlugWindowFactory::isFactoryOf(UWindow* window)
{
    const char* id = getFactoryID();
    return window && id && window->getStateKey().compare(id) == 0;
}

bool UPlugWindowFactory::isLayoutWindow(UWindow* window, int32 context)
{
    return component && component->isLayoutWindow(window ? window->asIWindow() : nullptr, context) == 0;
}

UWindow* UPlugWindowFactory::createWindow(int32 context)
{
    FUnknown* made = component ? component->createWindow(context) : nullptr;
    if (!made)
        return nullptr;
    void* behind = nullptr;
    if (made->queryInterface(FUID().bytes(), &behind) != 0)
        behind = nullptr;
    // The window stays with the plane that holds it.
    return desktopWindowAt(behind);
}

bool UPlugWindowFactory::saveWindowState(UWindow* window, FAttributes& state, int32 context)
{
    return isLayoutWindow(window, context) && window && window->storeAttributes(state);
}
