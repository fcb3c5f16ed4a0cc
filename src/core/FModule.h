#pragma once
#include "core/CmObject.h"
#include "core/FPlugClassInfo.h"
#include "core/FString.h"

class FPath;
class IPlugFactory;

namespace tw::platform {
class Bundle;
}

// A loadable module: a bundle (`Name.bundle/Contents/x86_64-linux/Name.so`)
// that exports "bundleEntry", "bundleExit" and, for an FModule,
// "GetPluginFactory". load() maps the code and calls "bundleEntry" with the
// loader's bundle handle; unload() calls "bundleExit" and unmaps it. Every
// object made from the module's code counts as a user (addUser/removeUser):
// while users live the module object stays alive (each user holds a
// reference to it) and its code stays mapped, unload() included, so no
// object is left without its code, at exit neither. A clone is a fresh,
// unloaded module for the same path. Main thread only.
class FModuleBase : public CmObject
{
    CM_REGISTERED_CLASS(FModuleBase, CmObject)

public:
    // Keeps a clone of the path (null: no path).
    explicit FModuleBase(const FPath* path = nullptr);
    // The same path, nothing else: a clone never shares the loaded code.
    FModuleBase(const FModuleBase& other);
    FModuleBase& operator=(const FModuleBase&) = delete;
    ~FModuleBase() override;

    // Equal to another module with an equal path.
    bool isEqual(const CmObject* other) const override;

    // One more object lives that was made by the module's code; the new
    // count. The user is not kept.
    virtual int32 addUser(CmObject* user);
    // One such object has gone; the new count, or 0 when none is left. The
    // count never drops below 0. Neither call loads or unloads anything.
    virtual int32 removeUser(CmObject* user);
    // The path's name without extension; empty without a path.
    virtual void getName(FString& name) const;
    // Maps the code and calls "bundleEntry", then onLoad; a module already
    // loaded only runs onLoad. On any failure it is unloaded and false.
    virtual bool load();
    // onUnload, "bundleExit", then unmaps the code. Nothing while not loaded,
    // and nothing while users live: their code must stay mapped.
    virtual void unload();
    // Hooks around load and unload: the base accepts and does nothing.
    virtual bool onLoad();
    virtual void onUnload();

    // An exported function of the loaded code; null when not loaded or absent.
    void* getFunctionPointer(const char* name) const;

    FPath* getPath() const { return path; }
    bool isLoaded() const { return bundle != nullptr; }
    int32 getUseCount() const { return useCount; }
    // Resource maps do not exist on this platform: always 0.
    int16 getResourceMap() const { return resourceMap; }

protected:
    // Gives back the loader's hold without calling anything in the module.
    void dropBundle(bool unmapCode);

    FPath* path = nullptr;                     // owned clone
    tw::platform::Bundle* bundle = nullptr;    // null while not loaded
    int32 useCount = 0;
    int16 resourceMap = 0;
};

// The module kind of the component registry: it also fetches the module's
// factory ("GetPluginFactory") on load and keeps its factory record, which
// the registry fills from the factory or from its settings cache. The
// record's texts come from outside: read them with getVendor, getUrl and
// getEmail (or readRecordText), which never read past a field, since a
// module may fill a field to its last byte. Main thread only.
class FModule : public FModuleBase
{
    CM_REGISTERED_CLASS(FModule, FModuleBase)

public:
    explicit FModule(const FPath* path = nullptr);
    // Path and factory record; the clone is unloaded and has no factory.
    FModule(const FModule& other);
    FModule& operator=(const FModule&) = delete;
    ~FModule() override;

    // The factory (no reference added); with loadIfNeeded a module without
    // one is loaded first. Null when there is none.
    IPlugFactory* getFactory(bool loadIfNeeded);

    void setFactoryInfo(const FPlugFactoryInfo& info);
    const FPlugFactoryInfo& getFactoryInfo() const { return factoryInfo; }
    // The record's texts, each cut at the end of its field.
    void getVendor(FString& text) const;
    void getUrl(FString& text) const;
    void getEmail(FString& text) const;
    int32 getFlags() const { return factoryInfo.flags; }

    // The text of a fixed record field: up to its first NUL, at most size
    // characters.
    static void readRecordText(FTypes::String& text, const char* field, int32 size);
    template <std::size_t N>
    static void readRecordText(FTypes::String& text, const char (&field)[N])
    {
        readRecordText(text, field, static_cast<int32>(N));
    }

    // Fetches the factory; false without "GetPluginFactory" or a factory.
    bool onLoad() override;
    // Releases the factory.
    void onUnload() override;

protected:
    FPlugFactoryInfo factoryInfo{};
    IPlugFactory* factory = nullptr;  // one reference owned
};
