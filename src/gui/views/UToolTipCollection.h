#pragma once
#include "core/CmObject.h"

class UView;

// Tracks which view's tool tip is pending or shown: the candidate under the
// mouse and the view whose tag is up. One static collection per process;
// views tell it when they are hidden, detached or destroyed (viewRemoved) so
// that it never points at a view that is gone. Main thread.
// TODO: the tool-tip issue adds mouse tracking, the delay on the idle step,
// the platform help tags and the tool-tip displays.
class UToolTipCollection : public CmObject
{
    CM_CLASS(UToolTipCollection, CmObject)

public:
    UToolTipCollection() = default;
    UToolTipCollection(const UToolTipCollection&) = delete;
    UToolTipCollection& operator=(const UToolTipCollection&) = delete;
    ~UToolTipCollection() override;

    // The process's collection.
    static UToolTipCollection& instance();

    // Forgets the view as candidate and hides its tag when it shows one.
    static void viewRemoved(UView* view);

    UView* getTagView() const { return tagView; }
    UView* getCandidate() const { return candidate; }
    int32 getState() const { return state; }

private:
    void hide();

    UView* tagView = nullptr;
    int32 state = 0;
    UView* candidate = nullptr;
};
