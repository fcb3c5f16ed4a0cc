// The clipboard: text put on and read from the system clipboard (the
// headless one, read and set as another program would), kinds, the empty
// clipboard and the conversion of 8-bit text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "containers/CmContainer.h"
#include "core/CmString.h"
#include "gui/graphics/UConverter.h"
#include "gui/graphics/UFileFilter.h"
#include "gui/graphics/UObjectFilter.h"
#include "gui/views/UClipboard.h"
#include "platform/window/Clipboard.h"

namespace tp = tw::platform;

namespace {

class ClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tp::HeadlessClipboard::reset();
        UClipboard::getClipboard()->UDataPackage::clear();
        // The text filter is added by the start-up initializer, which a test
        // program does not run.
        UConverter* registry = UConverter::instance();
        const std::unique_ptr<CmIterator> walk(registry->newFileFilterIterator());
        bool present = false;
        while (!walk->isDone())
            present = present || walk->next()->isA("UTextFilter");
        if (!present)
            registry->addFileFilter(new UTextFilter);
    }
    void TearDown() override
    {
        UClipboard::getClipboard()->UDataPackage::clear();
        tp::HeadlessClipboard::reset();
    }
    static std::string pasted()
    {
        std::string bytes;
        return tp::HeadlessClipboard::pasteAsOtherClient(tp::kClipboardText, bytes) ? bytes : "<none>";
    }
};

}  // namespace

TEST_F(ClipboardTest, AddPutsTheTextOnTheSystemClipboard)
{
    tp::HeadlessClipboard::copyFromOtherClient(tp::kClipboardPicture, "picture bytes");
    UClipboard* clipboard = UClipboard::getClipboard();
    auto* abc = new CmString("abc");
    EXPECT_TRUE(clipboard->add(abc));
    EXPECT_EQ(pasted(), "abc");
    EXPECT_EQ(tp::HeadlessClipboard::countFlavors(), 1);  // the picture was replaced
    EXPECT_EQ(clipboard->getCount(), 1);
    abc->release();

    // An object without a text form is only kept in the package.
    auto* noText = new UObjectFilter;
    EXPECT_TRUE(clipboard->add(noText));
    EXPECT_EQ(pasted(), "abc");
    EXPECT_EQ(clipboard->getCount(), 2);
    noText->release();

    clipboard->clear();
    EXPECT_EQ(clipboard->getCount(), 0);
    EXPECT_EQ(pasted(), "<none>");
    EXPECT_FALSE(UClipboard::hasData(UClipboard::kText));
    EXPECT_EQ(UClipboard::getData(UClipboard::kText), nullptr);
}

TEST_F(ClipboardTest, KindsAndTheEmptyClipboard)
{
    struct Case
    {
        int32 kind;
        bool text;
        bool picture;
    };
    const Case cases[] = {{0, true, false}, {1, true, false}, {2, false, true}, {3, false, false}, {-1, false, false}};
    EXPECT_FALSE(UClipboard::hasData(0));
    tp::HeadlessClipboard::copyFromOtherClient(tp::kClipboardPicture, "png");
    for (const Case& c : cases)
        EXPECT_EQ(UClipboard::hasData(c.kind), c.picture) << c.kind;
    EXPECT_EQ(UClipboard::getData(2), nullptr);  // pictures are not read
    tp::HeadlessClipboard::copyFromOtherClient(tp::kClipboardText, "text");
    for (const Case& c : cases)
        EXPECT_EQ(UClipboard::hasData(c.kind), c.text) << c.kind;
    tp::HeadlessClipboard::copyFromOtherClient(tp::kClipboardText, "");
    EXPECT_FALSE(UClipboard::hasData(0));
    EXPECT_EQ(UClipboard::getData(0), nullptr);

    auto* string = new CmString("put");
    EXPECT_FALSE(UClipboard::putData(string, 2));
    EXPECT_FALSE(UClipboard::putData(nullptr, 0));
    auto* notString = new UObjectFilter;
    EXPECT_FALSE(UClipboard::putData(notString, 0));
    EXPECT_TRUE(UClipboard::putData(string, 1));
    EXPECT_EQ(pasted(), "put");
    notString->release();
    string->release();
}

