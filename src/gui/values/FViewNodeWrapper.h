#pragma once
#include "core/FString.h"
#include "gui/values/IViewNode.h"

class FViewNode;

// A skin description node shown to a component as an IViewNode, for the
// length of one call into the component. It points to the node without
// owning it; its reference count starts at 1 for its creator and release
// deletes it at 0. Texts it answers stay valid until the next call on the
// same wrapper. Main thread.
class FViewNodeWrapper final : public IViewNode
{
public:
    explicit FViewNodeWrapper(FViewNode* node);
    FViewNodeWrapper(const FViewNodeWrapper&) = delete;
    FViewNodeWrapper& operator=(const FViewNodeWrapper&) = delete;

    // FUnknown and IViewNode give this wrapper with a reference.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    const char* getName() override;
    const char* getTitle() override;
    const char* getTooltip() override;
    const char* getAttribute(const char* name) override;
    int32 getIntAttribute(const char* name, int32 defaultValue) override;
    int32 countProperties() override;
    const char* getPropertyName(int32 index) override;
    const char* getPropertyValue(int32 index) override;
    const char* findProperty(const char* name) override;

    FViewNode* getNode() const { return node; }

private:
    ~FViewNodeWrapper() = default;

    FViewNode* node;
    int32 refCount = 1;
    // The text of the last getAttribute answer (the node's attribute list
    // is made for each call and gone afterwards).
    FString attributeText;
};
