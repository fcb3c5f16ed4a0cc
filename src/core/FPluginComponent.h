#pragma once
#include "core/FComponentDescription.h"

class FModule;
class FNPath;
struct FPlugClassInfo2;

// The description of one class of a loadable module, made from the class
// record of the module's factory or from the record cached in the settings.
// Creating an instance loads the module when needed, makes the instance
// through the module's factory and hands it out wrapped in a
// CmDelegatingUnknown whose owner is the module (registered plug-in wrappers
// may put their own object around it). Vendor, web address and e-mail come
// from the class record, else from the module's factory record. The module
// is not counted: the registry keeps its modules for the whole run.
// Main thread.
class FPluginComponent : public FComponentDescription
{
    CM_CLASS(FPluginComponent, FComponentDescription)

public:
    // Fills the fields from the record; cardinality 1 stays 1, anything else
    // means any number.
    FPluginComponent(FModule* module, const FPlugClassInfo2& record);
    FPluginComponent(const FPluginComponent& other);
    FPluginComponent& operator=(const FPluginComponent&) = delete;
    ~FPluginComponent() override;

    const char* getVendor() const override;
    const char* getUrl() const override;
    const char* getEmail() const override;
    const char* getFileName() const override;
    FPath* getPath() const override;
    // The context is not used.
    CmObject* createInstance(CmObject* context) override;
    // The factory's new instance itself, or (wrap) in a new
    // CmDelegatingUnknown owned by the module; no plug-in wrapper applies and
    // the available flag stays as it is.
    virtual FUnknown* createPluginInstance(bool wrap);

    FModule* getModule() const { return module; }
    // The class's own file path; the description takes its own reference.
    void setClassPath(FNPath* classPath);
    FNPath* getClassPath() const { return path; }

private:
    // The new unwrapped instance from the module's factory, loading the
    // module when needed; null when that fails.
    FUnknown* makeInstance();

    FModule* module;
    FNPath* path = nullptr;
    FString vendor;
    // The last text answered from the module's record or path, kept so that
    // it outlives the call (valid until the next such call).
    mutable FString answer;
};
