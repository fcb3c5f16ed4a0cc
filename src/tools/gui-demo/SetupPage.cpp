/*
 * Lays out a set-up form as a column of framed groups with a close row below, and ties its
 * controls to values held by the page. The values have to exist first, because the build functions
 * look them up by name while creating the controls. The entries are fixed demo data, and nothing
 * here acts on a changed value.
 */
#include "tools/gui-demo/SetupPage.h"

#include "gui/bitmaps/ULabel.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/USwitch.h"
#include "gui/controls/UTextSwitch.h"
#include "gui/controls/UValueBox.h"
#include "gui/graphics/URect.h"
#include "gui/layout/UAlignView.h"
#include "gui/layout/UFrame.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UWindow.h"
#include "tools/gui-demo/RoutingTablePage.h"

namespace {

constexpr int32 kMenuStyle = UTextDisplay::kBorder;
constexpr int32 kValueBoxStyle = UTextDisplay::kBorder | UValueBox::kPopupSlider | UValueBox::kHorizValueBar;
constexpr int32 kPageMargin = 10;
constexpr int32 kGroupMargin = 6;
constexpr int32 kRowGap = 6;

// A group frame around a column of its own, sized to hold it.
UFrame* groupAround(const char* title, URowColumn* content)
{
    auto* group = new UFrame(URect(0, 0, 10, 10), UFrame::kGroupFrame, title);
    group->addSubView(content);
    group->setClientSize(URect(0, 0, content->getFrame().right, content->getFrame().bottom), false);
    return group;
}

// Starts at 1 by 1 and has to grow with the views added to it, since groupAround later reads its
// frame. Unlike the page, it does not set kNoAutoSize.
URowColumn* groupColumn()
{
    auto* column = new URowColumn(URect(0, 0, 1, 1), UViewLayouter::kColumn);
    column->setMargins(kGroupMargin, kGroupMargin, 0, kRowGap);
    return column;
}

// The width of 10 is only a start, as kSizeToText fits the label to its text.
ULabel* rowLabel(const char* text)
{
    return new ULabel(URect(0, 0, 10, 25), text, 1, ULabel::kSizeToText);
}

}  // namespace

SetupPage::SetupPage()
    : URowColumn(URect(0, 0, 1, 1), UViewLayouter::kColumn | UViewLayouter::kEqualSize | UViewLayouter::kNoAutoSize)
{
    makeValues();
    // Set while the four parts are added, so that the single layout() call below places them
    // together once all are there.
    suspended = true;
    setMargins(kPageMargin, kPageMargin, 0, kPageMargin);
    addSubView(audio = buildAudioGroup());
    addSubView(midi = buildMidiGroup());
    addSubView(tempo = buildTempoGroup());
    addSubView(closeRow = buildCloseRow());
    suspended = false;
    layout();
}

SetupPage::~SetupPage() = default;

// The last string of each value is the key that the build functions pass to findValue, so a name
// changed here must be changed there too.
void SetupPage::makeValues()
{
    // addStrings is given no count, so the null entry marks the end of the list.
    const char* drivers[] = {"Dummy", "JACK", "ALSA", nullptr};
    values.newStringListValue(nullptr, 1000, "asioDevice")->addStrings(drivers);
    values.newValue(nullptr, 1001, "asioControlPanel");
    const char* ports[] = {"All MIDI Inputs", "Keyboard", nullptr};
    values.newStringListValue(nullptr, 1002, "midiInput")->addStrings(ports);
    values.newValue(nullptr, 1003, "midiReset");
    // The first two arguments are the limits: the tempo runs from 20 to 240 and starts at 120. The
    // two signature values run from 2 to 16 and start as 4/4.
    values.newIntValue(20, 240, nullptr, 1004, "tempo")->setValue(120);
    values.newIntValue(2, 16, nullptr, 1005, "sigNumerator")->setValue(4);
    values.newIntValue(2, 16, nullptr, 1006, "sigDenominator")->setValue(4);
    values.newValue(nullptr, 1007, "close");
    values.newValue(nullptr, 1008, "hybridMode");
}

