#include "devices/PSoloManager.h"

#include <cstring>

#include "commands/GAction.h"
#include "commands/GCommandManager.h"
#include "core/FHostClasses.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceManager.h"
#include "frame/UTranslatableString.h"

constinit const FUID ISoloModeHandler::iid(0x9CA540D4, 0xF5D54822, 0xA7CD4CEC, 0x32EB4212);

namespace {

constexpr const char* kEditCategory = "Edit";
constexpr const char* kDeactivateAllSolo = "Deactivate All Solo";
constexpr const char* kUnmuteAll = "Unmute All";
constexpr int32 kCommandModifier = 4;
constexpr int32 kOptionModifier = 2;

bool gMuteGroupSources = false;
// Set while a user mute spreads to linked channels and group sources, so
// that only the outermost call updates the indicators.
bool gMutingInProgress = false;

// Channels asking for a solo change while one is being distributed; they get
// the state of the running distribution.
PSoloHandlerList& deferredHandlers()
{
    static PSoloHandlerList deferred;
    return deferred;
}

// The handlers of list whose soloed bit differs from state, appended to work.
void appendDiffering(PSoloHandlerList* list, bool state, PSoloHandlerList& work)
{
    if (list)
        for (int32 i = 0; i < list->getCount(); ++i)
            if (PSoloHandler* handler = list->at(i); handler->isSoloed() != state)
                work.append(handler);
}

bool anySoloed(PSoloHandlerList* list)
{
    if (list)
        for (int32 i = 0; i < list->getCount(); ++i)
            if (list->at(i)->isSoloed())
                return true;
    return false;
}

bool anyMuted(PSoloHandlerList& list)
{
    for (int32 i = 0; i < list.getCount(); ++i)
        if (list.at(i)->isMuted())
            return true;
    return false;
}

FUnknown* provideSoloModeHandler() { return static_cast<ISoloModeHandler*>(PSoloManager::instance()); }

bool startSoloManager()
{
    if (GPreferenceManager* preferences = GPreferenceManager::instance()) {
        static UTranslatableString muteSourcesText("Group Channels: Mute Sources as well");
        auto* preference = new GPrefBoolValue(muteSourcesText.getText(), &gMuteGroupSources);
        preference->setDefaultsKey("VST", "Mute Group Sources");
        const char* path[] = {"VST", nullptr};
        preferences->addValue(preference, path);
    }
    if (GCommandManager* commands = GCommandManager::instance()) {
        commands->registerCommand(kEditCategory, kDeactivateAllSolo, nullptr);
        commands->registerCommand(kEditCategory, kUnmuteAll, nullptr);
        commands->addHandler(PSoloManager::instance());
    }
    return true;
}

bool stopSoloManager()
{
    if (GCommandManager* commands = GCommandManager::instance())
        commands->removeHandler(PSoloManager::instance());
    return true;
}

FInitializer soloManagerInitializer(startSoloManager, "PSoloManager", nullptr);
FTerminator soloManagerTerminator(stopSoloManager, "PSoloManager");

struct SoloModeHandlerRegistration
{
    SoloModeHandlerRegistration()
    {
        addStartupFunction([] { FHostClasses::addClass(ISoloModeHandler::iid, provideSoloModeHandler); });
    }
} soloModeHandlerRegistration;

}  // namespace

CmObject* PSoloManager::clone() const { return new PSoloManager(*this); }

PSoloManager* PSoloManager::instance()
{
    static PSoloManager manager;
    return &manager;
}

bool PSoloManager::getMuteGroupSources() { return gMuteGroupSources; }

void PSoloManager::setMuteGroupSources(bool state) { gMuteGroupSources = state; }

int32 PSoloManager::modeFromModifiers(int32 modifiers)
{
    if (modifiers & kCommandModifier)
        return kExclusiveMode;
    if (modifiers & kOptionModifier)
        return kSoloSafeMode;
    return kNormalMode;
}

PSoloManager::PSoloManager()
{
    anyMute.setController(this, kAnyMuteTag);
    anySolo.setController(this, kAnySoloTag);
}

