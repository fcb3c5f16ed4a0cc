#include "core/FInitializer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "containers/CmLinkedList.h"

CM_REGISTER_CLASS(FInitializer, CmObject, 0);
CM_REGISTER_CLASS(FTerminator, CmObject, 0);

namespace {

// Made by the first registration of their kind, during static
// initialisation, and deleted by their run function. Plain pointers with
// constant initialisation: a registration in a unit initialised before this
// one must find them already null.
constinit CmLinkedList* gPreInitializers = nullptr;
constinit CmLinkedList* gInitializers = nullptr;
constinit CmLinkedList* gPostInitializers = nullptr;
constinit CmLinkedList* gTerminators = nullptr;
constinit bool gInitializersRan = false;

void enlist(CmLinkedList*& list, CmObject* entry, bool sorted)
{
    if (!list)
        list = new CmLinkedList;  // mode 0: the entries are static objects
    if (sorted)
        list->addSorted(entry);
    else
        list->append(entry);
}

void forget(CmLinkedList* list, CmObject* entry)
{
    if (list)
        list->remove(entry);
}

void discard(CmLinkedList*& list)
{
    delete list;
    list = nullptr;
}

bool call(FInitFunction function)
{
    return function ? function() : true;
}

template <typename Entry>
bool runInOrder(CmLinkedList*& list)
{
    if (!list)
        return true;
    bool result = true;
    CmLinkedListIterator walk(list);
    while (result && !walk.isDone())
        result = call(static_cast<Entry*>(walk.next())->getFunction());
    discard(list);
    return result;
}

bool named(const FInitializer* entry, const char* name)
{
    return entry->getName() && name && std::strcmp(entry->getName(), name) == 0;
}

bool containsNamed(const CmLinkedList& list, const char* name)
{
    CmLinkedListIterator walk(&list);
    while (!walk.isDone())
        if (named(static_cast<FInitializer*>(walk.next()), name))
            return true;
    return false;
}

// Names, on one line, the initializers whose predecessor never came (it is
// not registered, or the predecessors form a cycle), so that a start-up order
// that went wrong can be mended from the log. They run anyway, in list order.
void reportForced(const CmLinkedList& waiting)
{
    std::string names;
    CmLinkedListIterator walk(&waiting);
    while (!walk.isDone()) {
        const auto* entry = static_cast<FInitializer*>(walk.next());
        names += names.empty() ? "\"" : ", \"";
        names += entry->getName() ? entry->getName() : "";
        names += "\" (after \"";
        names += entry->getPredecessor();
        names += "\")";
    }
    std::fprintf(stderr, "FInitializer: predecessor never ran for %s; running them regardless\n", names.c_str());
}

}  // namespace

// ---------------------------------------------------------------------------

FPreInitializer::FPreInitializer(FInitFunction newFunction, const char* newName, int32 newOrder)
    : function(newFunction), name(newName), order(newOrder)
{
    enlist(gPreInitializers, this, true);
}

FPreInitializer::~FPreInitializer()
{
    forget(gPreInitializers, this);
}

CmObject* FPreInitializer::clone() const
{
    return new FPreInitializer(*this);
}

int32 FPreInitializer::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("FPreInitializer"))
        return CmObject::compare(other);
    const int32 otherOrder = static_cast<const FPreInitializer*>(other)->order;
    return order == otherOrder ? 0 : (order > otherOrder ? 1 : -1);
}

FInitializer::FInitializer() = default;

FInitializer::FInitializer(FInitFunction newFunction, const char* newName, const char* newPredecessor)
    : name(newName), predecessor(newPredecessor), function(newFunction)
{
    enlist(gInitializers, this, false);
}

FInitializer::~FInitializer()
{
    forget(gInitializers, this);
}

CmObject* FInitializer::clone() const
{
    return new FInitializer(*this);
}

FPostInitializer::FPostInitializer(FInitFunction newFunction, void* newUserData)
    : function(newFunction), userData(newUserData)
{
    enlist(gPostInitializers, this, false);
}

FPostInitializer::~FPostInitializer()
{
    forget(gPostInitializers, this);
}

CmObject* FPostInitializer::clone() const
{
    return new FPostInitializer(*this);
}

FTerminator::FTerminator() = default;

FTerminator::FTerminator(FInitFunction newFunction, const char* newName) : name(newName), function(newFunction)
{
    enlist(gTerminators, this, false);
}

FTerminator::~FTerminator()
{
    forget(gTerminators, this);
}

CmObject* FTerminator::clone() const
{
    return new FTerminator(*this);
}

// ---------------------------------------------------------------------------

bool runPreInitializers()
{
    return runInOrder<FPreInitializer>(gPreInitializers);
}

bool runPostInitializers()
{
    return runInOrder<FPostInitializer>(gPostInitializers);
}

bool runInitializers()
{
    gInitializersRan = true;
    if (!gInitializers)
        return true;

    // Passes over the entries still waiting, in registration order: an entry
    // runs once its predecessor ran, in this pass or an earlier one. A pass
    // that runs nothing leaves only entries whose predecessor never comes; the
    // next pass runs them all, so the loop always ends.
    CmLinkedList ran;
    bool result = true;
    bool force = false;
    for (;;) {
        CmLinkedList postponed;
        bool failed = false;
        CmLinkedListIterator walk(gInitializers);
        while (!failed && !walk.isDone()) {
            auto* entry = static_cast<FInitializer*>(walk.next());
            if (force || !entry->getPredecessor() || containsNamed(ran, entry->getPredecessor())) {
                if (call(entry->getFunction()))
                    ran.append(entry);
                else
                    failed = true;
            } else {
                postponed.append(entry);
            }
        }
        if (failed) {
            result = false;
            break;
        }
        if (postponed.isEmpty())
            break;
        if (postponed.getCount() == gInitializers->getCount()) {
            reportForced(postponed);
            force = true;
        }
        gInitializers->removeAll();
        gInitializers->appendAll(postponed);
    }
    discard(gInitializers);
    return result;
}

bool runTerminators()
{
    if (!gTerminators)
        return true;
    bool result = false;
    if (gInitializersRan) {
        result = true;
        CmLinkedListIterator walk(gTerminators);
        while (!walk.isDone())
            result = call(static_cast<FTerminator*>(walk.next())->getFunction());
    }
    discard(gTerminators);
    return result;
}

void discardInitializerLists()
{
    discard(gPreInitializers);
    discard(gInitializers);
    discard(gPostInitializers);
    discard(gTerminators);
}
