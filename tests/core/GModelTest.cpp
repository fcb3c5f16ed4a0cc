/*
 * Checks the two ways these tests obtain a GModel, by class name from the registry and by cloning,
 * and the state it starts in.
 */
#include "core/GModel.h"

#include <gtest/gtest.h>

#include "core/FClassRegistry.h"

TEST(GModelTest, CreatedByNameWithAnEmptyNameAndNoChanges)
{
    CmObject* object = FClassRegistry::instance()->createInstance("GModel");
    ASSERT_NE(object, nullptr);
    // The kind is asserted first because the static_cast below checks nothing itself.
    ASSERT_TRUE(object->isKindOf("GModel"));
    EXPECT_TRUE(object->isKindOf("CmObject"));
    auto* model = static_cast<GModel*>(object);
    EXPECT_TRUE(model->getName().isEmpty());
    EXPECT_FALSE(model->isModified());
    model->clearModified();
    EXPECT_EQ(model->reservedHookB(), 0);
    EXPECT_EQ(model->reservedHookC(), 0);
    object->release();
}

TEST(GModelTest, CloneIsADistinctModelWithTheSameName)
{
    GModel model("Studio");
    CmObject* clone = model.clone();
    ASSERT_NE(clone, &model);
    ASSERT_TRUE(clone->isA("GModel"));
    // The clone arrives with a single reference that belongs to the caller, given up by the
    // release at the end.
    EXPECT_EQ(clone->getRefCount(), 1);
    EXPECT_STREQ(static_cast<GModel*>(clone)->getName().text(), "Studio");

    static_cast<GModel*>(clone)->setName("Other");
    EXPECT_STREQ(model.getName().text(), "Studio");
    clone->release();
}
