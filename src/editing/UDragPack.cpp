#include "editing/UDragPack.h"

#include "gui/views/UWindow.h"

namespace {

UDragPack* current = nullptr;

}  // namespace

CmObject* UDragPack::clone() const
{
    return nullptr;
}

UDragPack::UDragPack(void* nativeDrag, UWindow* dragWindow) : drag(nativeDrag), window(dragWindow) {}

UDragPack::~UDragPack()
{
    if (current == this)
        current = nullptr;
}

UDragPack* UDragPack::getCurrent()
{
    return current;
}

void UDragPack::beginReceive(void* nativeDrag, UWindow* dragWindow)
{
    if (current)
    {
        current->addRef();
        current->drag = nativeDrag;
        current->window = dragWindow;
        return;
    }
    current = new UDragPack(nativeDrag, dragWindow);
}

void UDragPack::setTarget(UView* view)
{
    if (view == target)
        return;
    if (target)
        target->onDragLeave(this);
    target = view;
    accepted = target ? target->onDragEnter(this) : false;
}

void UDragPack::dragOver(const UPoint& global)
{
    if (!window)
        return;
    UPoint local(global);
    window->globalToLocal(local);
    UView* view = window->getBounds().pointInside(local) ? window->findSubViewAt(local, true) : nullptr;
    setTarget(view);
    if (target)
        target->onDragOver(this);
}

void UDragPack::dragLeave(const UPoint&)
{
    if (target)
        target->onDragLeave(this);
    target = nullptr;
    accepted = false;
    release();
}
