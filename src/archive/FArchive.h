#pragma once
#include <functional>
#include <utility>

#include "core/FTypes.h"

class CmObject;
class FClass;
class FStream;

// Base of the binary object archives: one pass over one stream (not owned,
// never released) in one direction. Objects' readArchive/writeArchive use its
// stream's typed streamer for their fields and readObject/writeObject for
// sub-objects, and succeed exactly when getError() is 0 afterwards. The error
// state sticks once set: 0 fine, kObjectRefused (-97), kBadStream (-98),
// kStreamFailed (-99, noticed lazily by getError) or kWrongClass (-100).
// A class filter, when set, names the classes a stream may create objects of
// while reading; without one every registered class is allowed. Readers
// consult isClassAllowed before they create anything by class name.
// Nothing throws. An archive belongs to the thread that reads or writes it.
class FArchive
{
public:
    // Answers whether a stream may create objects of this class.
    using ClassFilter = std::function<bool(const char* className)>;

    static constexpr int32 kNoError = 0;
    // An object was created but its readArchive refused the data.
    static constexpr int32 kObjectRefused = -97;
    // The stream gave out, a reference names nothing read before, or an
    // object could not be created.
    static constexpr int32 kBadStream = -98;
    static constexpr int32 kStreamFailed = -99;
    // An unknown class, or an object of another class than the one asked for.
    static constexpr int32 kWrongClass = -100;

    FArchive(FStream* stream, bool writing);
    FArchive(const FArchive&) = delete;
    FArchive& operator=(const FArchive&) = delete;
    virtual ~FArchive();

    // Reads one object of the named class (or one derived from it),
    // remembering it for later references; null with the error set otherwise.
    virtual CmObject* readObject(const char* className);
    virtual bool writeObject(CmObject* object);
    // A null object is written as the null reference. With remember, a second
    // write of the same object becomes a back-reference.
    virtual bool writeObject(CmObject* object, bool remember) = 0;
    // The object comes with one reference that passes to the caller.
    virtual CmObject* readObject(const char* className, bool remember) = 0;
    // The class version stored with the class of the object being read; 0
    // outside a read. Objects test it to read older layouts.
    virtual int32 getVersion();
    // Hooks for archives that keep a table of objects: the base has none.
    virtual int32 findWrittenObject(CmObject* object);
    virtual bool addObjectReference(CmObject* object);
    virtual bool writeClass(FClass* classMeta) = 0;
    virtual FClass* readClass() = 0;

    // The error state; a failed stream turns a clean state into kStreamFailed.
    int32 getError();
    // Records an error unless one is recorded already: the first cause is
    // the one worth reporting. 0 is ignored.
    void setError(int32 code);
    // For a reader that skips a damaged entry and goes on (a message drops an
    // attribute that did not read): the archive is clean again.
    void clearError() { error = kNoError; }

    FStream* getStream() const { return stream; }
    bool isWriting() const { return writing; }
    bool isReading() const { return !writing; }

    // An empty filter allows every registered class.
    void setClassFilter(ClassFilter filter) { classFilter = std::move(filter); }
    const ClassFilter& getClassFilter() const { return classFilter; }
    // False for a null name and for a name the filter refuses.
    bool isClassAllowed(const char* className) const;

protected:
    FStream* stream;
    const bool writing;
    int32 error = kNoError;
    int32 version = 0;
    ClassFilter classFilter;
};

using FArchiveCallback = void (*)();

// A process-wide list of functions, called in the order they were added.
// Filled before start-up; one thread.
void addArchiveCallback(FArchiveCallback callback);
void runArchiveCallbacks();
