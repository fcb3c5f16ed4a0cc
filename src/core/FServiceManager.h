#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "core/FUID.h"

class CmContainer;
class FComponentDescription;
class IPlugBase;
class UMatrixView;
class URect;

// A service category: the classes of the component category with this name
// are services, and each of them is initialized with the category's
// context (not counted).
class FServiceCategory : public CmObject
{
    CM_CLASS(FServiceCategory, CmObject)

public:
    FServiceCategory(const char* name, FUnknown* context) : name(name ? name : ""), context(context) {}
    FServiceCategory(const FServiceCategory& other) = default;

    const char* getName() const { return name.text(); }
    FUnknown* getContext() const { return context; }
    void setContext(FUnknown* value) { context = value; }

private:
    FString name;
    FUnknown* context;
};

// One running service: its IPlugBase face and the component object, one
// reference each, and its class identifier. Releasing the plug terminates
// the service.
class FServicePlug : public CmObject
{
    CM_CLASS(FServicePlug, CmObject)

public:
    // Takes over the caller's references to both.
    FServicePlug(IPlugBase* plug, FUnknown* instance, const FUID& classId);
    FServicePlug(const FServicePlug&) = delete;
    FServicePlug& operator=(const FServicePlug&) = delete;
    ~FServicePlug() override;

    IPlugBase* getPlug() const { return plug; }
    const FUID& getClassID() const { return classId; }
    // Lets go of the IPlugBase face without terminating it again.
    void dropPlug();

private:
    IPlugBase* plug;
    FUnknown* instance;
    FUID classId;
};

// Starts and stops services: the available classes of the service
// categories (at first only "Service", with the host context), each kept
// running by an FServicePlug until it is stopped. The one manager exists
// after create() and is reached through getInstance(). A class whose start
// fails loses its available flag. Main thread.
class FServiceManager : public CmObject
{
    CM_CLASS(FServiceManager, CmObject)

public:
    FServiceManager();
    FServiceManager(const FServiceManager& other);
    ~FServiceManager() override;

    // Makes the global manager when there is none.
    static void create();
    static FServiceManager* getInstance();
    // Releases the global manager, which stops its services.
    static void destroy();

    // A category with that name gets the context (when one is given);
    // otherwise a new category with the context, or the host context.
    void addCategory(const char* name, FUnknown* context);
    // True when the service runs.
    bool startService(FComponentDescription* description, FUnknown* context);
    // Every available class of every category; the number started.
    int32 startServices();
    bool activateService(const FUID& classId);
    bool deactivateService(const FUID& classId);
    bool stopServices();
    // The running service's IPlugBase face (no reference added), or null.
    IPlugBase* getServiceObject(const FUID& classId) const;
    // Appends the description of every class of every category, in order.
    void collectServices(CmContainer& container) const;
    void saveAvailability();

    // A table of every service class (UServicesMatrixDef) over the frame,
    // filling its parent; null when no category has a class. The caller
    // owns it.
    UMatrixView* createServicesView(const URect& frame);

    const CmLinkedList& getCategories() const { return categories; }
    int32 countRunning() const { return services.getCount(); }

private:
    FServicePlug* findPlug(const FUID& classId) const;

    CmLinkedList categories;
    CmLinkedList services;
};
