/*
 * Lets the user pick the ports a MIDI device connects to and stores the pick. build gives each
 * side a menu whose value works on a private port; a menu change returns through update, which
 * moves that port's connection and signals the view and its parent. The device itself is left
 * alone until notify receives "Apply", when apply writes the settings and reopens it. The custom
 * view lets the base class build the menus first and then restyles them.
 */
#include "devices/PMidiSetupView.h"

#include "core/CmString.h"
#include "core/FMessage.h"
#include "devices/PDevice.h"
#include "devices/PMidiDevice.h"
#include "devices/PMidiInput.h"
#include "devices/PMidiOutput.h"
#include "devices/PPortQuery.h"
#include "devices/PPortValue.h"
#include "devices/PStudio.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/graphics/UScheme.h"

namespace {

UTranslatableString kTextMidiInput("MIDI Input");
UTranslatableString kTextMidiOutput("MIDI Output");

// What the settings hold for a side without a port.
constexpr const char* kNotConnected = "Not Connected";
constexpr int32 kMenuStyle = 0x10001;
constexpr int32 kMenuDisplayWidth = 276;

struct Metrics
{
    int32 margin;
    int32 fieldHeight;
};

// Both measures fall back to 0 without a scheme, so the menus then have no height and all start at
// the top.
Metrics schemeMetrics()
{
    UScheme* scheme = UScheme::getScheme();
    return {scheme ? scheme->getMetric(UScheme::kMargin) : 0, scheme ? scheme->getMetric(UScheme::kDataFieldHeight) : 0};
}

// The port's owner, when that is a device.
PDevice* deviceOf(PPort* port)
{
    // A port's owner is a plain CmObject, so its kind is checked before the cast. No port, no
    // owner and an owner of another kind all give null.
    CmObject* owner = port ? port->getDevice() : nullptr;
    return owner && owner->isKindOf("PDevice") ? static_cast<PDevice*>(owner) : nullptr;
}

void storeText(const char* group, const char* key, const char* text)
{
    auto* value = new CmString(text);
    PStudio::setSetting(group, key, value);
    // Gives up only the reference that came with new.
    value->release();
}

}  // namespace

CM_REGISTER_CLASS(PMidiSetupView, CmObject, 0);

CmObject* PMidiSetupView::clone() const
{
    // A set-up view belongs to its window and its private ports: no copies.
    return nullptr;
}

// The private ports must exist before build runs, since build connects them and makes the values
// on them. The 400 by 350 frame is a start value that build replaces by fitting the view to its
// menus.
PMidiSetupView::PMidiSetupView(PDevice* setUp) : UView(URect(0, 0, 400, 350)), device(setUp)
{
    fakeOutput = new PMidiOutput(nullptr, "Fake", nullptr);
    fakeInput = new PMidiInput(nullptr, "Fake", nullptr, nullptr, 0);
    build();
}

PMidiSetupView::~PMidiSetupView()
{
    // The values watch the private ports: they go first.
    if (inputValue)
        inputValue->release();
    // The links are cut before the release, so that no connected port is left pointing at a
    // private port that is going away.
    fakeInput->disconnectAll();
    fakeInput->release();
    if (outputValue)
        outputValue->release();
    fakeOutput->disconnectAll();
    fakeOutput->release();
}

void PMidiSetupView::build()
{
    const Metrics metrics = schemeMetrics();
    URect rect(0, 0, getWidth(), metrics.fieldHeight);
    struct Side
    {
        PPort* devicePort;
        PPort* fake;
        PPortValue** value;
        int16 direction;
        const char* title;
        int32 tag;
        bool input;
    };
    // The directions cross: a device's input is fed by another port's output, so the input side
    // offers outputs and the output side offers inputs. With a null device both device ports are
    // null, no menu is made and both values stay null.
    const Side sides[] = {
        {device ? device->getInput(0) : nullptr, fakeInput, &inputValue, PPortQuery::kOutputs, kTextMidiInput.getText(),
         kInputTag, true},
        {device ? device->getOutput(0) : nullptr, fakeOutput, &outputValue, PPortQuery::kInputs,
         kTextMidiOutput.getText(), kOutputTag, false},
    };
    for (const Side& side : sides) {
        // A side without a port also takes no row, because the offset at the end of the loop is
        // skipped with it.
        if (!side.devicePort)
            continue;
        // The menu starts on what the device is connected to now, else on
        // what it will connect to when opened.
        PPort* current = side.devicePort->getConnectionCount() > 0 ? side.devicePort->getConnection(0)
                                                                   : PMidiDevice::findRememberedPort(device, side.input);
        // Connected before the PPortValue is made, so that the value starts on a port that already
        // shows the current choice.
        if (current)
            side.fake->connect(current);
        PPortQuery query(side.direction, "midi");
        query.excludeSubtype("virtual");
        query.excludeSubtype("proxy");
        *side.value = new PPortValue(side.fake, query);
        auto* menu = new UOptionMenu(rect, kMenuStyle, *side.value, side.title, kMenuDisplayWidth);
        // update uses this tag to find the side again.
        menu->setController(this, side.tag);
        addSubView(menu);
        // With a margin of 5 and a field height of 20 the second menu starts at 25.
        rect.offset(0, metrics.margin + metrics.fieldHeight);
    }
    sizeToContent(metrics.margin, metrics.margin);
}

