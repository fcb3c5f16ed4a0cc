#pragma once
#include "core/CmObject.h"
#include "gui/controls/IStringListPanel.h"
#include "gui/views/UWindow.h"

class UDocWindow;
class UStringList;

// The string list panel the host offers components: each request through
// the host-class table makes a new panel, whose open builds a document
// window (not shown yet) holding a scrolling UStringList. Texts are copied
// as they arrive. When the last reference goes, a hidden window closes with
// it; a visible one stays on the desktop. A window the user closes first is
// forgotten, and the panel answers as not opened from then on. Main thread.
class UStringListPanel : public CmObject, public IStringListPanel, private ICloseWindowNotification
{
    CM_CLASS(UStringListPanel, CmObject)

public:
    static constexpr int32 kResultOk = 0;
    static constexpr int32 kResultFalse = 1;
    static constexpr int32 kNotInitialized = 5;

    UStringListPanel();
    ~UStringListPanel() override;
    UStringListPanel(const UStringListPanel&) = delete;
    UStringListPanel& operator=(const UStringListPanel&) = delete;

    // IStringListPanel gives the panel face, with a reference.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    int32 open(const char* title) override;
    int32 setVisible(bool show) override;
    int32 addString(const char* text) override;
    int32 removeAll() override;
    int32 getCount() override;

    UDocWindow* getWindow() const { return window; }
    UStringList* getList() const { return list; }

private:
    void onWindowClosed(IWindow* closed) override;

    UStringList* list = nullptr;  // owned by the window's view tree
    UDocWindow* window = nullptr;
};
