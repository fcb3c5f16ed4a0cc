#include "gui/graphics/UScreen.h"

#include "containers/CmLinkedList.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UWindow.h"
#include "platform/draw/DrawContext.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"

namespace tp = tw::platform;

CmLinkedList& UScreen::getIdleScreens()
{
    static CmLinkedList screens = [] {
        CmLinkedList list;
        list.setOwnership(CmContainer::kShared);
        return list;
    }();
    return screens;
}

UScreen::UScreen(UWindow* owningWindow, tp::DrawContext* given) : window(owningWindow)
{
    if (given)
    {
        // A borrowed context: neither flipped nor moved; its state comes back
        // as it was when the screen goes.
        given->saveState();
        context = given;
        borrowed = true;
    }
    else if (window)
    {
        port = window->getWindowRef();
        context = tp::beginWindowContext(port);
        if (context)
        {
            // Top-left origin, v downward, over the pixels the port has.
            context->translate(0, context->height());
            context->scale(1, -1);
            // A window with a root view measures device coordinates from that
            // view's origin inside the content view; others from the port's.
            URect clip(0, 0, context->width(), context->height());
            tp::NativeView* content =
                window->getRootView() ? tp::findViewById(tp::getRootView(port), tp::kViewWindowContentId) : nullptr;
            if (content)
            {
                const tp::FloatRect root = tp::convertRect({0, 0, 0, 0}, window->getRootView(), content);
                const int32 x = int32(root.x);
                const int32 y = int32(root.y);
                clip = URect(x, y, x + int32(root.width), y + int32(root.height));
                context->translate(root.x, root.y);
            }
            if (window->getContextState())
                window->getContextState()->clip = clip;
            // The base state every re-clip returns to.
            context->saveState();
            if (UCarbonEventHandler::isInIdleTimer())
                getIdleScreens().add(this);
        }
        else
            port = nullptr;
        ownsContext = true;
    }
    if (window)
    {
        sharedState = window->getSharedContextState();
        if (sharedState)
            state = sharedState.get();
        owner = window;
        window->attachScreen(this);
    }
}

UScreen::UScreen(UView* view)
{
    // Nothing to draw on: everything drawn through it is ignored.
    ownsContext = true;
    owner = view;
    if (view && view->isKindOf("UWindow"))
    {
        window = static_cast<UWindow*>(view);
        window->attachScreen(this);
    }
}

UScreen::UScreen(const UScreen& other)
    : UPhysicalDrawDevice(other), source(const_cast<UScreen*>(&other)), sharedState(other.sharedState)
{
    // The clone draws on the source's context and never ends it; holding the
    // source keeps that context alive for as long as the clone needs it.
    source->addRef();
}

UScreen::~UScreen()
{
    if (ownsContext)
    {
        if (context && port)
        {
            if (tp::hasWindowPort(port))
                context->restoreState();
            tp::endWindowContext(port, context);
        }
        getIdleScreens().remove(this);
        ownsContext = false;
    }
    else if (borrowed && context)
        context->restoreState();
    context = nullptr;
    if (window)
        window->detachScreen(this);
    if (source)
        source->release();
}

bool UScreen::isA(const char* name) const
{
    return name && std::strcmp(name, "UScreen") == 0;
}

bool UScreen::isKindOf(const char* name) const
{
    return UScreen::isA(name) || UPhysicalDrawDevice::isKindOf(name);
}

CmObject* UScreen::clone() const
{
    return new UScreen(*this);
}

void UScreen::releaseIdleScreens()
{
    CmLinkedList& screens = getIdleScreens();
    // removeFirst hands over the list's reference: the release may destroy
    // the screen, which then finds itself no longer listed.
    while (CmObject* screen = screens.removeFirst())
        screen->release();
}

void UScreen::detachOwner()
{
    window = nullptr;
    owner = nullptr;
}

bool UScreen::applyClip()
{
    if (!context)
        return false;
    return UPhysicalDrawDevice::applyClip();
}
