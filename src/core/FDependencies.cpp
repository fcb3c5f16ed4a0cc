#include "core/FDependencies.h"

#include <algorithm>

CM_REGISTER_CLASS(FDependencies, CmObject, 0);

constinit std::atomic<FDependencies*> FDependencies::gInstance{nullptr};

FDependencies::FDependencies()
{
    FDependencies* none = nullptr;
    gInstance.compare_exchange_strong(none, this, std::memory_order_acq_rel);
}

FDependencies::FDependencies(const FDependencies& other) : CmObject(other)
{
    std::lock_guard guard(other.lock);
    entries = other.entries;
    deferred = other.deferred;
    // The update records belong to calls running on the original; a copy has
    // no notification in progress.
}

FDependencies::~FDependencies()
{
    FDependencies* self = this;
    gInstance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

CmObject* FDependencies::clone() const
{
    return new FDependencies(*this);
}

bool FDependencies::hasDependentsLocked(const CmObject* object) const
{
    return std::any_of(entries.begin(), entries.end(), [&](const Dependency& d) { return d.object == object; });
}

bool FDependencies::isNotifyingLocked(const CmObject* object) const
{
    return std::any_of(updateStack.begin(), updateStack.end(),
                       [&](const FUpdateData* u) { return u->object == object; });
}

void FDependencies::cancelLocked(const CmObject* object)
{
    std::erase_if(deferred, [&](const DeferedChange& c) { return c.object == object; });
}

bool FDependencies::addDependent(CmObject* object, CmObject* dependent)
{
    if (!object || !dependent)
        return false;
    std::lock_guard guard(lock);
    entries.push_back({object, dependent});
    return true;
}

bool FDependencies::removeDependent(CmObject* object, CmObject* dependent)
{
    if (!object && !dependent)
        return false;
    std::lock_guard guard(lock);

    // A notification already running must not call a dependent removed now:
    // it may be gone by the time its turn comes.
    if (dependent) {
        for (FUpdateData* u : updateStack)
            if (!object || u->object == object)
                std::replace(u->dependents.begin(), u->dependents.end(), dependent, static_cast<CmObject*>(nullptr));
    }

    if (object && dependent) {
        std::erase_if(entries, [&](const Dependency& d) { return d.object == object && d.dependent == dependent; });
        if (!hasDependentsLocked(object))
            cancelLocked(object);
    } else if (object) {
        std::erase_if(entries, [&](const Dependency& d) { return d.object == object; });
        cancelLocked(object);
    } else {
        std::erase_if(entries, [&](const Dependency& d) { return d.dependent == dependent; });
    }
    return true;
}

bool FDependencies::changed(CmObject* object, int32 message)
{
    if (!object)
        return false;

    FUpdateData record{object, {}};
    {
        std::lock_guard guard(lock);
        for (const Dependency& d : entries) {
            if (d.object != object)
                continue;
            record.dependents.push_back(d.dependent);
            if (static_cast<int32>(record.dependents.size()) == kMaxDependents)
                break;
        }
        if (record.dependents.empty())
            return false;
        updateStack.push_back(&record);
    }

    for (size_t i = 0; i < record.dependents.size(); ++i) {
        CmObject* dependent;
        {
            // Read under the lock: removeDependent on another thread may be
            // clearing this entry right now.
            std::lock_guard guard(lock);
            dependent = record.dependents[i];
        }
        if (dependent)
            dependent->update(object, message);
    }

    {
        // Remove this call's own record, not the top one: a call on another
        // thread may have pushed after us.
        std::lock_guard guard(lock);
        std::erase(updateStack, &record);
    }
    // TODO: tell the component dependency registry's dependents too, once it exists.
    return true;
}

void FDependencies::deferChanged(CmObject* object, int32 message)
{
    if (!object)
        return;
    {
        std::lock_guard guard(lock);
        if (hasDependentsLocked(object)) {
            const bool queued = std::any_of(deferred.begin(), deferred.end(), [&](const DeferedChange& c) {
                return c.object == object && c.message == message;
            });
            if (!queued)
                deferred.push_back({object, message});
            return;
        }
    }
    // Nobody listens: nothing to defer, the object hears of its change at once.
    object->onChanged(message);
}

void FDependencies::deferChanged(int32)
{
}

void FDependencies::cancelDeferredChanges(CmObject* object)
{
    if (!object)
        return;
    std::lock_guard guard(lock);
    cancelLocked(object);
}

bool FDependencies::takeNextLocked(CmObject* object, DeferedChange& change)
{
    auto it = object ? std::find_if(deferred.begin(), deferred.end(),
                                    [&](const DeferedChange& c) { return c.object == object; })
                     : deferred.begin();
    if (it == deferred.end())
        return false;
    change = *it;
    deferred.erase(it);
    return true;
}

void FDependencies::deliverDeferredChanges(CmObject* object)
{
    std::vector<DeferedChange> retry;
    for (;;) {
        DeferedChange change{};
        bool busy;
        {
            std::lock_guard guard(lock);
            if (!takeNextLocked(object, change))
                break;
            busy = isNotifyingLocked(change.object);
        }
        // An object whose dependents are being called right now (further up
        // this call chain or on another thread) would notify them re-entrantly:
        // its change waits for the next pass.
        if (busy)
            retry.push_back(change);
        else if (changed(change.object, change.message))
            change.object->onChanged(change.message);
    }
    // TODO: deliver the component dependency registry's queue here, once it exists.
    if (!retry.empty()) {
        std::lock_guard guard(lock);
        deferred.insert(deferred.end(), retry.begin(), retry.end());
    }
}
