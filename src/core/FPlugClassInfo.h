#pragma once
#include <cstddef>

#include "core/FTypes.h"

// The fixed records that module factories fill in for the host: the factory's
// own description and a short and a long description of each class. Their
// layouts are shared with modules built separately, so every offset is fixed
// (checked below); integers are in the processor's byte order, texts are
// NUL-terminated inside their arrays. The host always hands a factory a
// zeroed record, so fields a factory leaves alone read as empty or 0.

// Flags bit 0 of FPlugFactoryInfo: the module's classes are not to be cached.
constexpr int32 kPlugFactoryNoCache = 1;

struct FPlugFactoryInfo
{
    char vendor[64];
    char url[256];
    char email[128];
    int32 flags;
};

// Cardinality of a class of which any number of instances may exist.
constexpr int32 kPlugManyInstances = 0x7FFFFFFF;

struct FPlugClassInfo
{
    uint8 cid[16];  // the class identifier in FUID byte order
    int32 cardinality;
    char category[32];
    char name[64];
};

// The long record: the short record's fields, then five more.
struct FPlugClassInfo2
{
    uint8 cid[16];
    int32 cardinality;
    char category[32];
    char name[64];
    uint32 classFlags;
    char subCategories[128];
    char vendor[64];
    char version[64];
    char sdkVersion[64];
};

static_assert(sizeof(FPlugFactoryInfo) == 452 && offsetof(FPlugFactoryInfo, url) == 64 &&
              offsetof(FPlugFactoryInfo, email) == 320 && offsetof(FPlugFactoryInfo, flags) == 448);
static_assert(sizeof(FPlugClassInfo) == 116 && offsetof(FPlugClassInfo, cardinality) == 16 &&
              offsetof(FPlugClassInfo, category) == 20 && offsetof(FPlugClassInfo, name) == 52);
static_assert(sizeof(FPlugClassInfo2) == 440 && offsetof(FPlugClassInfo2, classFlags) == 116 &&
              offsetof(FPlugClassInfo2, subCategories) == 120 && offsetof(FPlugClassInfo2, vendor) == 248 &&
              offsetof(FPlugClassInfo2, version) == 312 && offsetof(FPlugClassInfo2, sdkVersion) == 376);
