#pragma once
// The window of an editor of two units, as a running application shows it:
// the tool box as its tool bar over the two units' frames side by side, each
// frame holding a viewer of two rectangles, with a skin that has the tool
// buttons' bitmaps. The window closes and everything goes with the object.
#include "editing/GEditController.h"
#include "gui/RunningApplicationTestSupport.h"
#include "gui/bitmaps/BitmapTestSupport.h"
#include "gui/views/UWindowEventHandler.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

#include "EditorTestSupport.h"

namespace editortest {

// A concrete editor of two units: the tool box is its tool bar and the two
// units' frames share the unit area.
class TwoPaneEditor : public GEditController
{
public:
    UView* createToolbar() override { return createToolGroup(URect(0, 0, 10, 30)); }
    UView* createUnitView(const URect& frame) override
    {
        auto* area = new UView(frame);
        const int32 half = frame.getWidth() / 2;
        const int32 height = frame.getHeight();
        for (int32 i = 0; i < 2; ++i)
            if (UView* unitView = getUnit(i)->createView(URect(i * half, 0, (i + 1) * half, height)))
            {
                unitView->setSizeMode(0xF00);
                area->addSubView(unitView);
            }
        return area;
    }
};

// The skin bitmaps of the tool buttons: four states stacked, each state a
// square of kButton pixels, off light, on dark.
constexpr int32 kButton = 24;

inline UBitmap* buttonBitmap(int32 width, int32 height)
{
    UBitmap* bitmap = makeTestBitmap(width, height, {255, 0xD0, 0xD0, 0xD0});
    for (int32 y = kButton; y < height; ++y)
        for (int32 x = 0; x < width; ++x)
            setTestPixel(bitmap, x, y, {255, 0x40, 0x40, 0x40});
    bitmap->invalidate();
    return bitmap;
}

struct ToolSkin
{
    ToolSkin()
    {
        wizard = new UIWizard;
        auto* description = new UIDescription;
        for (const char* name : {"bmToolButton", "bmOptionToolButton"})
        {
            UBitmap* bitmap = buttonBitmap(kButton, 4 * kButton);
            description->addBitmap(name, bitmap, nullptr, false);
            bitmap->release();
        }
        UBitmap* popup = buttonBitmap(kButton + 1, 4 * kButton + 1);
        description->addBitmap("bmOnOffButtonToolBox", popup, nullptr, false);
        popup->release();
        wizard->setDescription(description);
        description->release();
    }
    ~ToolSkin() { wizard->release(); }
    ToolSkin(const ToolSkin&) = delete;
    ToolSkin& operator=(const ToolSkin&) = delete;
    UIWizard* wizard;
};

class EditorWindowScene : public RunningApplication
{
public:
    EditorWindowScene() : RunningApplication(URect(0, 0, 10, 10), "unused", false)
    {
        first = new TestUnit("first", &log);
        second = new TestUnit("second", &log);
        auto* pencil = new PencilTool;
        pencil->addOption("thin", 10, nullptr, nullptr);
        pencil->addOption("thick", 20, nullptr, nullptr);
        first->addTool(new ArrowTool);
        first->addTool(pencil);
        first->addTool(new SecretTool(GTool::kHidden));
        second->addTool(new ArrowTool);
        second->addTool(new LineTool);
        editor = new TwoPaneEditor;
        editor->addUnit(first);
        editor->addUnit(second);
        editorWindow = editor->createWindow(URect(40, 40, 440, 260), 0x10);
        UWindowEventHandler::installWindowHandler(editorWindow);
        editorWindow->show();
    }
    ~EditorWindowScene()
    {
        editorWindow->close();
        editor->release();
    }
    EditorWindowScene(const EditorWindowScene&) = delete;
    EditorWindowScene& operator=(const EditorWindowScene&) = delete;

    ToolSkin skin;
    Log log;
    TestUnit* first = nullptr;
    TestUnit* second = nullptr;
    GEditController* editor = nullptr;
    UDocWindow* editorWindow = nullptr;
};

// The colour of the viewers' rectangles and of their background.
constexpr uint32 kRectangleColor = 0x3060C0;
constexpr uint32 kViewerColor = 0xFFFFFF;

}  // namespace editortest
