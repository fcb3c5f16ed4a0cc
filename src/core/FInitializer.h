#pragma once
#include "core/CmObject.h"

// A function that a unit runs once the program is up or once it ends;
// true means success.
using FInitFunction = bool (*)();

// The start-up and shut-down lists. A unit registers a function by defining a
// static object of one of the four classes below; its constructor appends it
// to its kind's list (names are kept by pointer: pass literals). The
// application frame runs the lists, each at most once: runPreInitializers
// (ascending order value), runInitializers (each after its named
// predecessor), runPostInitializers, and at the end runTerminators, which
// calls nothing unless runInitializers ran. An object destroyed before its
// list ran leaves the list. Main thread only; no locks.

// Runs first, in ascending order value; equal values in registration order.
class FPreInitializer : public CmObject
{
    CM_CLASS(FPreInitializer, CmObject)

public:
    FPreInitializer(FInitFunction function, const char* name, int32 order);
    FPreInitializer(const FPreInitializer& other) = default;  // not enlisted
    ~FPreInitializer() override;

    // By order value against another pre-initializer, by address otherwise.
    int32 compare(const CmObject* other) const override;

    FInitFunction getFunction() const { return function; }
    const char* getName() const { return name; }
    int32 getOrder() const { return order; }

private:
    FInitFunction function;
    const char* name;
    int32 order;
};

// Runs after the pre-initializers, once the initializer named as its
// predecessor ran (null: no predecessor). Those whose predecessor is missing
// or part of a cycle run last, in registration order, and are named once on
// stderr.
class FInitializer : public CmObject
{
    CM_REGISTERED_CLASS(FInitializer, CmObject)

public:
    // For the class registry: an empty record that joins no list.
    FInitializer();
    FInitializer(FInitFunction function, const char* name, const char* predecessor);
    FInitializer(const FInitializer& other) = default;  // not enlisted
    ~FInitializer() override;

    const char* getName() const { return name; }
    const char* getPredecessor() const { return predecessor; }
    FInitFunction getFunction() const { return function; }

private:
    const char* name = nullptr;
    const char* predecessor = nullptr;
    FInitFunction function = nullptr;
};

// Runs at the beginning of the application's start-up step. The second
// pointer is kept for its owner; the list does not use it.
class FPostInitializer : public CmObject
{
    CM_CLASS(FPostInitializer, CmObject)

public:
    FPostInitializer(FInitFunction function, void* userData);
    FPostInitializer(const FPostInitializer& other) = default;  // not enlisted
    ~FPostInitializer() override;

    FInitFunction getFunction() const { return function; }
    void* getUserData() const { return userData; }

private:
    FInitFunction function;
    void* userData;
};

// Runs at shut-down, in registration order, only when the initializers ran:
// it usually undoes what an initializer did.
class FTerminator : public CmObject
{
    CM_REGISTERED_CLASS(FTerminator, CmObject)

public:
    // For the class registry: an empty record that joins no list.
    FTerminator();
    FTerminator(FInitFunction function, const char* name);
    FTerminator(const FTerminator& other) = default;  // not enlisted
    ~FTerminator() override;

    const char* getName() const { return name; }
    FInitFunction getFunction() const { return function; }

private:
    const char* name = nullptr;
    FInitFunction function = nullptr;
};

// Each runs its list in order, stops at the first function that answers
// false and returns that result (true for an empty or already-run list),
// then discards the list.
bool runPreInitializers();
bool runPostInitializers();
// Passes over the initializers until every one ran; a pass that runs none
// runs the rest regardless of their predecessors.
bool runInitializers();
// Calls every terminator whatever the results and returns the last result;
// without a preceding runInitializers calls none and returns false.
bool runTerminators();
// Deletes the four lists without running them: start-up failed, or the
// application ends without having run them.
void discardInitializerLists();
