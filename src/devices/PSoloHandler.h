#pragma once
#include "containers/CmTLinkedList.h"
#include "core/FTypes.h"

class PSoloHandler;
using PSoloHandlerList = CmTLinkedList<PSoloHandler*>;

// One mixer channel's part in solo and mute: the flags the solo manager keeps
// and the channel's relations. A channel derives from it and implements
// setMute (and setSolo when it has a solo state of its own). Relations are
// symmetric: Y is among X's outputs exactly when X is among Y's inputs, and
// the members of one link group share one list. The destructor leaves every
// relation; the channel removes the handler from the solo manager before.
// Main thread.
class PSoloHandler
{
public:
    static constexpr uint32 kSoloed = 0x01;
    static constexpr uint32 kMuted = 0x02;
    static constexpr uint32 kUserMuted = 0x04;
    static constexpr uint32 kSoloSafe = 0x08;
    static constexpr uint32 kSecondMute = 0x10;

    PSoloHandler() = default;
    PSoloHandler(const PSoloHandler&) = delete;
    PSoloHandler& operator=(const PSoloHandler&) = delete;
    virtual ~PSoloHandler();

    // The channel mutes or unmutes itself; answers its muted state after.
    virtual bool setMute(bool mute) = 0;
    // The channel's solo state after the request.
    virtual bool setSolo(bool solo);

    bool isSoloed() const { return (flags & kSoloed) != 0; }
    void setSoloed(bool state) { setFlag(kSoloed, state); }
    bool isMuted() const { return (flags & kMuted) != 0; }
    void setMuted(bool state) { setFlag(kMuted, state); }
    bool isUserMuted() const { return (flags & kUserMuted) != 0; }
    void setUserMuted(bool state) { setFlag(kUserMuted, state); }
    void saveUserMute() { setUserMuted(isMuted()); }
    bool isSoloSafe() const { return (flags & kSoloSafe) != 0; }
    void setSoloSafe(bool state) { setFlag(kSoloSafe, state); }
    bool hasSecondMute() const { return (flags & kSecondMute) != 0; }
    void setSecondMute(bool state) { setFlag(kSecondMute, state); }
    void saveSecondMute() { setSecondMute(isMuted()); }

    // other is fed by this one (and this one joins other's inputs); nothing
    // for this handler itself or an output already there.
    void addOutput(PSoloHandler* other);
    void addGroupSource(PSoloHandler* other);
    void removeGroupSource(PSoloHandler* other);
    // other joins this handler's link group (leaving its own first).
    void linkWith(PSoloHandler* other);
    // other leaves this handler's link group; a group of one is dissolved.
    void unlink(PSoloHandler* other);
    bool isLinkedWith(PSoloHandler* other) const;
    bool hasSoloedOutput() const;

    // The lists, or null when empty.
    PSoloHandlerList* getOutputs() const { return outputs; }
    PSoloHandlerList* getInputs() const { return inputs; }
    PSoloHandlerList* getLinkGroup() const { return linkGroup; }
    PSoloHandlerList* getGroupSources() const { return groupSources; }

private:
    void setFlag(uint32 bit, bool state) { flags = state ? (flags | bit) : (flags & ~bit); }
    // Drops other from the list, deleting the list when it empties.
    static void dropFrom(PSoloHandlerList*& list, PSoloHandler* other);
    // Leaves the link group, deleting or dissolving it as it empties.
    void leaveLinkGroup();

    PSoloHandlerList* outputs = nullptr;
    PSoloHandlerList* linkGroup = nullptr;
    PSoloHandlerList* inputs = nullptr;
    PSoloHandlerList* groupSources = nullptr;
    uint32 flags = 0;
};