void PMidiSetupView::update(CmObject* changedObject, int32 code)
{
    if (!changedObject || !changedObject->isKindOf("UValue")) {
        UView::update(changedObject, code);
        return;
    }
    const int32 tag = static_cast<UValue*>(changedObject)->getTag();
    PPortValue* value = tag == kInputTag ? inputValue : tag == kOutputTag ? outputValue : nullptr;
    // The tag alone does not settle it, as another control's value may carry the same number; the
    // object must also be this view's own value. Everything else goes to the base class.
    if (!value || changedObject != static_cast<CmObject*>(value)) {
        UView::update(changedObject, code);
        return;
    }
    PPort* fake = tag == kInputTag ? static_cast<PPort*>(fakeInput) : static_cast<PPort*>(fakeOutput);
    // The value watches the private port, so the choice is read before disconnectAll changes that
    // port. A null choice leaves the port unconnected.
    PPort* chosen = value->getPort();
    fake->disconnectAll();
    if (chosen)
        fake->connect(chosen);
    changed(1);
    if (UView* parentView = getParent())
        parentView->changed(1);
}

int32 PMidiSetupView::notify(FMessage* message)
{
    // Without a device there is nothing to store or reopen, so "Apply" then goes to the base class
    // like any other message. apply relies on this check.
    if (message && message->is("Apply") && device) {
        apply();
        return 1;
    }
    return UView::notify(message);
}

void PMidiSetupView::apply()
{
    const char* group = device->FNode::getName().text();
    struct Side
    {
        PPortValue* value;
        const char* deviceKey;
        const char* portKey;
    };
    const Side sides[] = {{inputValue, "InputDevice", "InputPort"}, {outputValue, "OutputDevice", "OutputPort"}};
    for (const Side& side : sides) {
        // A side without a menu has no value and is stored as not connected under both keys, which
        // replaces whatever the settings held for it.
        PPort* port = side.value ? side.value->getPort() : nullptr;
        FString deviceText(kNotConnected);
        if (PDevice* owner = deviceOf(port))
            owner->getIdString(deviceText);
        storeText(group, side.deviceKey, deviceText.text());
        storeText(group, side.portKey, port ? port->getSystemName().text() : kNotConnected);
    }
    // Comes after both sides are stored, since the device connects its own ports by the stored
    // choice.
    device->reopen();
}

// ---- PMidiCustomSetupView ---------------------------------------------------------------

CmObject* PMidiCustomSetupView::clone() const { return nullptr; }

// The base constructor has already built the menus, so they are found by walking the sub-views.
// The labels are only read during the call.
PMidiCustomSetupView::PMidiCustomSetupView(PDevice* setUp, const Label* labels, int32 labelCount, int32 style,
                                           int32 textExtent)
    : PMidiSetupView(setUp)
{
    const int32 height = schemeMetrics().fieldHeight;
    URect rect(0, 0, 300, height);
    int32 next = 0;
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view)) {
        if (view->isKindOf("UOptionMenu")) {
            auto* menu = static_cast<UOptionMenu*>(view);
            menu->setFrame(rect);
            menu->setStyle(style);
            menu->setTextExtent(textExtent);
            // next counts menus, not sub-views: with one label and two menus the first menu gets
            // the label and the second keeps its own title and tool tip.
            if (labels && next < labelCount) {
                menu->setName(labels[next].title);
                menu->setToolTip(labels[next].toolTip);
                ++next;
            }
        }
        // The row moves on for each sub-view, whether it is a menu or not. With a height of 20 the
        // rows start at 0, 23 and 46.
        rect.offset(0, height + 3);
    }
}
