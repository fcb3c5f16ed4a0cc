// The host's own objects found behind interfaces by the process-private
// identifier, and nothing else taken for one.
#include <gtest/gtest.h>

#include "core/CmString.h"
#include "core/FHostObject.h"

namespace {

// One that knows the all-zero convention and answers it with itself.
class AnswersZero : public FUnknown
{
public:
    virtual ~AnswersZero() = default;
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        *obj = FUID().equals(iid) ? this : nullptr;
        return *obj ? 0 : -1;
    }
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
};

}  // namespace

TEST(FHostObject, TheIdentifierIsPrivateAndStable)
{
    const FUID& id = hostObjectIid();
    EXPECT_TRUE(id.isSet());
    EXPECT_EQ(&id, &hostObjectIid());
    EXPECT_FALSE(id == FUnknown::iid);
}

TEST(FHostObject, HostObjectsAreFoundWithoutAReference)
{
    auto* text = new CmString("x");
    const int32 references = text->getRefCount();
    EXPECT_EQ(findHostObject(text), text);
    EXPECT_EQ(findHostObject(text, "CmString"), text);
    EXPECT_EQ(findHostObject(text, "UValue"), nullptr);
    EXPECT_EQ(text->getRefCount(), references);
    EXPECT_EQ(findHostObject(nullptr), nullptr);
    text->release();
}

TEST(FHostObject, AComponentAnsweringTheZeroIdentifierIsNoHostObject)
{
    AnswersZero zero;
    EXPECT_EQ(findHostObject(&zero), nullptr);
}
