// Dialogs on an Xvfb server of the test's own: a standard dialog, a progress
// dialog and our file dialog appear as server windows (screenshots written
// as PNG snapshots, checked at chosen pixels); typing a name into the file
// dialog through XTest and pressing Return saves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "containers/CmLinkedList.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UColorCell.h"
#include "gui/dialogs/UColorSelector.h"
#include "gui/dialogs/UColorSelectorDialog.h"
#include "gui/dialogs/UColorSet.h"
#include "gui/dialogs/UColorSetPopup.h"
#include "gui/dialogs/UColorSetView.h"
#include "gui/dialogs/UFileDialog.h"
#include "gui/dialogs/UFileListView.h"
#include "gui/dialogs/UFileSelector.h"
#include "gui/dialogs/UProgressBar.h"
#include "gui/dialogs/UProgressDialog.h"
#include "gui/dialogs/UStandardDialog.h"
#include "gui/views/UDialog.h"
#include "io/FFileType.h"
#include "io/FNPath.h"
#include "platform/window/EventManager.h"
#include "platform/window/ProgressBarControl.h"
#include "frame/UController.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "gui/views/UWindowPlane.h"
#include "gui/values/UIntValue.h"
#include "platform/IconThemeFolder.h"
#include "../X11DialogHost.h"
#include "../X11TestSupport.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace tp = tw::platform;
namespace fs = std::filesystem;

namespace {

using X11Dialogs = tw::test::XvfbClientSuite;

using tw::test::OneShot;

using Shot = tw::test::WindowShot;
using Host = tw::test::X11DialogHost;

TEST_F(X11Dialogs, AStandardDialogAppearsAsATransientDialog)
{
    Host host;
    if (setUpStopped())
        return;
    bool viewable = false;
    uint32 background = 0;
    OneShot shot;
    UModalDialog::setBeginHook([&](UModalDialog* dialog) {
        shot.action = [&, dialog] {
            host.runLoop();
            tp::X11Windowing::present();
            host.runLoop();
            Shot picture(client, dialog, "x11-standard-dialog");
            viewable = picture.viewable;
            background = picture.at(2, 2);
            shot.timer = nullptr;
            dialog->key(UKeyCode(0, UModalDialog::kReturnKey, 0));
        };
        shot.after(0.3);
    });
    auto* content = new UView(URect(0, 0, 200, 80), "content");
    EXPECT_TRUE(UModalDialog::runView(content, 0, true, "Standard"));
    content->release();
    EXPECT_TRUE(viewable);
    EXPECT_NE(background, 0u);  // drawn, not left black
}

TEST_F(X11Dialogs, AProgressDialogShowsItsBar)
{
    Host host;
    if (setUpStopped())
        return;
    auto* dialog = new UProgressDialog("Copying", nullptr, 0);
    dialog->setProgressMax(100);
    dialog->show();
    dialog->setProgress(50);
    host.runLoop();
    tp::X11Windowing::present();
    host.runLoop();
    UProgressBar* bar = dialog->getBar();
    ASSERT_NE(bar, nullptr);
    const tp::FloatRect frame = tp::getViewFrame(bar->getNativeControl());
    Shot picture(client, dialog, "x11-progress-dialog");
    EXPECT_TRUE(picture.viewable);
    // A quarter of the way along, the bar is filled; at three quarters not.
    const int32 y = int32(frame.y + frame.height / 2);
    EXPECT_EQ(picture.at(int32(frame.x + frame.width / 4), y), 0x3C78D2u);
    EXPECT_EQ(picture.at(int32(frame.x + 3 * frame.width / 4), y), 0xE6E6E6u);
    dialog->close();
}

// The left-most column of the rectangle (window coordinates) that holds a
// dark pixel (text, the caret), -1 when none does.
int32 firstInkColumn(const Shot& picture, const URect& rect)
{
    for (int32 x = rect.left; x < rect.right; ++x)
        for (int32 y = rect.top; y < rect.bottom; ++y)
            if (const uint32 pixel = picture.at(x, y);
                ((pixel >> 16) & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80 && (pixel & 0xFF) < 0x80)
                return x;
    return -1;
}

// Handles the server's events until the condition holds (kNoProgress bounds it).
bool loopUntil(Host& host, const std::function<bool()>& condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + tw::test::kNoProgress;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        host.runLoop();
    }
    return true;
}

void pressKeys(Display* client, std::initializer_list<KeySym> keys)
{
    for (KeySym key : keys) {
        XTestFakeKeyEvent(client, XKeysymToKeycode(client, key), True, CurrentTime);
        XTestFakeKeyEvent(client, XKeysymToKeycode(client, key), False, CurrentTime);
    }
    XSync(client, False);
}

// The action runs on the file dialog once it has shown and is drawn on the
// server (the shot's timer, from the dialog's own loop).
void whenTheFileDialogShows(Host& host, OneShot& shot, const std::function<void(UFileDialog*)>& action)
{
    UModalDialog::setBeginHook([&host, &shot, action](UModalDialog* dialog) {
        if (!dialog->isKindOf("UFileDialog"))
            return;
        auto* files = static_cast<UFileDialog*>(dialog);
        shot.action = [&host, &shot, action, files] {
            shot.timer = nullptr;
            host.runLoop();
            tp::X11Windowing::present();
            host.runLoop();
            action(files);
        };
        shot.after(0.3);
    });
}

// A save dialog for programs (".fxp") that starts in a folder of its own,
// removed afterwards.
struct ProgramSaving
{
    ProgramSaving() : root(makeFolder()), start((root + "/").c_str(), FPath::kFolder)
    {
        types.setOwnership(CmContainer::kOwned);
        types.append(new FFileType("Program", "FPch", "fxp", "fxp", nullptr));
    }
    ~ProgramSaving() { fs::remove_all(root); }
    ProgramSaving(const ProgramSaving&) = delete;
    ProgramSaving& operator=(const ProgramSaving&) = delete;

