/*
 * Builds a strip of equally wide buttons, one per studio panel, and turns a button press into a
 * panel toggle. The constructor puts the panel index into each button's tag and update takes it
 * back out, so a strip fits only the panel order it was built from. PPanelStripFactory finds the
 * strip on the desktop or, failing that, has the studio show one.
 */
#include "devices/PPanelStrip.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "devices/PStudio.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "gui/controls/UTextButton.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UFrame.h"
#include "gui/layout/URowColumn.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"

namespace {

UTranslatableString kTextDevices("Devices");

constexpr uint32 kStripStyle = 8402;
constexpr int32 kColumnStyle = 2;
constexpr int32 kSpacing = 2;
constexpr int32 kFrameStyle = 2;
constexpr int32 kBelowDesktopTop = 100;

}  // namespace

PPanelStrip::PPanelStrip() : UPanel(URect(0, 400, 100, 800), kStripStyle, kTextDevices.getText())
{
    PStudio* studio = PStudio::getStudio();
    const int32 count = studio ? studio->countPanels() : 0;
    UScheme* scheme = getScheme();
    const int32 height = scheme ? scheme->getMetric(UScheme::kButtonHeight) : 20;
    const URect desktop = UDesktop::getDesktopRect();

    auto* column = new URowColumn(URect(0, 0, getWidth(), getHeight()), kColumnStyle);
    column->setMargins(0, 0, kSpacing, kSpacing);
    std::vector<UTextButton*> buttons;
    for (int32 i = 0; i < count; ++i) {
        FString name;
        // Reached only with a studio: without one, count is 0 and the strip has no buttons.
        studio->getPanelName(i, name);
        const UTranslator* translator = UTranslator::instance();
        const char* title = translator ? translator->lookup(name.text()) : name.text();
        auto* button = new UTextButton(URect(0, 0, 100, height), 0, nullptr, title);
        button->sizeToContent(0, 0);
        button->setController(this, kFirstButtonTag + i);
        buttons.push_back(button);
    }
    // Every button as wide as the widest.
    int32 widest = 0;
    // Two passes, as the widest title is known only after all buttons are sized: widths of 60, 85
    // and 72 all become 85.
    for (UTextButton* button : buttons)
        widest = std::max(widest, button->getWidth());
    for (UTextButton* button : buttons) {
        URect frame = button->getFrame();
        frame.right = frame.left + widest;
        button->setFrame(frame, false);
        column->addSubView(button);
    }
    column->sizeToContent(kSpacing, kSpacing);
    URect content = column->getFrame();
    // The frame and the window take the column's final size, so this follows sizeToContent.
    content.moveTo(UPoint(0, 0));
    column->setFrame(content, false);
    addSubView(new UFrame(content, kFrameStyle, nullptr));
    addSubView(column);
    setSize(UPoint(content.getWidth(), content.getHeight()));
    // With a desktop that ends at 1920 and content 120 wide, the left edge lands at 1800.
    setPosition(UPoint(desktop.right - content.getWidth(), desktop.top + kBelowDesktopTop));
    show();
}

bool PPanelStrip::isA(const char* name) const
{
    return name && std::strcmp(name, "PPanelStrip") == 0;
}

bool PPanelStrip::isKindOf(const char* name) const
{
    return PPanelStrip::isA(name) || UPanel::isKindOf(name);
}

void PPanelStrip::update(CmObject* changedObject, int32 code)
{
    if (!changedObject || !changedObject->isKindOf("UValue")) {
        UPanel::update(changedObject, code);
        return;
    }
    const int32 tag = static_cast<UValue*>(changedObject)->getTag();
    // Tags below 1000 belong to no panel button; 1003 toggles panel 3.
    if (tag < kFirstButtonTag)
        return;
    if (PStudio* studio = PStudio::getStudio())
        studio->togglePanel(tag - kFirstButtonTag);
}

// ---- PPanelStripFactory -----------------------------------------------------------------

CmObject* PPanelStripFactory::clone() const { return new PPanelStripFactory(*this); }

UWindow* PPanelStripFactory::createWindow(int32)
{
    UDesktop* desktop = UDesktop::getDesktop();
    if (!desktop)
        return nullptr;
    if (UWindow* strip = desktop->findWindowForModel("PPanelStrip", nullptr))
        return strip;
    if (PStudio* studio = PStudio::getStudio())
        studio->showPanelStrip();
    // Searched again, since the call above hands no window back; null if there is no studio or no
    // strip appeared.
    return desktop->findWindowForModel("PPanelStrip", nullptr);
}

void PPanelStripFactory::ensure()
{
    // The window manager holds the one factory's reference until exit.
    static bool made = false;
    if (made)
        return;
    made = true;
    auto* factory = new PPanelStripFactory;
    // Gives up the creation reference, which leaves the window manager's to keep the factory
    // alive.
    factory->release();
}
