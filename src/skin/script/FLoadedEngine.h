#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"

class IScriptEngine;

// One loaded script engine: its IScriptEngine and the component instance
// it came from, both released by the destructor. Main thread only.
class FLoadedEngine : public CmObject
{
    CM_CLASS(FLoadedEngine, CmObject)

public:
    // Takes over one reference to each.
    FLoadedEngine(IScriptEngine* engine, CmObject* component);
    FLoadedEngine(const FLoadedEngine&) = delete;
    FLoadedEngine& operator=(const FLoadedEngine&) = delete;
    ~FLoadedEngine() override;

    IScriptEngine* getEngine() const { return engine; }
    CmObject* getComponent() const { return component; }

private:
    IScriptEngine* engine;
    CmObject* component;
};

// The engines loaded so far (owned). The first list made becomes the
// global one (getGlobal); destroying it releases its engines and clears the
// global when it is that list. The application's shut-down destroys it.
class FLoadedEngineList : public CmLinkedList
{
    CM_CLASS(FLoadedEngineList, CmLinkedList)

public:
    FLoadedEngineList();
    FLoadedEngineList(const FLoadedEngineList&) = delete;
    FLoadedEngineList& operator=(const FLoadedEngineList&) = delete;
    ~FLoadedEngineList() override;

    static FLoadedEngineList* getGlobal();
    // The first record, or null.
    FLoadedEngine* first() const;
};