    static std::string makeFolder()
    {
        char pattern[] = "/tmp/tw-x11-save-XXXXXX";
        return mkdtemp(pattern);
    }

    std::string root;
    CmLinkedList types;
    FNPath start;
    UFileSelector selector{UFileSelector::kSave, "Save Program", &types, 0, &start};
};

TEST_F(X11Dialogs, TypingANameAndReturnSaves)
{
    Host host;
    if (setUpStopped())
        return;
    ProgramSaving saving;
    UFileSelector& selector = saving.selector;
    bool viewable = false;
    uint32 listPixel = 0;
    OneShot type;
    OneShot giveUp;
    whenTheFileDialogShows(host, type, [&](UFileDialog* files) {
        Shot picture(client, files, "x11-file-dialog");
        viewable = picture.viewable;
        UPoint inList(20, 5);
        files->getList()->frameToWindow(inList);
        listPixel = picture.at(inList.h, inList.v);
        const Window id = tp::X11Windowing::windowId(files->getWindowRef());
        XSetInputFocus(client, id, RevertToParent, CurrentTime);
        // A click into the name field, as the user gives it the keys.
        UPoint field(30, 5);
        files->getNameField()->localToGlobal(field);
        XTestFakeMotionEvent(client, 0, field.h, field.v, CurrentTime);
        XTestFakeButtonEvent(client, 1, True, CurrentTime);
        XTestFakeButtonEvent(client, 1, False, CurrentTime);
        XSync(client, False);
        host.runLoop();
        pressKeys(client, {XK_l, XK_e, XK_a, XK_d, XK_Return});
        giveUp.action = [&, files] {
            giveUp.timer = nullptr;
            files->cancel();
        };
        giveUp.after(10.0);
    });
    EXPECT_EQ(selector.run(), 1);
    EXPECT_TRUE(viewable);
    EXPECT_EQ(listPixel, 0xFFFFFFu);  // the list's white background
    if (selector.countSelectedPaths() == 1) {
        FString chosen;
        selector.getSelectedPath(0)->getFullPath(chosen);
        EXPECT_EQ(std::string(chosen.text()), saving.root + "/lead.fxp");
    }
}

// Each item of the file list shows its icon from the desktop's icon theme:
// the folder icon, the icon of a document's type, and the generic
// document's for a type the theme has no icon of. Each icon shows whole in
// its row: all of its lines, the top and bottom ones too, none cut by the
// list's edge or by the next row's icon.
TEST_F(X11Dialogs, TheFileListShowsEachItemsIconFromTheIconThemeWholeInItsRow)
{
    IconThemeFolder desktop;
    Host host;
    if (setUpStopped())
        return;
    const std::string sizes = "[32x32/places]\nSize=32\nType=Fixed\n[32x32/mimetypes]\nSize=32\nType=Fixed\n";
    desktop.writeTheme("Adwaita", "", {"32x32/places", "32x32/mimetypes"}, sizes);
    desktop.setTheme("Adwaita");
    desktop.writeFile("share/mime/globs2", "50:text/plain:*.txt\n");
    struct Case
    {
        const char* item;
        const char* icon;  // the theme's icon of it
        uint32 rgb;
    };
    const Case cases[] = {
        {"Sub", "32x32/places/folder", 0x2050C0},
        {"notes.txt", "32x32/mimetypes/text-plain", 0xC01020},
        {"tune.zqx", "32x32/mimetypes/application-x-generic", 0x20A040},
    };
    for (const Case& c : cases) {
        const std::string icon = c.icon;
        const size_t slash = icon.rfind('/');
        desktop.writeIcon("Adwaita", icon.substr(0, slash), icon.substr(slash + 1), 32, c.rgb);
    }
    const std::string root = desktop.root() + "/files";
    fs::create_directories(root + "/Sub");
    for (const char* file : {"notes.txt", "tune.zqx"})
        std::ofstream(root + "/" + file) << "x";
    FNPath start((root + "/").c_str(), FPath::kFolder);
    UFileSelector selector(UFileSelector::kOpen, "Open", &start);
    std::vector<uint32> shown;
    std::vector<int32> iconLines;
    OneShot look;
    whenTheFileDialogShows(host, look, [&](UFileDialog* files) {
        Shot picture(client, files, "x11-file-dialog-icons");
        UFileListView* list = files->getList();
        for (const Case& c : cases) {
            const int32 row = list->findRow(c.item);
            UPoint middle(4 + UFileListView::kIconSize / 2, row * list->getRowHeight() + list->getRowHeight() / 2);
            list->frameToWindow(middle);
            shown.push_back(row < 0 ? 0u : picture.at(middle.h, middle.v));
            // Down the icon's middle column, over the row's band.
            int32 lines = 0;
            for (int32 y = row * list->getRowHeight(); row >= 0 && y < (row + 1) * list->getRowHeight(); ++y) {
                UPoint at(4 + UFileListView::kIconSize / 2, y);
                list->frameToWindow(at);
                lines += picture.at(at.h, at.v) == c.rgb ? 1 : 0;
            }
            iconLines.push_back(lines);
        }
        files->cancel();
    });
    selector.run();
    ASSERT_EQ(shown.size(), std::size(cases));
    ASSERT_EQ(iconLines.size(), std::size(cases));
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], cases[i].rgb) << cases[i].item;
        EXPECT_EQ(iconLines[i], UFileListView::kIconSize) << cases[i].item << ": lines of its icon in its row";
    }
}

