/*
 * Holds a window's saved form as a factory identifier plus one counted reference on an attribute
 * set, and moves it between a live window, a parent attribute set and the older binary layout.
 * capture lets a factory fill the set, from which getWindowRect later reads the placement.
 * readArchive fills the identifier and the legacy stream but leaves the set alone.
 */
#include "gui/dialogs/UWindowState.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "gui/dialogs/UWindowFactory.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

CM_REGISTER_CLASS(UWindowState, CmObject, 0);

UWindowState::UWindowState() = default;

UWindowState::UWindowState(const char* id) : factoryID(id ? id : "")
{
}

UWindowState::UWindowState(const UWindowState& other) : CmObject(other), factoryID(other.factoryID)
{
    if (other.state)
        state = static_cast<FAttributes*>(other.state->clone());
}

UWindowState::~UWindowState()
{
    if (state)
        state->release();
}

CmObject* UWindowState::clone() const
{
    return new UWindowState(*this);
}

void UWindowState::setState(FAttributes* set)
{
    // The old reference goes before the new pointer is stored, so passing the set already held
    // needs a reference of the caller's own, which restoreAttributes gets with addRef.
    if (state)
        state->release();
    state = set;
}

bool UWindowState::capture(UWindowFactory* factory, UWindow* window, int32 context)
{
    if (state)
        state->removeAllEntries();
    else
        state = new FAttributes;
    return factory && factory->saveWindowState(window, *state, context);
}

bool UWindowState::getWindowRect(URect& rect, FString& id) const
{
    if (!state)
        return false;
    uint32 minimized = 0;
    if (state->getInt("Minimized", minimized) && minimized != 0)
        return false;
    // The identifier is written before the position is known, so id can change even when the
    // result is false.
    id = factoryID;
    UPoint position;
    if (!state->restoreObject("Position", &position))
        return false;
    UPoint size(10, 10);
    if (state->contains("Size") && !state->restoreObject("Size", &size))
        size.set(10, 10);
    // Right and bottom come from the size: position 20, 30 with the default size gives 20, 30, 30,
    // 40.
    rect = URect(position.h, position.v, position.h + size.h, position.v + size.v);
    return true;
}

bool UWindowState::storeAttributes(FAttributes& attributes)
{
    attributes.setString("Factory ID", factoryID);
    if (state)
        attributes.setObject("State", state->clone(), true);
    return true;
}

bool UWindowState::restoreAttributes(FAttributes& attributes)
{
    attributes.getString("Factory ID", factoryID);
    if (FAttributes* set = attributes.getMember("State")) {
        set->addRef();
        setState(set);
    }
    return true;
}

bool UWindowState::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    legacy.setSize(0);
    legacy.rewind();
    if (!factoryID.readArchive(archive))
        return false;
    int32 count = 0;
    if (!stream->readInt32(count) || count < 0 || count >= kMaxLegacyBytes) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (count > 0 && !stream->copyTo(&legacy, uint32(count))) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    legacy.rewind();
    return true;
}
