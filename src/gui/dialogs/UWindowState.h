#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "io/FMemoryStream.h"

class FAttributes;
class UWindow;
class UWindowFactory;
class URect;

// The saved form of one open window: the identifier of the factory that made
// it and the window's own attributes (as its storeAttributes wrote them).
// States read from the oldest binary layouts keep their raw bytes in the
// legacy stream instead and restore no window. The state holds one reference
// on its attribute set. Main thread.
class UWindowState : public CmObject
{
    CM_REGISTERED_CLASS(UWindowState, CmObject)

public:
    // Legacy state data of this size or more is refused.
    static constexpr int32 kMaxLegacyBytes = 0x100000;

    UWindowState();
    explicit UWindowState(const char* factoryID);
    // A clone of the attribute set; the legacy stream starts empty.
    UWindowState(const UWindowState& other);
    UWindowState& operator=(const UWindowState&) = delete;
    ~UWindowState() override;

    const FString& getFactoryID() const { return factoryID; }
    // Lent; null when the state restores no window.
    FAttributes* getState() const { return state; }
    // Takes the caller's reference (null empties).
    void setState(FAttributes* set);
    FMemoryStream& getLegacyData() { return legacy; }

    // Empties (or makes) the attribute set and lets the factory save the
    // window into it; the factory's answer.
    bool capture(UWindowFactory* factory, UWindow* window, int32 context);
    // The placement the window saved: false without attributes, for a
    // minimized window or without "Position"; "Size" defaults to 10 by 10.
    bool getWindowRect(URect& rect, FString& id) const;

    // "Factory ID" and, when there is one, a clone of the set as "State".
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    // The legacy form: the factory ID, a 32-bit byte count, the bytes.
    bool readArchive(FArchive& archive) override;

private:
    FString factoryID;
    FMemoryStream legacy;
    FAttributes* state = nullptr;
};
