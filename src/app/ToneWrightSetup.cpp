/*
 * Builds the set-up dialog's values, reacts to their changes and keeps the stored settings in
 * step. The constructor creates every value under the name and tag the template text uses,
 * update() acts on each change by tag, and the destructor writes tempo and signature to the
 * settings pool. Tempo and signature pass through three process-wide variables, from which
 * sendTimeInfo hands them to the host together with the driver's sample rate. A driver change goes
 * through selectDriver, which stops audio, swaps the driver and rebuilds table and list before
 * starting again. The routing object is followed only while audio is present.
 */
#include "app/ToneWrightSetup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/RewireSlaveMode.h"
#include "app/StartupTrace.h"
#include "app/ToneWrightAudio.h"
#include "app/ToneWrightMidi.h"
#include "app/VstHost.h"
#include "app/VstPlug.h"
#include "app/VstPlugRouting.h"
#include "app/VstPlugRoutingDef.h"
#include "archive/FDefaultPool.h"
#include "audio/AsioSetup.h"
#include "core/FInitializer.h"
#include "devices/PMidiInput.h"
#include "devices/PPortValue.h"
#include "frame/UTranslatableString.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UAlert.h"
#include "gui/views/UWindow.h"
#include "skin/FViewNode.h"
#include "skin/UIWizard.h"

namespace {

// selectDriver uses this text as a snprintf format with one string argument, so a translation has
// to keep exactly one %s.
UTranslatableString kTextDriverFailed("Failed to open ASIO Device \"%s\"!");

constexpr const char* kTempoKey = "Tempo";
constexpr const char* kNumeratorKey = "SigNumerator";
constexpr const char* kDenominatorKey = "SigDenominator";
constexpr const char* kHybridKey = "HybridRewireMode";
// These defaults serve twice: as the first remembered values and as the replacement for stored
// values out of range.
constexpr int32 kDefaultTempo = 120;
constexpr int32 kDefaultSignature = 4;

// The routing table's look: lines between rows and columns, a title row.
constexpr uint64 kMatrixStyle = 393242;
constexpr int32 kMatrixHeaderHeight = 16;
constexpr int32 kScrollBarWidth = 16;

// The process keeps the last tempo and signature the dialog knew.
int32 rememberedTempo = kDefaultTempo;
int32 rememberedNumerator = kDefaultSignature;
int32 rememberedDenominator = kDefaultSignature;

// The set-up window's layout. Written with single quotes; they become double
// quotes before the text is parsed.
const char* const kSetupTemplate =
    "<skin>"
    "<scheme>"
    "<color name='valuebar' value='#A0A0A0'/>"
    "<color name='valuebarback' value='#A0A0A0'/>"
    "<color name='valuebarhandle' value='#303030'/>"
    "</scheme>"
    "<templates>"
    "<template name='ToneWrightSetup'>"
    "<rowcol style='vertical' attach='all'>"
    "<variant condition='asioMode'>"
    "<decor style='groupframe' title='AUDIO' attach='all'>"
    "<rowcol style='vertical'>"
    "<optmenu name='asioDevice' size='0,0,300,22' title='ASIO Device' style='border title-left' displaywidth='200' "
    "attach='top left'/>"
    "<view name='routingMatrix' size='0,0,300,100' attach='all'/>"
    "<switch name='asioControlPanel' style='push' title='ASIO Control Panel' attach='left bottom'/>"
    "</rowcol>"
    "</decor>"
    "<decor style='groupframe' title='MIDI' attach='left right bottom'>"
    "<rowcol style='vertical'>"
    "<view size='0,0,300,1' attach='left right top'/>"
    "<checkbox name='hybridMode' title='Enable Hybrid Rewire Mode (it requires restart!)'/>"
    "<optmenu name='midiInput' size='0,0,300,22' title='MIDI Input' style='border title-left' displaywidth='200' "
    "attach='left bottom'/>"
    "<switch name='midiReset' style='push' title='Reset MIDI' attach='left bottom'/>"
    "</rowcol>"
    "</decor>"
    "<decor style='groupframe' title='TEMPO' attach='left right bottom'>"
    "<view size='0,0,300,1'/>"
    "<rowcol style='horizontal'>"
    "<label title='Tempo'/>"
    "<valuebox name='tempo' size='0,0,49,25' style='border popup-slider horiz-valuebar'/>"
    "<view size='0,0,20,25'/>"
    "<label title='Time Sign.'/>"
    "<valuebox name='sigNumerator' size='0,0,45,25' style='border popup-slider horiz-valuebar'/>"
    "<valuebox name='sigDenominator' size='0,0,45,25' style='border popup-slider horiz-valuebar'/>"
    "</rowcol>"
    "</decor>"
    "</variant>"
    "<variant condition='NOT asioMode'>"
    "<decor style='groupframe' title='MIDI' attach='all'>"
    "<rowcol style='vertical'>"
    "<checkbox name='hybridMode' title='Enable Hybrid Rewire Mode (it requires restart!)'/>"
    "<optmenu name='midiInput' size='0,0,300,22' title='MIDI Input' style='border title-left' displaywidth='200'/>"
    "<switch name='midiReset' style='push' title='Reset MIDI'/>"
    "</rowcol>"
    "</decor>"
    "</variant>"
    "<align size='0,0,300,30' style='right bottom' attach='right bottom left'>"
    "<switch name='close' style='push' title='Close'/>"
    "</align>"
    "</rowcol>"
    "</template>"
    "</templates>"
    "</skin>";

// False when there is no wizard or the text does not parse.
bool addGlobalTemplate()
{
    return ToneWrightSetup::addTemplate(UIWizard::instance());
}

// The template has to be in the global wizard before the dialog asks for it by name.
const FInitializer setupTemplateInitializer(addGlobalTemplate, "ToneWrightSetup", nullptr);

// An absent key gives the fallback, whatever the failed read may have left in the local variable.
int32 storedInt(const char* key, int32 fallback)
{
    int32 value = fallback;
    if (!FDefaultPool::instance()->getInt(ToneWrightSetup::kSettingsGroup, key, &value))
        return fallback;
    return value;
}

// True only while a driver is open and has a non-empty name. Index -1 asks for the open driver's
// own name, and the buffer must hold the 64 characters both callers provide.
bool currentDriverName(AsioSetup* setup, char* name)
{
    return setup && setup->getCurrentDriverIndex() >= 0 && setup->getDriverName(-1, name) && name[0];
}

}  // namespace

