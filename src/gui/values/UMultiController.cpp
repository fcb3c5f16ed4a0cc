/*
 * Two controllers that pass IController questions on to others. The delegating one asks a single
 * inner controller and gives a default answer without one. The multi controller walks its member
 * list in order and stops at the first useful answer, so the order of adding decides priority,
 * while onViewsCreated visits every member. Members are reference counted only when the retain
 * flag was given at construction.
 */
#include "gui/values/UMultiController.h"

// ---- the delegating controller ----

CmObject* UDelegatingController::getObject()
{
    // The qualified call reaches the IController default directly and does not dispatch back to
    // this override.
    return inner ? inner->getObject() : IController::getObject();
}

int32 UDelegatingController::notify(FMessage* message)
{
    return inner ? inner->notify(message) : IController::notify(message);
}

UValue* UDelegatingController::findValue(const char* name)
{
    return inner ? inner->findValue(name) : nullptr;
}

bool UDelegatingController::checkCondition(const char* name)
{
    return inner ? inner->checkCondition(name) : IController::checkCondition(name);
}

IController* UDelegatingController::getController(const char* name)
{
    return inner ? inner->getController(name) : IController::getController(name);
}

UView* UDelegatingController::createView(FViewNode* node, UIDescription* description)
{
    return inner ? inner->createView(node, description) : IController::createView(node, description);
}

UView* UDelegatingController::onViewCreated(UView* view, FViewNode* node)
{
    return inner ? inner->onViewCreated(view, node) : IController::onViewCreated(view, node);
}

void UDelegatingController::onViewsCreated(UView* root, FViewNode* node)
{
    if (inner)
        inner->onViewsCreated(root, node);
}

// ---- the multi controller ----

UMultiController::UMultiController(IController* first, bool retainMembers) : retain(retainMembers)
{
    // The retain flag is already set here, so the first member is counted under the same rule as
    // later ones.
    addController(first);
}

UMultiController::~UMultiController()
{
    // Each member leaves the list before its release, so the list never holds a pointer already
    // given back.
    while (!members.isEmpty()) {
        IController* member = members.removeFirst();
        if (retain && member)
            member->release();
    }
}

void UMultiController::addController(IController* controller)
{
    if (!controller)
        return;
    // The reference is tied to a successful append, and removeController drops one only after an
    // actual removal, so the two stay paired.
    if (members.append(controller) && retain)
        controller->addRef();
}

void UMultiController::removeController(IController* controller)
{
    if (controller && members.remove(controller) && retain)
        controller->release();
}

int32 UMultiController::addRef()
{
    return ++refCount;
}

int32 UMultiController::release()
{
    // The count is copied because refCount must not be read once the object has deleted itself.
    const int32 left = --refCount;
    if (left == 0)
        delete this;
    return left;
}

CmObject* UMultiController::getObject()
{
    return members.isEmpty() ? nullptr : members.at(0)->getObject();
}

int32 UMultiController::notify(FMessage* message)
{
    CmTLinkedListIterator<IController*> walk(&members);
    while (!walk.isDone())
        if (const int32 answer = walk.next()->notify(message))
            return answer;
    return 0;
}

UValue* UMultiController::findValue(const char* name)
{
    CmTLinkedListIterator<IController*> walk(&members);
    while (!walk.isDone())
        if (UValue* value = walk.next()->findValue(name))
            return value;
    return nullptr;
}

bool UMultiController::checkCondition(const char* name)
{
    CmTLinkedListIterator<IController*> walk(&members);
    while (!walk.isDone())
        if (walk.next()->checkCondition(name))
            return true;
    return false;
}

IController* UMultiController::getController(const char* name)
{
    CmTLinkedListIterator<IController*> walk(&members);
    while (!walk.isDone())
        if (IController* controller = walk.next()->getController(name))
            return controller;
    return nullptr;
}

UView* UMultiController::createView(FViewNode* node, UIDescription* description)
{
    CmTLinkedListIterator<IController*> walk(&members);
    while (!walk.isDone())
        if (UView* view = walk.next()->createView(node, description))
            return view;
    return nullptr;
}

UView* UMultiController::onViewCreated(UView* view, FViewNode* node)
{
    CmTLinkedListIterator<IController*> walk(&members);
    while (!walk.isDone()) {
        // Members see the original view until one answers differently. If the first returns it
        // unchanged and the second returns a replacement, that replacement is the result and the
        // third is not asked. A null answer to a non-null view also ends the walk.
        UView* answer = walk.next()->onViewCreated(view, node);
        if (answer != view)
            return answer;
    }
    return view;
}

void UMultiController::onViewsCreated(UView* root, FViewNode* node)
{
    CmTLinkedListIterator<IController*> walk(&members);
    while (!walk.isDone())
        walk.next()->onViewsCreated(root, node);
}
