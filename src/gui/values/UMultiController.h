#pragma once
#include "containers/CmTLinkedList.h"
#include "gui/values/IController.h"

// A controller that hands every question to an inner controller (not
// counted; null answers the defaults). getViewStorage is not forwarded.
// Main thread.
class UDelegatingController : public IController
{
public:
    explicit UDelegatingController(IController* inner = nullptr) : inner(inner) {}

    void setInner(IController* controller) { inner = controller; }
    IController* getInner() const { return inner; }

    CmObject* getObject() override;
    int32 notify(FMessage* message) override;
    UValue* findValue(const char* name) override;
    bool checkCondition(const char* name) override;
    IController* getController(const char* name) override;
    UView* createView(FViewNode* node, UIDescription* description) override;
    UView* onViewCreated(UView* view, FViewNode* node) override;
    void onViewsCreated(UView* root, FViewNode* node) override;

private:
    IController* inner;
};

// A controller made of several, asked in the order they were added: the
// first answer counts (the first non-zero notify, the first value,
// sub-controller or view, the first onViewCreated answer that is not the
// view itself; a condition holds when one member says so), and
// onViewsCreated reaches them all. With retained members each member is
// counted while it belongs. The combinator is counted itself (1 at
// construction) and dies with its last release. Main thread.
class UMultiController : public IController
{
public:
    explicit UMultiController(IController* first = nullptr, bool retainMembers = false);
    UMultiController(const UMultiController&) = delete;
    UMultiController& operator=(const UMultiController&) = delete;
    ~UMultiController() override;

    // Null is ignored.
    void addController(IController* controller);
    // Nothing for a non-member.
    void removeController(IController* controller);
    int32 countControllers() const { return members.getCount(); }

    int32 addRef() override;
    int32 release() override;
    CmObject* getObject() override;
    int32 notify(FMessage* message) override;
    UValue* findValue(const char* name) override;
    bool checkCondition(const char* name) override;
    IController* getController(const char* name) override;
    UView* createView(FViewNode* node, UIDescription* description) override;
    UView* onViewCreated(UView* view, FViewNode* node) override;
    void onViewsCreated(UView* root, FViewNode* node) override;

private:
    int32 refCount = 1;
    bool retain;
    CmTLinkedList<IController*> members;
};