// ---- stored tempo and signature ---------------------------------------------------

int32 ToneWrightSetup::getRememberedTempo() { return rememberedTempo; }

int32 ToneWrightSetup::getRememberedNumerator() { return rememberedNumerator; }

int32 ToneWrightSetup::getRememberedDenominator() { return rememberedDenominator; }

// A key that is absent takes the remembered value, not the default. Stored 300 with 3/4 reads as
// 120 and 3/4; stored 90 with 7/32 reads as 90 and 4/4.
void ToneWrightSetup::readStoredTempo(int32& tempo, int32& numerator, int32& denominator)
{
    tempo = storedInt(kTempoKey, rememberedTempo);
    numerator = storedInt(kNumeratorKey, rememberedNumerator);
    denominator = storedInt(kDenominatorKey, rememberedDenominator);
    // A settings file edited by hand, or from another program, may hold what
    // the dialog could never set: such values read as the defaults.
    if (tempo < kMinTempo || tempo > kMaxTempo)
        tempo = kDefaultTempo;
    // The two parts are judged as a pair: one bad part resets both, so 7/32 becomes 4/4 and not
    // 7/4.
    if (numerator < kMinSignature || numerator > kMaxSignature || denominator < kMinSignature ||
        denominator > kMaxSignature) {
        numerator = kDefaultSignature;
        denominator = kDefaultSignature;
    }
    // From here on sendTimeInfo uses what was read. The settings pool itself is not touched; only
    // the destructor writes these keys.
    rememberedTempo = tempo;
    rememberedNumerator = numerator;
    rememberedDenominator = denominator;
}

bool ToneWrightSetup::addTemplate(UIWizard* wizard)
{
    if (!wizard)
        return false;
    std::string text(kSetupTemplate);
    // Every single quote is replaced, so name='tempo' becomes name="tempo"; a title in the
    // template therefore cannot contain an apostrophe.
    for (char& c : text)
        if (c == '\'')
            c = '"';
    return wizard->parseDescription(text.c_str());
}

// ---- the controller -------------------------------------------------------------------