// The name typed into the save dialog stays where it was typed once the field
// lets the keyboard go (Tab to the list): left, not centred.
TEST_F(X11Dialogs, TheTypedNameStaysWhereItWasTypedWhenTheFieldLetsTheKeysGo)
{
    Host host;
    if (setUpStopped())
        return;
    ProgramSaving saving;
    int32 whileTyping = -1;
    int32 afterwards = -1;
    bool typed = false;
    bool letGo = false;
    OneShot look;
    whenTheFileDialogShows(host, look, [&](UFileDialog* files) {
        UTextEdit* field = files->getNameField();
        UPoint topLeft(0, 0);
        UPoint bottomRight(field->getWidth(), field->getHeight());
        field->localToWindow(topLeft);
        field->localToWindow(bottomRight);
        // The field's inside, left of its title.
        const URect inside(topLeft.h + 1, topLeft.v + 1, bottomRight.h - 1, bottomRight.v - 1);
        XSetInputFocus(client, tp::X11Windowing::windowId(files->getWindowRef()), RevertToParent, CurrentTime);
        pressKeys(client, {XK_l, XK_e, XK_a, XK_d});
        typed = loopUntil(host, [&] {
            FString name;
            files->getNameText(name);
            return field->getCell().isOpen() && std::string(name.text()) == "lead";
        });
        tp::X11Windowing::present();
        host.runLoop();
        whileTyping = firstInkColumn(Shot(client, files, "x11-file-dialog-name-typed"), inside);
        pressKeys(client, {XK_Tab});
        letGo = loopUntil(host, [&] { return !field->getCell().isOpen(); });
        tp::X11Windowing::present();
        host.runLoop();
        afterwards = firstInkColumn(Shot(client, files, "x11-file-dialog-name-left"), inside);
        files->cancel();
    });
    saving.selector.run();
    ASSERT_TRUE(typed) << "the name field did not take the keys";
    ASSERT_TRUE(letGo) << "Tab did not take the keyboard from the name field";
    ASSERT_GE(whileTyping, 0) << "nothing drawn in the field while typing";
    EXPECT_EQ(afterwards, whileTyping) << "the name moved when the field let the keys go";
}

