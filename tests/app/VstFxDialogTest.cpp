// A program saved and loaded back through the native file system's save and
// open operations, the file chosen in our own file dialog (headless, the
// user's input injected as each dialog begins), with the stand-in
// instrument.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/VstFakeEffect.h"
#include "app/VstPlug.h"
#include "containers/CmLinkedList.h"
#include "frame/UController.h"
#include "gui/dialogs/UFileDialog.h"
#include "gui/dialogs/UFileSelector.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDialog.h"
#include "io/FFileType.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"
#include "io/FileTestFolder.h"
#include "platform/window/WindowSystem.h"

namespace tp = tw::platform;

namespace {

class VstFxDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tp::HeadlessWindowing::reset();
        tp::HeadlessWindowing::useVirtualClock(1000.0);
        controller = new UController;
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        scheme = new UScheme;
        scheme->loadDefaults();
        // Both schemes are noted before setDefaultScheme replaces the default, so that TearDown
        // can put back what was there for the tests that follow.
        savedDefault = UScheme::getDefaultScheme();
        savedCurrent = UScheme::getCurrentScheme();
        UScheme::setDefaultScheme(scheme);
        UDialog::setDialogScheme(scheme);
        // A scripted answer left over from another test must not stand in for the dialog that is
        // to be driven here.
        UFileSelector::clearScript();
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it goes first, before anything it could
        // reach is released.
        UModalDialog::setBeginHook(nullptr);
        desktop->release();
        glue->release();
        controller->release();
        UDialog::setDialogScheme(nullptr);
        UScheme::setDefaultScheme(savedDefault);
        UScheme::setCurrentScheme(savedCurrent);
        // Released only after the dialog scheme and the default scheme have been pointed
        // elsewhere.
        scheme->release();
        tp::HeadlessWindowing::reset();
    }

    // The next file dialog goes to the folder, and there types the name (or
    // chooses the item of that name) and presses Return.
    void answerWith(const std::string& name, bool typed)
    {
        // The name is captured by value because the hook runs later, when the dialog begins. It
        // stays set until the next answerWith replaces it, and modal dialogs of another kind pass
        // through untouched.
        UModalDialog::setBeginHook([this, name, typed](UModalDialog* dialog) {
            if (!dialog->isKindOf("UFileDialog"))
                return;
            auto* files = static_cast<UFileDialog*>(dialog);
            files->openFolder(folder.file(""));
            if (typed) {
                files->typeName(name.c_str());
            } else {
                const int32 row = files->getList()->findRow(name.c_str());
                files->getList()->selectRow(row, false);
            }
            files->key(UKeyCode(0, UModalDialog::kReturnKey, 0));
        });
    }

    UController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
    UScheme* scheme = nullptr;
    UScheme* savedDefault = nullptr;
    UScheme* savedCurrent = nullptr;
    FileTestFolder folder;
};

TEST_F(VstFxDialog, AProgramSavedAndLoadedBackThroughTheFileDialog)
{
    auto source = std::make_unique<VstFakeEffect>(2, 3);
    source->programNames = {"Warm Pad", "Bright Lead"};
    source->values = {{0.25f, 0.5f, 1.0f}, {0.0f, 0.75f, 0.125f}};
    VstPlug* from = new VstPlug("plugin");
    from->setEffect(&source->effect);

    CmLinkedList types;
    // The list only refers to the file type, which VstPlug hands out; it must not free it.
    types.setOwnership(CmContainer::kNotOwned);
    types.add(VstPlug::getProgramFileType());
    FNFileSystem* files = FNFileSystem::getInstance();

    // Typed without an extension; the path checked below ends in .fxp, so saving has to add it.
    answerWith("Round Trip", true);
    FNPath* saved = files->browseSave("Save", &types, 0, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(saved, nullptr);
    FString savedText;
    saved->getFullPath(savedText);
    EXPECT_EQ(std::string(savedText.text()), folder.file("Round Trip.fxp"));
    FStream* out = files->openForWrite(saved, 0, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(from->writeProgram(out), 1);
    // Closed before the file is opened again for reading, so that everything written is in it.
    files->closeStream(out);
    saved->release();

    answerWith("Round Trip.fxp", false);
    FNPath* opened = files->browseOpen("Open", &types, 0, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(opened, nullptr);
    auto target = std::make_unique<VstFakeEffect>(2, 3);
    // Program 0 was saved, and the load has to land in program 1: the record names no slot, so the
    // loading plug-in's current program decides.
    target->current = 1;
    VstPlug* to = new VstPlug("plugin");
    to->setEffect(&target->effect);
    FStream* in = files->openForRead(opened, 0, nullptr);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(to->readProgram(in), 1);
    files->closeStream(in);
    opened->release();
    EXPECT_EQ(target->programNames[1], "Warm Pad");
    EXPECT_EQ(target->values[1], (std::vector<float>{0.25f, 0.5f, 1.0f}));
    types.removeAll();
    // The plugs go before the fakes they point to, which the unique_ptrs free at the end of the
    // test.
    to->release();
    from->release();
}

}  // namespace
