/*
 * Gives the manipulation hooks their construction, copying and destruction. A text hook takes its
 * text from a source, which it deletes only when told that it owns it.
 */
#include "editing/GManipulationHook.h"

#include "core/FString.h"
#include "editing/GManipulator.h"

CmObject* GManipulationHook::clone() const
{
    return new GManipulationHook(*this);
}

void GManipulationHook::onManipulation(GManipulator*, const UPoint&) {}

GStringFeedbackSource::~GStringFeedbackSource() = default;

GStringFeedbackManipHook::GStringFeedbackManipHook(GStringFeedbackSource* source, bool owned)
    : source(source), owned(owned)
{
}

// The source pointer is shared but owned is cleared, so it is deleted once; the copy must not
// outlive an original that owns it.
GStringFeedbackManipHook::GStringFeedbackManipHook(const GStringFeedbackManipHook& other)
    : GManipulationHook(other), source(other.source), owned(false), box(other.box)
{
}

GStringFeedbackManipHook::~GStringFeedbackManipHook()
{
    if (owned)
        delete source;
}

CmObject* GStringFeedbackManipHook::clone() const
{
    return new GStringFeedbackManipHook(*this);
}

void GStringFeedbackManipHook::onManipulation(GManipulator*, const UPoint&) {}

CmObject* GCrossHairCursorManipHook::clone() const
{
    return new GCrossHairCursorManipHook;
}

void GCrossHairCursorManipHook::onManipulation(GManipulator*, const UPoint&) {}
