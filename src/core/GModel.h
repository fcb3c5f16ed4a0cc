#pragma once
#include <cstdint>

#include "core/CmObject.h"
#include "core/FString.h"

// Base of the application's models (the studio, the preference tree): a
// framework object with a name that it persists, and hooks for models that
// track unsaved changes (isModified/clearModified answer "never modified"
// here). Observers use CmObject's dependents. Derived classes append their
// own operations after these. Main thread, like every model.
class GModel : public CmObject
{
    CM_REGISTERED_CLASS(GModel, CmObject)

public:
    GModel();
    explicit GModel(const char* name);
    GModel(const GModel& other);
    GModel& operator=(const GModel&) = delete;
    ~GModel() override;

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // The name as the string attribute "Name".
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // Hooks with no behaviour of their own; models may override them.
    virtual void reservedHookA();
    virtual bool isModified();
    virtual void clearModified();
    virtual intptr_t reservedHookB();
    virtual void setName(const char* text);
    virtual const FString& getName() const;
    virtual intptr_t reservedHookC();

private:
    FString name;
};
