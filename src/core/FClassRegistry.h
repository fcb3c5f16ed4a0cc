#pragma once
#include "containers/CmTBTree.h"
#include "core/FClass.h"

// The runtime class registry: every registered class's FClass record, found and
// created by class name. Filled during static initialisation (the first
// registration creates the registry) and only read afterwards, from any thread;
// it takes no lock. The application frame deletes it at shut-down, after which
// no object can be created by name.
class FClassRegistry
{
public:
    // Element of the registry's tree: ordered and compared by class name.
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

    FClass* findClass(const char* name) const;
    CmObject* createInstance(const char* name) const;
    void addClass(FClass* record);
    void removeClass(FClass* record);

    static FClassRegistry* instance() { return gInstance; }

private:
    CmTBTree<FClassWrapper> tree;
    static FClassRegistry* gInstance;
};
