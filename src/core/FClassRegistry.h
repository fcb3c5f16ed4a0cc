#pragma once
#include "containers/CmTBTree.h"
#include "core/FClass.h"

// The runtime class registry: every registered class's FClass record, found and
// created by class name. Filled during static initialisation (the first
// registration creates the registry) and only read afterwards, from any thread;
// it takes no lock. The application frame deletes it at shut-down, after which
// no object can be created by name.
//
// The first registry constructed installs itself as the global instance();
// further ones (tests) stay private and are filled with addClass. A lookup
// allocates nothing: its key is a record on the stack.
class FClassRegistry
{
public:
    // Element of the registry's tree: ordered and compared by class name
    // (strcmp order); a wrapper without a record is the tree's nil element and
    // sorts before every name.
    struct FClassWrapper
    {
        FClass* record = nullptr;
        bool operator==(const FClassWrapper& other) const;
        bool operator>=(const FClassWrapper& other) const;
    };

    FClassRegistry();
    virtual ~FClassRegistry();

    static void registerClass(FClass* record, const char* name, FClass* parent, FClass::CreateFunction create,
                              int16 instanceSize, int16 classVersion);
    static void registerAlias(FClass* aliasRecord, FClass* existing, const char* aliasName);

    FClass* findClass(const char* name) const;          // null when not registered
    CmObject* createInstance(const char* name) const;   // count 1, or null
    void addClass(FClass* record);                      // an already filled record
    void removeClass(FClass* record);
    int32 getCount() const { return tree.getCount(); }

    static FClassRegistry* instance() { return gInstance; }

private:
    CmTBTree<FClassWrapper> tree;
    static FClassRegistry* gInstance;
};