ToneWrightSetup::ToneWrightSetup() : standAlone(!gRewireSlaveMode.load())
{
    // In slave mode the pointer stays null, which also makes withAudio false and leaves the audio
    // and tempo values disabled.
    ToneWrightAudio* audio = standAlone ? ToneWrightAudio::getInstance() : nullptr;
    const bool withAudio = audio && AsioSetup::getInstance();

    // The values are created even when they are disabled, since the destructor and fillDriverList
    // look them up by tag in either mode.
    UStringListValue* drivers = values.newStringListValue(this, kDriverTag, "asioDevice");
    drivers->setEnabled(standAlone && withAudio);
    values.newValue(this, kControlPanelTag, "asioControlPanel")->setEnabled(standAlone && withAudio);

    ToneWrightMidi* midi = ToneWrightMidi::instance();
    PMidiInput* input = midi ? midi->getInputPort() : nullptr;
    if (input) {
        // The port being set is an input, so the choices offered are the MIDI outputs it can be
        // connected to.
        PPortQuery query(PPortQuery::kOutputs, "midi");
        values.addValue(new PPortValue(input, query), this, kMidiInputTag, "midiInput");
    } else {
        // A disabled plain list stands in under the same name and tag. It is not a PPortValue,
        // which update() checks before it casts.
        values.newStringListValue(this, kMidiInputTag, "midiInput")->setEnabled(false);
    }
    values.newValue(this, kMidiResetTag, "midiReset")->setEnabled(input != nullptr);

    int32 tempo = 0;
    int32 numerator = 0;
    int32 denominator = 0;
    // Reading first brings the numbers into range, so each one set below lies within the limits of
    // its value.
    readStoredTempo(tempo, numerator, denominator);
    struct Number
    {
        int32 tag;
        const char* name;
        int32 min;
        int32 max;
        int32 value;
    };
    const Number numbers[] = {{kTempoTag, "tempo", kMinTempo, kMaxTempo, tempo},
                              {kNumeratorTag, "sigNumerator", kMinSignature, kMaxSignature, numerator},
                              {kDenominatorTag, "sigDenominator", kMinSignature, kMaxSignature, denominator}};
    for (const Number& n : numbers) {
        UIntValue* value = values.newIntValue(n.min, n.max, this, n.tag, n.name);
        value->setValue(n.value);
        value->setEnabled(standAlone && withAudio);
    }
    values.newValue(this, kCloseTag, "close");
    // An absent key reads as 0, which is off; any stored number other than 0 counts as on.
    values.newValue(this, kHybridTag, "hybridMode")->setValue(storedInt(kHybridKey, 0) != 0 ? 1 : 0);

    // This comes last because fillDriverList needs the driver value to exist already.
    if (standAlone && withAudio) {
        fillDriverList();
        routing = audio->getRouting();
        if (routing)
            routing->addDependent(this);
    }
}

ToneWrightSetup::~ToneWrightSetup()
{
    // The values are read before removeAll empties the container. The hybrid switch is missing
    // here because update() stores it at each change.
    FDefaultPool* pool = FDefaultPool::instance();
    pool->setInt(kSettingsGroup, kTempoKey, values.getValueByTag(kTempoTag));
    pool->setInt(kSettingsGroup, kNumeratorKey, values.getValueByTag(kNumeratorTag));
    pool->setInt(kSettingsGroup, kDenominatorKey, values.getValueByTag(kDenominatorTag));
    // The routing may outlive this controller, so it must drop its pointer to it before the object
    // is gone.
    stopFollowingRouting();
    values.removeAll();
}

bool ToneWrightSetup::isA(const char* name) const { return name && std::strcmp(name, "ToneWrightSetup") == 0; }

bool ToneWrightSetup::isKindOf(const char* name) const
{
    // The qualified call tests this class's own name even when a subclass overrides isA.
    return ToneWrightSetup::isA(name) || FController::isKindOf(name);
}

// The controller owns live connections to the audio side: it is not copied.
CmObject* ToneWrightSetup::clone() const { return nullptr; }

UValue* ToneWrightSetup::findValue(const char* name) { return values.findValue(name); }

bool ToneWrightSetup::checkCondition(const char* name)
{
    // This picks one of the template's two variants: true builds the one with audio, routing and
    // tempo, false the one with MIDI alone.
    return standAlone && name && std::strcmp(name, "asioMode") == 0;
}

