#pragma once
#include "core/CmObject.h"
#include "devices/ISoloModeHandler.h"
#include "devices/PSoloHandler.h"
#include "gui/values/UValue.h"

class FMessage;

// Keeps the solo and mute states of mixer channels consistent. Soloing a
// channel mutes every channel that is not soloed; the channels feeding a
// soloed channel and those it feeds stay audible; linked channels solo and
// mute together; a solo-safe channel is never muted by a solo; the last
// un-solo restores the mutes the user had set. Channels take part through
// PSoloHandler records. Mute-only handlers follow "Unmute All", the any-mute
// indicator and re-synchronisation but never solo. One global manager
// answers the Edit commands "Deactivate All Solo" and "Unmute All" and
// offers two indicator values: any mute (tag 100) and any solo (tag 101),
// whose edits run those commands. Not reference counted. Main thread only.
class PSoloManager : public CmObject, public ISoloModeHandler
{
    CM_CLASS(PSoloManager, CmObject)

public:
    static constexpr uint32 kSuspended = 0x1;
    static constexpr uint32 kBusy = 0x2;

    static constexpr int32 kNormalMode = 1;
    static constexpr int32 kExclusiveMode = 2;
    static constexpr int32 kSoloSafeMode = 3;

    static constexpr int32 kAnyMuteTag = 100;
    static constexpr int32 kAnySoloTag = 101;

    // The global manager, built on first use.
    static PSoloManager* instance();
    // The preference "Mute Group Sources": muting a group channel mutes its
    // group sources as well.
    static bool getMuteGroupSources();
    static void setMuteGroupSources(bool state);
    // 2 with the command modifier (4), else 3 with option (2), else 1.
    static int32 modeFromModifiers(int32 modifiers);

    PSoloManager();
    PSoloManager(const PSoloManager& other);
    ~PSoloManager() override;

    // FUnknown: the manager lives as long as the program.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }

    // ISoloModeHandler
    void setSoloMode(int32 mode) override { soloMode = mode; }
    int32 getSoloMode() override { return soloMode; }

    int32 addChannel(PSoloHandler* handler);
    bool removeChannel(PSoloHandler* handler);
    bool isChannel(PSoloHandler* handler) const { return handler && channels.contains(handler); }
    int32 countChannels() const { return channels.getCount(); }
    PSoloHandler* getChannel(int32 index) const;

    int32 addMuteOnlyHandler(PSoloHandler* handler);
    bool removeMuteOnlyHandler(PSoloHandler* handler);

    // The user's solo button; mode 0 means the manager's mode. False for a
    // handler that is not a channel.
    bool solo(PSoloHandler* handler, bool on, int32 mode = 0);
    // The user's mute button.
    int32 mute(PSoloHandler* handler, bool on);
    void deactivateAllSolo();
    void unmuteAll();
    // Re-derives the solo count and every mute from the handlers' flags.
    void resync();
    // A new feed from source to destination: under an active solo a soloed
    // source solos its destination.
    void connectionMade(PSoloHandler* source, PSoloHandler* destination);

    bool isSoloActive() const { return soloCount != 0; }
    bool isMuteActive() const { return anyMute.getValue() != 0; }
    int32 getSoloCount() const { return soloCount; }
    uint32 getFlags() const { return flags; }
    void setSuspended(bool state) { flags = state ? (flags | kSuspended) : (flags & ~kSuspended); }

    UValue* getAnyMuteValue() { return &anyMute; }
    UValue* getAnySoloValue() { return &anySolo; }

    // Edits of the indicator values.
    void update(CmObject* changedObject, int32 message) override;
    // "Interpret" and "CanInterpret" of the two Edit commands.
    int32 notify(FMessage* message) override;

private:
    // Solo state s onto h; h's link group joins the work list.
    void apply(PSoloHandler* handler, bool state, PSoloHandlerList& work);
    // Along outputs (downstream) or inputs (upstream).
    void spread(PSoloHandler* handler, bool state, bool downstream);
    void applyAndSpread(PSoloHandler* handler, bool state, PSoloHandlerList& work);
    void distribute(PSoloHandler* handler, bool state);
    void recomputeMutes();
    void updateIndicators();
    bool toggleSoloSafe(PSoloHandler* handler, bool on);
    void lowerSoloCount();
    void setBusy(bool state) { flags = state ? (flags | kBusy) : (flags & ~kBusy); }

    uint32 flags = 0;
    int32 soloMode = kNormalMode;
    PSoloHandlerList channels;
    PSoloHandlerList muteOnly;
    PSoloHandlerList queue;
    PSoloHandler* origin = nullptr;
    PSoloHandlerList lastSoloGroup;
    int32 soloCount = 0;
    UValue anyMute;
    UValue anySolo;
};
