#pragma once
#include <memory>

#include "gui/graphics/UPhysicalDrawDevice.h"

namespace tw::platform {
class NativeWindow;
}

class CmLinkedList;
class UView;
class UWindow;

// The physical draw device of a window: a UPhysicalDrawDevice whose graphics
// context is either begun on the window's port (and ended when the screen
// goes away) or borrowed from a caller that already has one (a draw event's
// context). A window keeps at most one screen and hands it out with a new
// reference to everyone who draws on it; the window's device field points to
// the screen without holding a reference, and the screen clears it when it
// dies. Screens begun during the idle step are kept in idleScreens until the
// step ends, so a window's context is begun and ended once per step. A clone
// shares the context but never ends it. Main thread only.
class UScreen : public UPhysicalDrawDevice
{
public:
    // A screen of a window; with a context the context is borrowed (its
    // state saved now and restored by the destructor), without one the
    // screen begins its own on the window's port.
    UScreen(UWindow* window, tw::platform::DrawContext* borrowed);
    // A screen for a view without any context (the desktop): draws nothing.
    explicit UScreen(UView* view);
    ~UScreen() override;

    const char* getClassName() const override { return "UScreen"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    // Releases every screen kept for the idle step.
    static void releaseIdleScreens();
    // The screens kept for the current idle step (made on first use).
    static CmLinkedList& getIdleScreens();

    bool ownsTheContext() const { return ownsContext; }
    // Nothing is drawn without a context.
    bool applyClip() override;
    // The window forgets its screen (it is going away): the screen keeps
    // drawing nothing and touches the window no more.
    void detachOwner();

protected:
    UScreen(const UScreen& other);

private:
    UWindow* window = nullptr;                   // the owner whose device field points here
    tw::platform::NativeWindow* port = nullptr;  // where the own context was begun
    UScreen* source = nullptr;                   // a clone keeps its source (and its context) alive
    std::shared_ptr<UContextState> sharedState;  // the window's record, kept while the screen lives
    bool ownsContext = false;
    bool borrowed = false;
};
