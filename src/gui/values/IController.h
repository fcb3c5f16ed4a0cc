#pragma once
#include "core/FTypes.h"

class CmObject;
class FMessage;
class FViewNode;
class IViewStorage;
class UIDescription;
class UValue;
class UView;

// What a piece of user interface asks its controller: the view factory asks
// for values by name (findValue), sub-controllers (getController), views the
// controller builds itself (createView) and named conditions
// (checkCondition), and tells it of each view built (onViewCreated) and of
// the finished tree (onViewsCreated); controls send it messages (notify).
// Every operation has a default answer except findValue. Controllers are not
// counted through this face: addRef and release do nothing unless an
// implementation ties them to a count of its own. Main thread.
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
    // A named condition of the skin description; false by default.
    virtual bool checkCondition(const char* name);
    // A named sub-controller; null by default.
    virtual IController* getController(const char* name);
    // A view built by the controller for a skin element; null lets the
    // view factory build it.
    virtual UView* createView(FViewNode* node, UIDescription* description);
    // Called for each view built; the answer is inserted instead (null
    // leaves the view out). The view itself by default.
    virtual UView* onViewCreated(UView* view, FViewNode* node);
    // Called once when a window's or root view's tree is complete.
    virtual void onViewsCreated(UView* root, FViewNode* node);
    // What stores and restores window-state attributes; null: none.
    virtual IViewStorage* getViewStorage();
};