TEST_F(ClipboardTest, TextConvertsBetweenUtf8AndTheFrameworkEncoding)
{
    // Mac Roman 0x8A is "ä", 0xA5 "•": UTF-8 on the system clipboard.
    auto* roman = new CmString("K\x8A" "se \xA5");
    EXPECT_TRUE(UClipboard::putData(roman, 0));
    EXPECT_EQ(pasted(), "K\xC3\xA4se \xE2\x80\xA2");
    roman->release();

    struct Case
    {
        const char* utf8;
        const char* framework;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"K\xC3\xA4se", "K\x8Ase"},
        {"a\xE2\x82\xAC" "b", "a\xDB" "b"},                  // the euro sign exists in Mac Roman
        {"x\xE4\xB8\xAD" "y\xF0\x9F\x8E\xB5" "z", "xyz"},    // characters Mac Roman lacks are lost
    };
    for (const Case& c : cases)
    {
        tp::HeadlessClipboard::copyFromOtherClient(tp::kClipboardText, c.utf8);
        CmString* text = UClipboard::getData(UClipboard::kText);
        ASSERT_NE(text, nullptr) << c.utf8;
        EXPECT_STREQ(text->text(), c.framework);
        text->release();
    }
    // Bytes that are not UTF-8 are refused rather than guessed at.
    tp::HeadlessClipboard::copyFromOtherClient(tp::kClipboardText, "bad \xC3(");
    EXPECT_EQ(UClipboard::getData(0), nullptr);
    EXPECT_FALSE(tp::clipboardPut(tp::kClipboardText, "\xFF", 1));
}

TEST_F(ClipboardTest, FlavoursOfOurOwnStayAndLimitsHold)
{
    // Putting text on a clipboard we own keeps our other flavours.
    ASSERT_TRUE(tp::clipboardClear());
    ASSERT_TRUE(tp::clipboardPut(tp::kClipboardPicture, "img", 3));
    auto* string = new CmString("both");
    EXPECT_TRUE(UClipboard::putData(string, 0));
    EXPECT_EQ(tp::HeadlessClipboard::countFlavors(), 2);
    EXPECT_TRUE(UClipboard::hasData(UClipboard::kPicture));
    EXPECT_EQ(pasted(), "both");
    string->release();

    // An empty text puts nothing but is still kept in the package.
    auto* empty = new CmString("");
    EXPECT_TRUE(UClipboard::getClipboard()->add(empty));
    EXPECT_EQ(pasted(), "both");
    EXPECT_EQ(UClipboard::getClipboard()->getCount(), 1);
    empty->release();

    const std::string huge(tp::kClipboardMaxBytes + 1, 'a');
    EXPECT_FALSE(tp::clipboardPut(tp::kClipboardText, huge.data(), huge.size()));
    EXPECT_TRUE(tp::clipboardPut(tp::kClipboardText, huge.data(), huge.size() - 1));
}

TEST_F(ClipboardTest, PackageItemsAsAWantedClass)
{
    UClipboard* clipboard = UClipboard::getClipboard();
    auto* string = new CmString("item");
    clipboard->add(string);
    CmObject* same = clipboard->getItemAs(0, "CmString");
    EXPECT_EQ(same, string);
    EXPECT_EQ(string->getRefCount(), 3);  // ours, the package's, the item's
    same->release();
    EXPECT_EQ(clipboard->getItemAs(0, "UObjectFilter"), nullptr);  // no converter makes one
    EXPECT_EQ(clipboard->getItemAs(1, "CmString"), nullptr);
    EXPECT_EQ(clipboard->getItemAs(-1, "CmString"), nullptr);

    auto* copy = static_cast<UClipboard*>(clipboard->clone());
    EXPECT_TRUE(copy->isA("UClipboard"));
    EXPECT_EQ(copy->getCount(), 1);
    copy->release();
    string->release();
}
