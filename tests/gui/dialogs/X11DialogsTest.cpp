// Dialogs on an Xvfb server of the test's own: a standard dialog, a progress
// dialog and our file dialog appear as server windows (screenshots written
// as PNG snapshots, checked at chosen pixels); typing a name into the file
// dialog through XTest and pressing Return saves.
#include <gtest/gtest.h>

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

TEST_F(X11Dialogs, TypingANameAndReturnSaves)
{
    Host host;
    if (setUpStopped())
        return;
    char pattern[] = "/tmp/tw-x11-save-XXXXXX";
    const std::string root = mkdtemp(pattern);
    CmLinkedList types;
    types.setOwnership(CmContainer::kOwned);
    types.append(new FFileType("Program", "FPch", "fxp", "fxp", nullptr));
    FNPath start((root + "/").c_str(), FPath::kFolder);
    UFileSelector selector(UFileSelector::kSave, "Save Program", &types, 0, &start);
    bool viewable = false;
    uint32 listPixel = 0;
    OneShot type;
    OneShot giveUp;
    UModalDialog::setBeginHook([&](UModalDialog* dialog) {
        if (!dialog->isKindOf("UFileDialog"))
            return;
        auto* files = static_cast<UFileDialog*>(dialog);
        type.action = [&, files] {
            type.timer = nullptr;
            host.runLoop();
            tp::X11Windowing::present();
            host.runLoop();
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
            for (KeySym key : {XK_l, XK_e, XK_a, XK_d, XK_Return}) {
                XTestFakeKeyEvent(client, XKeysymToKeycode(client, key), True, CurrentTime);
                XTestFakeKeyEvent(client, XKeysymToKeycode(client, key), False, CurrentTime);
            }
            XSync(client, False);
        };
        type.after(0.3);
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
        EXPECT_EQ(std::string(chosen.text()), root + "/lead.fxp");
    }
    fs::remove_all(root);
}

// Each item of the file list shows its icon from the desktop's icon theme:
// the folder icon, the icon of a document's type, and the generic
// document's for a type the theme has no icon of.
TEST_F(X11Dialogs, TheFileListShowsEachItemsIconFromTheIconTheme)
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
    OneShot look;
    UModalDialog::setBeginHook([&](UModalDialog* dialog) {
        if (!dialog->isKindOf("UFileDialog"))
            return;
        auto* files = static_cast<UFileDialog*>(dialog);
        look.action = [&, files] {
            look.timer = nullptr;
            host.runLoop();
            tp::X11Windowing::present();
            host.runLoop();
            Shot picture(client, files, "x11-file-dialog-icons");
            UFileListView* list = files->getList();
            for (const Case& c : cases) {
                const int32 row = list->findRow(c.item);
                UPoint middle(4 + UFileListView::kIconSize / 2, row * list->getRowHeight() + list->getRowHeight() / 2);
                list->frameToWindow(middle);
                shown.push_back(row < 0 ? 0u : picture.at(middle.h, middle.v));
            }
            files->cancel();
        };
        look.after(0.3);
    });
    selector.run();
    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], cases[i].rgb) << cases[i].item;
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
