#pragma once
#include "archive/FDefaultPool.h"

// A component's private settings pool, loaded from and saved to a settings
// file of its choice through its IPlugDefaults face, its values reached
// through the IDefaultPool2 face like the global pool's. Unlike the global
// pool it is counted through every face: the last release deletes it.
// Main thread.
class FPlugDefaults : public FDefaultPool, public IPlugDefaults
{
    CM_CLASS(FPlugDefaults, FDefaultPool)

public:
    FPlugDefaults() = default;
    FPlugDefaults(const FPlugDefaults& other) : FDefaultPool(other), IPlugDefaults() {}

    // A new empty pool with one reference, as its IPlugDefaults face.
    static IPlugDefaults* create();

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    // TODO: reading and writing the pool as an XML settings file come with
    // the settings issue (and the XML attribute archive); false until then.
    bool load(const char* fileName, const char* rootName) override;
    bool save(const char* fileName, const char* rootName) override;
};
