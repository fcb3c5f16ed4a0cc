// Window messages, the close protocol with controller and child vetoes,
// close notifications, and the child-window list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FMessenger.h"
#include "frame/UMenu.h"
#include "io/FNPath.h"
#include "WindowTestSupport.h"
#include "../io/FileTestFolder.h"

namespace tp = tw::platform;

namespace {

// A window whose close leaves it where it is.
class StayingWindow : public DocWindow
{
public:
    using DocWindow::DocWindow;
    void close() override { ++closeCalls; }
    int closeCalls = 0;
};

class WindowClosingTest : public WindowFixture
{
protected:
    DocWindow* makeWindow(const char* name, IController* control = nullptr)
    {
        auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(100, 100, 400, 300), 0x10, name);
        if (control)
            window->setController(control);
        return window;
    }
    bool onPlane(UWindow* window) { return desktop->getDocumentPlane()->hasSubView(window); }
};

}  // namespace

TEST_F(WindowClosingTest, ControllerVetoKeepsTheWindowOpen)
{
    RecordingController recorder;
    recorder.answers = {{"MsgCloseRequest", -1}};
    DocWindow* window = makeWindow("Vetoed", &recorder);
    EXPECT_FALSE(window->requestClose());
    EXPECT_FALSE(window->tryClose());
    EXPECT_TRUE(onPlane(window));
    EXPECT_EQ(recorder.count("MsgCloseRequest"), 2);
    recorder.answers.clear();
    window->show();
    EXPECT_TRUE(window->requestClose());
    EXPECT_FALSE(onPlane(window));
    EXPECT_EQ(recorder.count("Before Close"), 1);
}

TEST_F(WindowClosingTest, ClosingClosesTheChildrenFirstInListFirst)
{
    std::vector<std::string> log;
    CloseLog notification(log);
    DocWindow* parent = makeWindow("Parent");
    DocWindow* first = makeWindow("First");
    DocWindow* second = makeWindow("Second");
    for (DocWindow* window : {parent, first, second})
        window->addCloseNotification(&notification);
    parent->addChildWindow(first);
    parent->addChildWindow(second);
    EXPECT_TRUE(parent->requestClose());
    EXPECT_EQ(log, (std::vector<std::string>{"First", "Second", "Parent"}));
    EXPECT_EQ(desktop->countWindows(), 0);
}

TEST_F(WindowClosingTest, AChildThatRefusesKeepsItsParentOpen)
{
    RecordingController refusing;
    refusing.answers = {{"MsgCloseRequest", -1}};
    DocWindow* parent = makeWindow("Parent");
    DocWindow* first = makeWindow("First");
    DocWindow* second = makeWindow("Second", &refusing);
    parent->addChildWindow(first);
    parent->addChildWindow(second);
    EXPECT_FALSE(parent->requestClose());
    EXPECT_TRUE(onPlane(parent));
    EXPECT_TRUE(onPlane(second));
    EXPECT_FALSE(onPlane(first));  // the first child agreed and closed
    EXPECT_EQ(parent->getChildWindows().getCount(), 1);
    second->setController(nullptr);
    EXPECT_TRUE(parent->requestClose());
}

TEST_F(WindowClosingTest, NotificationsAreToldOnceAndASecondCloseDoesNothing)
{
    std::vector<std::string> log;
    CloseLog notification(log);
    CloseLog removed(log);
    DocWindow* window = makeWindow("Once");
    window->addCloseNotification(&notification);
    window->addCloseNotification(&removed);
    window->removeCloseNotification(&removed);
    window->removeCloseNotification(&removed);  // absent: nothing
    window->addRef();  // keeps it alive across both closes
    window->close();
    window->close();
    EXPECT_EQ(log, std::vector<std::string>{"Once"});
    EXPECT_FALSE(window->requestClose());
    EXPECT_EQ(window->getRefCount(), 1);
    window->release();
}

TEST_F(WindowClosingTest, OnlyOpenedWindowsSayBeforeClose)
{
    RecordingController recorder;
    DocWindow* never = makeWindow("Never", &recorder);
    never->close();
    EXPECT_EQ(recorder.count("Before Close"), 0);
    DocWindow* shown = makeWindow("Shown", &recorder);
    shown->show();
    shown->close();
    EXPECT_EQ(recorder.count("Before Close"), 1);
    EXPECT_EQ(recorder.references, 1);  // both windows gave their reference back
}