PSoloManager::PSoloManager(const PSoloManager& other)
    : CmObject(other), ISoloModeHandler(other), flags(other.flags), soloMode(other.soloMode)
{
    channels.addAll(other.channels);
    muteOnly.addAll(other.muteOnly);
    lastSoloGroup.addAll(other.lastSoloGroup);
    anyMute.setController(this, kAnyMuteTag);
    anySolo.setController(this, kAnySoloTag);
}

PSoloManager::~PSoloManager()
{
    anyMute.setController(nullptr, kAnyMuteTag);
    anySolo.setController(nullptr, kAnySoloTag);
}

int32 PSoloManager::queryInterface(const uint8* iid, void** obj)
{
    if (obj && ISoloModeHandler::iid.equals(iid)) {
        *obj = static_cast<ISoloModeHandler*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

// ---------------------------------------------------------------------------
// channels

int32 PSoloManager::addChannel(PSoloHandler* handler)
{
    if (!handler || channels.contains(handler))
        return 1;
    channels.append(handler);
    if (flags & kSuspended)
        return 1;
    if (handler->isSoloed()) {
        handler->setSoloed(false);
        solo(handler, true, kNormalMode);
    } else if (handler->isMuted()) {
        handler->setMuted(false);
        mute(handler, true);
    } else if (isSoloActive()) {
        handler->setMuted(handler->setMute(true));
        updateIndicators();
    }
    return 1;
}

bool PSoloManager::removeChannel(PSoloHandler* handler)
{
    if (!isChannel(handler))
        return false;
    if (!(flags & kSuspended) && handler->isSoloed()) {
        solo(handler, false, kNormalMode);
        // Soloed again when it is added back.
        handler->setSoloed(true);
    }
    lastSoloGroup.remove(handler);
    queue.remove(handler);
    deferredHandlers().remove(handler);
    if (origin == handler)
        origin = nullptr;
    channels.remove(handler);
    if (handler->isMuted())
        updateIndicators();
    return true;
}

PSoloHandler* PSoloManager::getChannel(int32 index) const
{
    return index >= 0 && index < channels.getCount() ? channels.at(index) : nullptr;
}

int32 PSoloManager::addMuteOnlyHandler(PSoloHandler* handler)
{
    if (handler && !muteOnly.contains(handler))
        muteOnly.append(handler);
    return 1;
}

bool PSoloManager::removeMuteOnlyHandler(PSoloHandler* handler) { return handler && muteOnly.remove(handler); }

// ---------------------------------------------------------------------------
// distribution

void PSoloManager::lowerSoloCount()
{
    if (soloCount > 0)
        --soloCount;
}

void PSoloManager::apply(PSoloHandler* handler, bool state, PSoloHandlerList& work)
{
    // A channel the user muted is not soloed by implication.
    if (state && origin && handler != origin && !origin->isLinkedWith(handler) && handler->isUserMuted())
        return;
    handler->setSoloed(handler->setSolo(state));
    if (!lastSoloGroup.contains(handler))
        lastSoloGroup.append(handler);
    if (state)
        ++soloCount;
    else
        lowerSoloCount();
    if (PSoloHandlerList* group = handler->getLinkGroup())
        for (int32 i = 0; i < group->getCount(); ++i)
            if (PSoloHandler* member = group->at(i); member != handler && member->isSoloed() != state)
                work.append(member);
}

void PSoloManager::spread(PSoloHandler* handler, bool state, bool downstream)
{
    auto along = [downstream](PSoloHandler* h) { return downstream ? h->getOutputs() : h->getInputs(); };
    auto against = [downstream](PSoloHandler* h) { return downstream ? h->getInputs() : h->getOutputs(); };
    PSoloHandlerList work;
    // Each handler is walked once, so that a loop of channels the solo
    // skips (muted by the user) cannot keep the walk going.
    PSoloHandlerList walked;
    appendDiffering(along(handler), state, work);
    while (!work.isEmpty()) {
        PSoloHandler* next = work.removeFirst();
        if (next->isSoloed() == state || walked.contains(next))
            continue;
        // Still serving or served by a soloed channel: it stays soloed.
        if (!state && anySoloed(against(next)))
            continue;
        walked.append(next);
        apply(next, state, work);
        appendDiffering(along(next), state, work);
    }
}

void PSoloManager::applyAndSpread(PSoloHandler* handler, bool state, PSoloHandlerList& work)
{
    apply(handler, state, work);
    spread(handler, state, true);
    spread(handler, state, false);
}

void PSoloManager::distribute(PSoloHandler* handler, bool state)
{
    if (handler->isSoloed() == state)
        return;
    PSoloHandlerList& deferred = deferredHandlers();
    if (!queue.isEmpty()) {
        // Asked from inside a channel while a change is distributed.
        if (isChannel(handler))
            deferred.append(handler);
        return;
    }
    queue.append(handler);
    while (!queue.isEmpty()) {
        PSoloHandler* first = queue.at(0);
        if (first->isSoloed() != state)
            applyAndSpread(first, state, queue);
        setBusy(true);
        while (!deferred.isEmpty())
            if (PSoloHandler* waiting = deferred.removeFirst(); waiting->isSoloed() != state)
                applyAndSpread(waiting, state, queue);
        setBusy(false);
        queue.remove(first);
    }
}

void PSoloManager::recomputeMutes()
{
    for (int32 i = 0; i < channels.getCount(); ++i) {
        PSoloHandler* channel = channels.at(i);
        if (channel->isSoloSafe())
            continue;
        if (soloCount != 0) {
            if (channel->isSoloed() == channel->isMuted())
                channel->setMuted(channel->setMute(!channel->isSoloed()));
        } else if (channel->isUserMuted() != channel->isMuted()) {
            channel->setMuted(channel->setMute(channel->isUserMuted()));
        }
    }
    updateIndicators();
}

void PSoloManager::updateIndicators()
{
    anyMute.setValue(anyMuted(channels) || anyMuted(muteOnly) ? 1 : 0);
    anySolo.setValue(soloCount != 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------
// user actions

bool PSoloManager::solo(PSoloHandler* handler, bool on, int32 mode)
{
    if (mode == 0)
        mode = soloMode;
    if (!handler)
        return false;
    if (mode == kSoloSafeMode)
        return toggleSoloSafe(handler, on);
    if (handler->isSoloed() == on)
        return true;
    if (!isChannel(handler))
        return false;
    origin = handler;
    if (on) {
        lastSoloGroup.removeAll();
        lastSoloGroup.append(handler);
        if (soloCount == 0)
            for (int32 i = 0; i < channels.getCount(); ++i)
                channels.at(i)->saveUserMute();
        if (mode == kExclusiveMode) {
            for (int32 i = 0; i < channels.getCount(); ++i)
                if (PSoloHandler* other = channels.at(i); other != handler)
                    distribute(other, false);
            soloCount = 0;
        }
        distribute(handler, true);
        recomputeMutes();
        origin = nullptr;
        return true;
    }
    if (!lastSoloGroup.isEmpty() && lastSoloGroup.at(0) == handler) {
        // It started the latest solo: everything that solo brought goes.
        setBusy(true);
        for (int32 i = 0; i < lastSoloGroup.getCount(); ++i)
            if (PSoloHandler* member = lastSoloGroup.at(i); member->isSoloed()) {
                member->setSoloed(member->setSolo(false));
                lowerSoloCount();
            }
        recomputeMutes();
        setBusy(false);
        lastSoloGroup.removeAll();
        origin = nullptr;
        return true;
    }
    lastSoloGroup.removeAll();
    distribute(handler, false);
    recomputeMutes();
    origin = nullptr;
    return true;
}

bool PSoloManager::toggleSoloSafe(PSoloHandler* handler, bool on)
{
    PSoloHandlerList* group = handler->getLinkGroup();
    if (on) {
        if (handler->isSoloed())
            solo(handler, false, kNormalMode);
        handler->setSoloSafe(true);
        handler->setMuted(handler->setMute(false));
        if (group)
            for (int32 i = 0; i < group->getCount(); ++i)
                if (PSoloHandler* member = group->at(i); member != handler) {
                    member->setSoloSafe(true);
                    member->setMuted(member->setMute(false));
                }
    } else {
        handler->setSoloSafe(false);
        if (group)
            for (int32 i = 0; i < group->getCount(); ++i)
                group->at(i)->setSoloSafe(false);
        // Back under the solo rules: muted like every channel not soloed,
        // every other solo and mute left as it is.
        if (isSoloActive() && isChannel(handler) && !handler->isSoloed() && !handler->isMuted())
            handler->setMuted(handler->setMute(true));
    }
    updateIndicators();
    return true;
}

int32 PSoloManager::mute(PSoloHandler* handler, bool on)
{
    if (!handler || handler->isMuted() == on)
        return 1;
    const bool outermost = !gMutingInProgress;
    gMutingInProgress = true;
    if (!isSoloActive() || handler->isSoloSafe()) {
        handler->setMuted(handler->setMute(on));
        handler->saveUserMute();
        if (PSoloHandlerList* group = handler->getLinkGroup())
            for (int32 i = 0; i < group->getCount(); ++i)
                if (PSoloHandler* member = group->at(i); member != handler && member->isMuted() != on)
                    mute(member, on);
        if (gMuteGroupSources)
            if (PSoloHandlerList* sources = handler->getGroupSources())
                for (int32 i = 0; i < sources->getCount(); ++i)
                    mute(sources->at(i), on);
    } else {
        // Under a solo, unmuting solos the channel and muting un-solos it.
        solo(handler, !on, kNormalMode);
    }
    if (outermost) {
        gMutingInProgress = false;
        updateIndicators();
    }
    return 1;
}

void PSoloManager::deactivateAllSolo()
{
    for (int32 i = 0; i < channels.getCount(); ++i)
        distribute(channels.at(i), false);
    // The count goes to 0 before the mutes are recomputed, so that the
    // user's mutes come back even when the count had drifted.
    soloCount = 0;
    recomputeMutes();
    lastSoloGroup.removeAll();
    updateIndicators();
}

void PSoloManager::unmuteAll()
{
    if (!isSoloActive()) {
        for (int32 i = 0; i < channels.getCount(); ++i)
            mute(channels.at(i), false);
        for (int32 i = 0; i < muteOnly.getCount(); ++i)
            mute(muteOnly.at(i), false);
    }
    updateIndicators();
}

void PSoloManager::resync()
{
    int32 soloed = 0;
    for (int32 i = 0; i < channels.getCount(); ++i)
        if (channels.at(i)->isSoloed())
            ++soloed;
    for (int32 i = 0; i < channels.getCount(); ++i) {
        PSoloHandler* channel = channels.at(i);
        const bool muted = soloed == 0 ? channel->isUserMuted() : !(channel->isSoloed() || channel->isSoloSafe());
        channel->setMuted(channel->setMute(muted));
    }
    for (int32 i = 0; i < muteOnly.getCount(); ++i) {
        PSoloHandler* handler = muteOnly.at(i);
        handler->setMuted(handler->setMute(handler->isUserMuted()));
    }
    soloCount = soloed;
    updateIndicators();
}

void PSoloManager::connectionMade(PSoloHandler* source, PSoloHandler* destination)
{
    if (!source || !destination || !isSoloActive() || !source->isSoloed() || destination->isSoloed())
        return;
    distribute(destination, true);
    recomputeMutes();
}

// ---------------------------------------------------------------------------
// values and commands

void PSoloManager::update(CmObject* changedObject, int32 message)
{
    if (message == 1 && changedObject == &anyMute)
        unmuteAll();
    else if (message == 1 && changedObject == &anySolo)
        deactivateAllSolo();
    else
        CmObject::update(changedObject, message);
}

int32 PSoloManager::notify(FMessage* message)
{
    if (!message)
        return 0;
    const bool interpret = message->is("Interpret");
    if (!interpret && !message->is("CanInterpret"))
        return 0;
    CmObject* object = message->getObjectAttr("Action");
    if (!object)
        return -1;
    if (!object->isKindOf("GAction"))
        return 0;
    auto* action = static_cast<GAction*>(object);
    if (std::strcmp(action->getCategory(), kEditCategory) != 0)
        return 0;
    const bool deactivate = std::strcmp(action->getName(), kDeactivateAllSolo) == 0;
    if (!deactivate && std::strcmp(action->getName(), kUnmuteAll) != 0)
        return 0;
    if (interpret) {
        if (deactivate)
            deactivateAllSolo();
        else
            unmuteAll();
    }
    return 1;
}