UView* ToneWrightSetup::createView(FViewNode* node, UIDescription*)
{
    // A second "routingMatrix" node gets null, because matrixView and routingDef can follow only
    // one table.
    if (matrixView || !node || !node->getName() || std::strcmp(node->getName(), "routingMatrix") != 0)
        return nullptr;
    ToneWrightAudio* audio = standAlone ? ToneWrightAudio::getInstance() : nullptr;
    if (!audio)
        return nullptr;
    routingDef = new VstPlugRoutingDef(audio, AsioSetup::getInstance());
    auto* columns = new UColumnList;
    columns->addColumn(100, "VSTi Output", 0, 0);
    columns->addColumn(15, "", 0, 0);
    columns->addColumn(300, "ASIO Output", 0, 0);
    matrixView = new UMatrixView(node->getRect(), kMatrixStyle, routingDef, columns, kMatrixHeaderHeight, 0);
    matrixView->setScrollBarWidth(kScrollBarWidth);
    // The row count is handed over explicitly, here and again in refreshMatrix, whenever the
    // outputs may have changed.
    matrixView->setRowCount(routingDef->getRowCount());
    return matrixView;
}

// Clearing the pointer makes a second call do nothing, which happens when the routing is destroyed
// first and the controller's destructor follows.
void ToneWrightSetup::stopFollowingRouting()
{
    if (routing)
        routing->removeDependent(this);
    routing = nullptr;
}

void ToneWrightSetup::update(CmObject* subject, int32 message)
{
    // The null test matters: once the routing is dropped, a null subject would compare equal to
    // it.
    if (subject && subject == routing) {
        if (message == VstPlugRouting::kDestroyed) {
            // The audio side shut down before the dialog: the table stays as
            // it is and changes nothing any more.
            stopFollowingRouting();
            if (routingDef)
                routingDef->forgetAudio();
            return;
        }
        // The routing follows the driver: one opened in the player's own
        // time (a fallback, a server that came) shows in the pop-up too.
        refreshMatrix();
        fillDriverList();
        return;
    }
    // The type is checked before the cast below; subjects of other kinds go to the base class and
    // send no time info.
    if (!subject || !subject->isKindOf("UValue")) {
        FController::update(subject, message);
        return;
    }
    auto* value = static_cast<UValue*>(subject);
    switch (value->getTag()) {
    case kDriverTag:
        selectDriver(value->getValue());
        break;
    case kControlPanelTag:
        // Only a non-zero value opens the panel, so the switch going back to 0 does nothing.
        if (value->getValue() != 0)
            if (AsioSetup* setup = AsioSetup::getInstance())
                setup->showControlPanel();
        break;
    case kMidiInputTag: {
        ToneWrightMidi* midi = ToneWrightMidi::instance();
        PMidiInput* input = midi ? midi->getInputPort() : nullptr;
        if (input && value->isKindOf("PPortValue")) {
            PPort* chosen = static_cast<PPortValue*>(value)->getPort();
            // Old connections go first, so the input ends up with the chosen port as its one
            // source, or with none when the choice holds no port.
            input->disconnectAll();
            if (chosen)
                input->connect(chosen);
        }
        break;
    }
    case kMidiResetTag:
        if (ToneWrightMidi* midi = ToneWrightMidi::instance())
            midi->resetMidi();
        break;
    case kTempoTag:
        // Only the remembered value changes here; sendTimeInfo after the switch passes it on, and
        // the pool gets it when the controller goes.
        rememberedTempo = value->getValue();
        break;
    case kNumeratorTag:
        rememberedNumerator = value->getValue();
        break;
    case kDenominatorTag:
        rememberedDenominator = value->getValue();
        break;
    case kCloseTag:
        // Until setDialog has been called there is no window to close, and the change is ignored.
        if (value->getValue() != 0 && dialog)
            UWindow::postClose(dialog);
        break;
    case kHybridTag:
        FDefaultPool::instance()->setInt(kSettingsGroup, kHybridKey, value->getValue() != 0 ? 1 : 0);
        break;
    default:
        break;
    }
    // Every value change ends here, whichever tag it had; the routing branch above returns
    // earlier.
    sendTimeInfo();
}

void ToneWrightSetup::sendTimeInfo()
{
    AsioSetup* setup = AsioSetup::getInstance();
    VstHost* host = VstHost::getInstance();
    if (!setup || !host)
        return;
    // The host ignores a sample rate below 16000 and keeps the one it had, so a rate of 0 would
    // leave its initial 48000 in place. The dialog's lowest tempo, 20, is above the host's own
    // floor of 10.
    host->setTimeInfo(setup->getSampleRate(), double(rememberedTempo), rememberedNumerator, rememberedDenominator);
}

