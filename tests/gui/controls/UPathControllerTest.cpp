/*
 * Tests two controllers without any view: one keeps a path and its text in step, the other keeps a
 * list of paths and the texts shown for it. Input arrives as a user's would, by setting the text
 * value or by editing a button value found by name. File dialogs are replaced by scriptAnswer,
 * which must be called before the button edit that opens the selector. Controllers own the values
 * they hand out, so observers are removed before the controller is released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathTestSupport.h"
#include "core/UHostList.h"
#include "gui/controls/UPathController.h"
#include "gui/controls/UPathListController.h"
#include "gui/values/UStringValue.h"
#include "io/FNPath.h"

using controltest::ChangeCounter;

namespace {

std::vector<std::string> entriesOf(UStringListValue* list)
{
    std::vector<std::string> texts;
    for (int32 i = 0; i < list->countStrings(); ++i)
        texts.emplace_back(list->getStringAt(i));
    return texts;
}

// Makes a folder path to compare with; the caller owns it and must release it.
FNPath* folderAt(const std::string& text)
{
    auto* path = new FNPath(FPath::kFolder);
    path->setFullPath(text.c_str(), FPath::kFolder);
    return path;
}

std::string fullText(FPath* path)
{
    FString text;
    path->getFullPath(text);
    return text.text();
}

using UPathControllerTest = PathFixture;

TEST_F(UPathControllerTest, TypedAndChosenPathsAreTakenWhenAllowed)
{
    auto* controller = new UPathController(FPath::kFolder);
    controller->setMustExist(true);
    ChangeCounter heard;
    // The counter is on the stack and the path belongs to the controller, so it is removed again
    // before either goes.
    controller->getPath()->addDependent(&heard);

    UValue* text = controller->findValue("pathString");
    ASSERT_NE(text, nullptr);
    // The folder does not exist and mustExist is set, so the path stays empty and the typed text
    // is put back to empty too.
    text->setText(at("missing").c_str());
    EXPECT_EQ(fullText(controller->getPath()), "");
    EXPECT_STREQ(controller->getPathString()->getString().text(), "");

    text->setText(at("existing").c_str());
    FNPath* existing = folderAt(at("existing"));
    EXPECT_TRUE(controller->getPath()->isEqual(existing));

    // The browse button asks for an existing folder; a chosen path that
    // does not exist is refused.
    UFileSelector::scriptAnswer({at("gone").c_str()});
    controller->findValue("browse")->edit(1);
    EXPECT_EQ(UFileSelector::getLastMode(), UFileSelector::kChooseExistingFolder);
    EXPECT_TRUE(controller->getPath()->isEqual(existing));
    // The button value stays at 1 after the edit. Setting it back to 0 makes the next edit(1) a
    // change again.
    controller->findValue("browse")->setValue(0);
    controller->setMustExist(false);
    UFileSelector::scriptAnswer({at("gone").c_str()});
    controller->findValue("browse")->edit(1);
    FNPath* gone = folderAt(at("gone"));
    EXPECT_TRUE(controller->getPath()->isEqual(gone));
    // A chosen path must also reach the text value, not just the path object.
    EXPECT_EQ(controller->getPathString()->getString().text(), fullText(controller->getPath()));
    deliver();
    // A lower bound: the two accepted paths must be heard, and extra notifications do no harm.
    EXPECT_GE(heard.changes, 2);

    controller->getPath()->removeDependent(&heard);
    gone->release();
    existing->release();
    controller->release();
}

TEST_F(UPathControllerTest, AFileControllerOpensAFile)
{
    auto* file = new FNPath(FPath::kFile);
    auto* controller = new UPathController(file);
    // The controller keeps the path object it was given, so file can still be used below until the
    // controller is released.
    file->release();
    EXPECT_FALSE(controller->isFolder());
    UFileSelector::scriptAnswer({at("file.txt").c_str()});
    controller->findValue("browse")->edit(1);
    EXPECT_EQ(UFileSelector::getLastMode(), UFileSelector::kOpen);
    // The chosen file is written into the same object; the controller does not swap in a new one.
    EXPECT_EQ(controller->getPath(), file);
    EXPECT_EQ(fullText(file), controller->getPathString()->getString().text());
    controller->release();
}

TEST_F(UPathControllerTest, ThePathListShowsPathsAndAddsEachFolderOnce)
{
    auto* list = new UHostList;
    FNPath* first = folderAt(at("existing"));
    list->add(static_cast<CmObject*>(first));
    // An entry that is no path shows as an empty text.
    auto* stranger = new UStringValue("not a path");
    list->add(static_cast<CmObject*>(stranger));

    auto* controller = new UPathListController;
    UStringListValue* shown = controller->getPathListValue();
    ChangeCounter heard;
    shown->addDependent(&heard);
    // The controller works on this very list, so list->getCount() follows its additions and
    // removals below.
    controller->setPathList(list);
    deliver();
    EXPECT_EQ(entriesOf(shown), (std::vector<std::string>{fullText(first), ""}));
    // Filling in two entries must be heard as one change, not one for each row.
    EXPECT_EQ(heard.changes, 1);
    EXPECT_TRUE(controller->containsPath(first));

    // The same folder again changes nothing; another is appended.
    UFileSelector::scriptAnswer({at("existing").c_str()});
    // The folder is already in the list. Its new path object is a different one, so the duplicate
    // has to be found by comparing paths and not pointers.
    controller->findValue("addPath")->edit(1);
    controller->findValue("addPath")->setValue(0);
    EXPECT_EQ(list->getCount(), 2);
    EXPECT_EQ(shown->countStrings(), 2);
    std::filesystem::create_directories(root / "second");
    UFileSelector::scriptAnswer({at("second").c_str()});
    controller->findValue("addPath")->edit(1);
    controller->findValue("addPath")->setValue(0);
    EXPECT_EQ(list->getCount(), 3);
    ASSERT_EQ(shown->countStrings(), 3);
    FNPath* second = folderAt(at("second"));
    EXPECT_TRUE(controller->containsPath(second));
    EXPECT_EQ(shown->getStringAt(2), fullText(second));

    // Removing the selected entry takes it from both.
    shown->setValue(1);
    controller->findValue("removePath")->edit(1);
    EXPECT_EQ(list->getCount(), 2);
    EXPECT_EQ(entriesOf(shown), (std::vector<std::string>{fullText(first), fullText(second)}));

    // The shown list belongs to the controller, so the counter has to come off before
    // controller->release().
    shown->removeDependent(&heard);
    controller->release();
    second->release();
    stranger->release();
    first->release();
    list->release();
}

}  // namespace