UView* SetupPage::buildAudioGroup()
{
    URowColumn* column = groupColumn();
    column->addSubView(new UOptionMenu(URect(0, 0, 300, 22), kMenuStyle, values.findValue("asioDevice"), "ASIO Device", 200));
    // addRoutingTable adds the table to the column itself, so no addSubView follows. The position
    // of the call puts the table between the menu and the button.
    routingTable = routingdemo::addRoutingTable(column, URect(0, 0, 300, 100));
    column->addSubView(new UTextSwitch(URect(0, 0, 160, 22), nullptr, "ASIO Control Panel", USwitchBase::kPush,
                                       values.findValue("asioControlPanel")));
    return groupAround("AUDIO", column);
}

UView* SetupPage::buildMidiGroup()
{
    URowColumn* column = groupColumn();
    // An empty strip one pixel high, which adds that pixel and one row gap above the check box.
    column->addSubView(new UView(URect(0, 0, 300, 1)));
    column->addSubView(new UCheckBox(URect(0, 0, 300, 18), values.findValue("hybridMode"),
                                     "Enable Hybrid Rewire Mode (it requires restart!)"));
    column->addSubView(new UOptionMenu(URect(0, 0, 300, 22), kMenuStyle, values.findValue("midiInput"), "MIDI Input", 200));
    column->addSubView(new UTextSwitch(URect(0, 0, 100, 22), nullptr, "Reset MIDI", USwitchBase::kPush,
                                       values.findValue("midiReset")));
    return groupAround("MIDI", column);
}

UView* SetupPage::buildTempoGroup()
{
    URowColumn* column = groupColumn();
    // This strip is 300 wide, like the controls of the other groups, so the column gets that width
    // however narrow the labels turn out.
    column->addSubView(new UView(URect(0, 0, 300, 1)));
    // The labels take the row's height, so their text sits level with the
    // boxes' text.
    auto* row = new URowColumn(URect(0, 0, 1, 1), UViewLayouter::kRow | UViewLayouter::kEqualSize);
    row->setMargins(0, 0, 4, 0);
    row->addSubView(rowLabel("Tempo"));
    row->addSubView(new UValueBox(URect(0, 0, 49, 25), kValueBoxStyle, values.findValue("tempo"), nullptr, -1));
    // An empty view, 20 wide, that sets the tempo apart from the time signature.
    row->addSubView(new UView(URect(0, 0, 20, 25)));
    row->addSubView(rowLabel("Time Sign."));
    row->addSubView(new UValueBox(URect(0, 0, 45, 25), kValueBoxStyle, values.findValue("sigNumerator"), nullptr, -1));
    row->addSubView(new UValueBox(URect(0, 0, 45, 25), kValueBoxStyle, values.findValue("sigDenominator"), nullptr, -1));
    column->addSubView(row);
    return groupAround("TEMPO", column);
}

UView* SetupPage::buildCloseRow()
{
    // The width is 300 + 2 * (6 + 2) = 316: the 300 of the controls plus the group margin and 2
    // more pixels on each side, so the row is planned as wide as a framed group.
    auto* align = new UAlignView(URect(0, 0, 300 + 2 * (kGroupMargin + 2), 30), UAlignView::kRight | UAlignView::kBottom);
    // Attached left and right, the row stretches with the page, while the alignment keeps the
    // button in its lower right corner.
    align->setSizeMode(kAttachLeft | kAttachRight | kAttachBottom);
    align->addSubView(new UTextSwitch(URect(0, 0, 80, 22), nullptr, "Close", USwitchBase::kPush, values.findValue("close")));
    return align;
}

// Fits the window to the page, not the page to the window. The page's frame is final once its
// constructor has run the layout, so it can be read at once.
SetupPage* SetupPage::addTo(UWindow* window)
{
    auto* page = new SetupPage;
    window->addSubView(page);
    window->setSize(UPoint(page->getFrame().right, page->getFrame().bottom));
    // Set only after the window has its new size; attached earlier, the page would be resized
    // along with the window it is meant to measure.
    page->setSizeMode(kAttachAll);
    return page;
}
