#pragma once
#include "core/FTypes.h"

class CmObject;
class FMessage;
class FViewNode;
class UIDescription;
class UValue;
class UView;

// What a piece of user interface asks its controller: values by name,
// sub-controllers, named conditions, views the controller builds itself, and
// messages from controls. Every operation has a default answer except
// findValue. Controllers are not counted through this face: addRef and
// release do nothing unless an implementation ties them to its own count.
// Main thread.
// TODO: the values issue adds onViewsCreated, getViewStorage, FController
// and the delegating and multi controllers.
class IController
{
public:
    virtual ~IController() = default;
    virtual int32 addRef() { return 1; }
    virtual int32 release() { return 1; }
    // The framework object behind the controller; null by default.
    virtual CmObject* getObject() { return nullptr; }
    // 0 not handled, 1 handled exclusively, 2 handled and open to others.
    virtual int32 notify(FMessage* message);
    // The controller's value of that name; null when unknown.
    virtual UValue* findValue(const char* name) = 0;
    virtual bool checkCondition(const char*) { return false; }
    virtual IController* getController(const char*) { return nullptr; }
    // A view built by the controller for a skin element; null lets the
    // view factory build it.
    virtual UView* createView(FViewNode* node, UIDescription* description);
    virtual UView* onViewCreated(UView* view, FViewNode*) { return view; }
};