void ToneWrightSetup::fillDriverList()
{
    auto* list = static_cast<UStringListValue*>(values.findValueByTag(kDriverTag));
    if (!list)
        return;
    list->removeAllStrings();
    AsioSetup* setup = AsioSetup::getInstance();
    const int32 count = setup ? setup->getDriverCount() : 0;
    int32 listed = 0;
    // The layer's count may be older than its list of devices: only names it gives.
    for (char name[64] = {}; listed < count && setup->getDriverName(listed, name); ++listed)
        list->addString(name);
    // The maximum is the last index: three names give 2, and an empty list gives 0 rather than -1.
    // Listing stops at the first index without a name, so a count of 5 with names for 0 to 2 also
    // gives 2.
    list->setMax(listed > 0 ? listed - 1 : 0);
    const int32 current = setup ? setup->getCurrentDriverIndex() : -1;
    // With no driver open the index is negative and the first entry is shown.
    list->setValue(current >= 0 ? current : 0);
}

void ToneWrightSetup::refreshMatrix()
{
    if (!matrixView || !routingDef)
        return;
    // The outputs are read first, because the row count below has to match the driver that is open
    // now.
    routingDef->readDriverOutputs();
    matrixView->setRowCount(routingDef->getRowCount());
    matrixView->invalidate(URect(0, 0, matrixView->getWidth(), matrixView->getHeight()));
}

// Whether the open succeeds or fails, control reaches the common end, which restores the routing,
// redraws and starts audio again. Only a missing audio object leaves early, before anything was
// stopped.
void ToneWrightSetup::selectDriver(int32 index)
{
    AsioSetup* setup = AsioSetup::getInstance();
    ToneWrightAudio* audio = ToneWrightAudio::getInstance();
    if (!setup || !audio)
        return;
    // The driver before is known by name: the list may change under a failed open.
    // (Its device may be gone already: the name is what the layer opened.)
    char previous[64] = {};
    // Unlike currentDriverName this does not ask for a valid index, so a driver that has left the
    // list still counts as the one to return to.
    const bool hadDriver = setup->getDriverName(-1, previous) && previous[0];
    // Audio stops and the routing is stored while the old driver is still in place; restoreRouting
    // below is the counterpart for whichever driver is open by then.
    setup->stop();
    audio->storeRouting();

    // The driver the user saw in the list, found by name: the layer's list
    // may have changed since the dialog filled its own.
    auto* list = static_cast<UStringListValue*>(values.findValueByTag(kDriverTag));
    const char* listed = list ? list->getStringAt(index) : nullptr;
    const FString chosen(listed ? listed : "");
    // An index without a text gives -1 and no open is tried. If the user picked entry 2 and an
    // earlier device has since vanished, the search finds the same name at 1.
    const int32 found = chosen.isEmpty() ? -1 : setup->findDriver(chosen.text());
    char now[64] = {};
    // The layer may also fall back to another driver by itself.
    const bool opened = found >= 0 && setup->openDriver(found) && currentDriverName(setup, now) &&
                        std::strcmp(now, chosen.text()) == 0;
    // Reached only when the open driver carries the chosen name, so a fallback never counts as the
    // user's choice.
    if (opened)
        audio->setDriverChosen(true);
    if (!opened) {
        char message[512];
        std::snprintf(message, sizeof(message), kTextDriverFailed.getText(), chosen.text());
        tw::app::trace(std::string("alert ") + message);
        UAlert::show(message);
        // Back to the driver before; when that will not open either, the
        // start-up's choice: the built-in device, else the first that opens.
        bool back = false;
        if (hadDriver) {
            // The index is looked up again, and the name compared after opening, for the same
            // reasons as with the chosen driver.
            const int32 before = setup->findDriver(previous);
            back = before >= 0 && setup->openDriver(before) && currentDriverName(setup, now) &&
                   std::strcmp(now, previous) == 0;
        }
        if (!back) {
            const int32 builtIn = setup->findDriver(AsioSetup::getDefaultDriverName());
            // Without the built-in device, index 0 is tried. openFirstDriver runs only if that
            // open fails, and initDriver only if openFirstDriver then succeeds.
            if (!setup->openDriver(builtIn >= 0 ? builtIn : 0) && setup->openFirstDriver())
                setup->initDriver();
            // The driver before stays the choice and comes back when it can.
            if (hadDriver)
                audio->runOnFallback(previous);
        }
    }
    // The order matters: the table and list are rebuilt from the restored routing and the open
    // driver, and audio starts only after that.
    audio->restoreRouting();
    refreshMatrix();
    fillDriverList();
    setup->start();
    // The new driver may run at another sample rate, which the host has to learn.
    sendTimeInfo();
}
