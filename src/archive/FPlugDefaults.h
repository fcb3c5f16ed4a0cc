#pragma once
#include "archive/FDefaultPool.h"

// A component's private settings pool, loaded from and saved to a settings
// file of its choice through its IPlugDefaults face, its values reached
// through the IDefaultPool2 face like the global pool's. Saving needs no
// loading first: a component may start a new file. Unlike the global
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

    // The pool from or into "<fileName>.xml" in the settings folder, as the
    // global pool's document (a failed save leaves the previous file). The
    // name must be a plain file name: not empty, no '/', no leading '.'
    // (which also rules out ".."); otherwise false and nothing touched.
    bool load(const char* fileName, const char* rootName) override;
    bool save(const char* fileName, const char* rootName) override;

    static bool isPlainFileName(const char* fileName);
};