// The colour dialog on the server, beside its headless twin
// "color-selector-dialog": the preview shows the selector's colour.
TEST_F(X11Dialogs, TheColourDialogAppears)
{
    Host host;
    if (setUpStopped())
        return;
    UColorSelector selector(UColor(0x9F6700u), false);
    bool viewable = false;
    uint32 preview = 0;
    OneShot shot;
    UModalDialog::setBeginHook([&](UModalDialog* dialog) {
        shot.action = [&, dialog] {
            host.runLoop();
            tp::X11Windowing::present();
            host.runLoop();
            Shot picture(client, dialog, "x11-color-selector-dialog");
            viewable = picture.viewable;
            UPoint centre(47, 22);
            static_cast<UColorSelectorDialog*>(dialog)->getPreview()->localToWindow(centre);
            preview = picture.at(centre.h, centre.v);
            shot.timer = nullptr;
            dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
        };
        shot.after(0.3);
    });
    EXPECT_FALSE(selector.run());
    EXPECT_TRUE(viewable);
    EXPECT_EQ(preview, 0x9F6700u);
}

// A colour-set pop-up on the server: the row of cells beside the swatch.
TEST_F(X11Dialogs, AColourSetPopupAppears)
{
    Host host;
    if (setUpStopped())
        return;
    auto* set = new UColorSet("Marks");
    set->insert("Red", UColor(0xFF0000u), -1);
    set->insert("Blue", UColor(0x0000FFu), -1);
    auto* value = new UIntValue(-1, 1);
    value->setValue(1);
    auto* popup = new UColorSetPopup(set, URect(10, 10, 40, 30), 0, value);
    host.window->addSubView(popup);
    host.runLoop();
    bool viewable = false;
    uint32 firstEntry = 0;
    int32 highlighted = -9;
    OneShot shot;
    shot.action = [&] {
        auto* window = static_cast<UPopupSelectorWindow*>(host.desktop->getPopupPlane()->getLastSubView());
        if (!window) {
            shot.timer = nullptr;
            return;
        }
        host.runLoop();
        tp::X11Windowing::present();
        host.runLoop();
        Shot picture(client, window, "x11-color-set-popup");
        viewable = picture.viewable;
        firstEntry = picture.at(2 + 22 + 11, 2 + 10);
        shot.timer = nullptr;
        highlighted = static_cast<UColorSetView*>(window->getFirstSubView())->getHighlighted();
        window->finish(false);
    };
    shot.after(0.3);
    EXPECT_TRUE(popup->popup());
    EXPECT_TRUE(viewable);
    EXPECT_EQ(firstEntry, 0xFF0000u);
    EXPECT_EQ(highlighted, 2);
    EXPECT_EQ(value->getValue(), 1) << "dismissed: the value stays";
    value->release();
    set->release();
}

}  // namespace