TEST_F(WindowClosingTest, PostedCloseTwiceClosesOnce)
{
    std::vector<std::string> log;
    CloseLog notification(log);
    DocWindow* window = makeWindow("Posted");
    window->addCloseNotification(&notification);
    UWindow::postClose(window);
    UWindow::postClose(window);
    FMessenger::instance()->processMessages();
    FMessenger::instance()->processMessages();
    EXPECT_EQ(log, std::vector<std::string>{"Posted"});
    EXPECT_EQ(desktop->countWindows(), 0);
}

TEST_F(WindowClosingTest, ChildListAndDestructorAgreeOnReferences)
{
    DocWindow* parent = makeWindow("Parent");
    DocWindow* child = makeWindow("Child");
    parent->addChildWindow(child);
    parent->addChildWindow(child);  // once only
    EXPECT_EQ(parent->getChildWindows().getCount(), 1);
    const int32 references = child->getRefCount();
    // The parent goes without being closed: the child keeps its reference
    // and forgets its parent.
    desktop->getDocumentPlane()->removeSubView(parent);
    parent->release();
    EXPECT_EQ(child->getRefCount(), references);
    EXPECT_EQ(child->getParentWindow(), nullptr);
    EXPECT_TRUE(onPlane(child));
    // And a child that goes first leaves its parent's list.
    DocWindow* other = makeWindow("Other");
    DocWindow* second = makeWindow("Second");
    other->addChildWindow(second);
    second->close();
    EXPECT_EQ(other->getChildWindows().getCount(), 0);
}

TEST_F(WindowClosingTest, ChildWindowsMoveBetweenParents)
{
    DocWindow* a = makeWindow("A");
    DocWindow* b = makeWindow("B");
    DocWindow* child = makeWindow("Child");
    a->addChildWindow(child);
    b->addChildWindow(child);
    EXPECT_EQ(a->getChildWindows().getCount(), 0);
    EXPECT_EQ(b->getChildWindows().getCount(), 1);
    EXPECT_EQ(child->getParentWindow(), b);
    EXPECT_FALSE(a->removeChildWindow(child));
    EXPECT_TRUE(b->removeChildWindow(child));
    EXPECT_EQ(child->getParentWindow(), nullptr);
}

TEST_F(WindowClosingTest, MessagesAWindowHandlesItself)
{
    RecordingController recorder;
    recorder.answers = {{"Other", 5}};
    DocWindow* window = makeWindow("Messages", &recorder);
    DocWindow* front = makeWindow("Front");
    front->activate();
    auto send = [&](FMessage* message) {
        const int32 answer = window->notify(message);
        message->release();
        return answer;
    };
    auto* mine = new UCommandMenuItem("Messages", -995, window, nullptr, 0);
    auto* theirs = new UCommandMenuItem("Front", -995, front, nullptr, 0);
    auto* select = new FMessage("MenuSelect");
    select->setObjectAttr("MenuItem", theirs, 0);
    EXPECT_EQ(send(select), -1);
    select = new FMessage("MenuSelect");
    select->setObjectAttr("MenuItem", mine, 0);
    EXPECT_EQ(send(select), 1);
    EXPECT_EQ(desktop->getFrontDocumentWindow(), window);
    EXPECT_EQ(send(new FMessage("MenuSelect")), -1);
    EXPECT_EQ(send(new FMessage("Other")), 5);
    EXPECT_EQ(send(new FMessage("Unknown")), 0);
    mine->release();
    theirs->release();
    window->setController(nullptr);
}

TEST_F(WindowClosingTest, CloseWindowsOfClassStopsAtAWindowThatStays)
{
    auto* staying = addWindow<StayingWindow>(UDesktop::kDocumentPlane);
    EXPECT_TRUE(desktop->closeWindowsOfClass("UDocWindow"));
    EXPECT_EQ(staying->closeCalls, 1);
    EXPECT_TRUE(onPlane(staying));
}

TEST_F(WindowClosingTest, ProxyPathOnlyRecordsThePath)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    const std::string existing = folder.write("song.fxp", "data");
    const std::string missing = folder.file("absent.fxp");
    DocWindow* window = makeWindow("Proxy");
    FNPath existingPath(existing.c_str(), FNPath::kFile);
    FNPath missingPath(missing.c_str(), FNPath::kFile);
    window->setProxyPath(&missingPath);
    window->setProxyPath(&existingPath);
    window->setProxyPath(nullptr);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(std::filesystem::exists(existing));
}
