#include "gui/values/FControllerList.h"

#include <cstring>
#include <string>

// ---- entries ----

FControllerEntry::FControllerEntry(const char* text, IController* member) : name(text ? text : ""), controller(member)
{
    if (controller)
        controller->addRef();
}

FControllerEntry::FControllerEntry(const FControllerEntry& other)
    : CmObject(other), name(other.name), controller(other.controller)
{
    // The copy releases the controller when it dies: it takes its own count.
    if (controller)
        controller->addRef();
}

FControllerEntry::~FControllerEntry()
{
    if (controller)
        controller->release();
}

CmObject* FControllerEntry::clone() const
{
    return new FControllerEntry(*this);
}

// ---- the list ----

FControllerList::FControllerList()
{
    entries.setOwnership(CmContainer::kOwned);
}

FControllerList::~FControllerList() = default;

IController* FControllerList::addController(const char* name, IController* controller)
{
    entries.append(new FControllerEntry(name, controller));
    return controller;
}

void FControllerList::removeController(IController* controller)
{
    CmLinkedListIterator walk(&entries);
    while (!walk.isDone()) {
        auto* entry = static_cast<FControllerEntry*>(walk.next());
        if (entry->getController() == controller) {
            entries.remove(entry);  // the owning list releases it
            return;
        }
    }
}

UValue* FControllerList::findValue(const char*)
{
    return nullptr;
}

IController* FControllerList::findEntry(const char* name) const
{
    CmLinkedListIterator walk(&entries);
    while (!walk.isDone()) {
        auto* entry = static_cast<FControllerEntry*>(walk.next());
        if (entry->getName().compare(name, 0) == 0)
            return entry->getController();
    }
    return nullptr;
}

IController* FControllerList::walkPath(const char* path)
{
    IController* reached = this;
    const char* start = path;
    for (;;) {
        const char* dot = std::strchr(start, '.');
        std::string part(start, dot ? static_cast<std::size_t>(dot - start) : std::strlen(start));
        const std::size_t first = part.find_first_not_of(" \t");
        const std::size_t last = part.find_last_not_of(" \t");
        part = first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
        reached = reached->getController(part.c_str());
        if (!reached)
            return nullptr;
        if (!dot)
            return reached;
        start = dot + 1;
    }
}

IController* FControllerList::getController(const char* path)
{
    if (!path || !*path)
        return nullptr;
    if (dottedPaths && std::strchr(path, '.'))
        if (IController* reached = walkPath(path))
            return reached;
    return findEntry(path);
}

int32 FControllerList::notify(FMessage* message)
{
    if (notifying)
        return 0;
    notifying = true;
    int32 answer = 0;
    CmLinkedListIterator walk(&entries);
    while (!walk.isDone()) {
        IController* controller = static_cast<FControllerEntry*>(walk.next())->getController();
        const int32 result = controller ? controller->notify(message) : 0;
        if (result == 1) {
            answer = 1;
            break;
        }
        if (result == 2)
            answer = 2;
    }
    notifying = false;
    return answer;
}
