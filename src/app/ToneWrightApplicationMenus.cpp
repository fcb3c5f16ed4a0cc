// The player's menus and the commands behind them.
#include <string>

#include "app/RewireSlaveMode.h"
#include "app/StartupTrace.h"
#include "app/ToneWrightApplication.h"
#include "app/ToneWrightMidi.h"
#include "app/ToneWrightSetupDialog.h"
#include "app/VstPlug.h"
#include "archive/FDefaultPool.h"
#include "commands/GAction.h"
#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "frame/GHTMLBrowser.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "gui/views/UAlert.h"
#include "gui/views/UKeyCode.h"
#include "platform/vst/Vst2Interface.h"

namespace {

// The menus and alerts below read these through getText() at the moment they need them, so no
// title is cached here.
UTranslatableString kTextFile("File");
UTranslatableString kTextHelp("Help");
UTranslatableString kTextPreferences("Preferences...");
UTranslatableString kTextSaveProgram("Save Program...");
UTranslatableString kTextLoadProgram("Load Program...");
UTranslatableString kTextSaveBank("Save Bank...");
UTranslatableString kTextSaveDefaultBank("Save as Default Bank");
UTranslatableString kTextLoadBank("Load Bank...");
UTranslatableString kTextResetMidi("Reset MIDI");
UTranslatableString kTextQuit("Quit");
UTranslatableString kTextPluginHelp("Help...");
UTranslatableString kTextHomePage("Korvalund Home Page");
UTranslatableString kTextForum("Users Forum");
UTranslatableString kTextUpdates("Product Updates");
// The %s takes the instrument's name here, but the application's title in the quit question below.
UTranslatableString kTextAbout("About %s");
UTranslatableString kTextAskQuit("Do you want to quit %s?");
UTranslatableString kTextSlaveSuffix(" (ReWire Slave Mode)");
UTranslatableString kTextHybridSuffix(" (Hybrid ReWire Slave Mode)");

// Passed as an item title together with tag 0 and no target, so a separator can never be mistaken
// for a command in notify().
constexpr const char* kSeparator = "~-~";
// The File menu's items keep the enabled state they have.
constexpr uint32 kStaticMenu = 0x40;
// The key of "Preferences..." is F1.
constexpr uint8 kF1Key = 40;

// The pages' addresses when the settings name none.
constexpr const char* kDefaultHomePage = "https://www.korvalund.com/";
constexpr const char* kDefaultForum = "https://www.korvalund.com/forum/";
constexpr const char* kDefaultUpdates = "https://www.korvalund.com/updates/";

// Appends an item whose choice is reported to target by its tag. A shortcut is set only when a
// character or a virtual key is given, and it always carries the command modifier: 'S' with 163
// gets one, "Save Bank..." with neither gets none. The result may be null, so callers test it
// before naming the item.
UMenuItem* appendItem(UMenu* menu, const char* title, int32 tag, CmObject* target, char character = 0,
                      uint8 virtualKey = 0)
{
    UMenuItem* item = menu->appendItem(title, tag, target, nullptr, 0);
    if (item && (character || virtualKey))
        item->setShortcut(UKeyCode(character, virtualKey, UKeyCode::kCommand));
    return item;
}

// Null text matches nothing, so an action without a category or name is simply not recognised.
bool isCommand(const char* text, const char* literal)
{
    return text && FString(text).compare(literal, 0) == 0;
}

}  // namespace

// ---- the menu bar ---------------------------------------------------------------------------------

UMenuBar* ToneWrightApplication::createMenuBar()
{
    auto* bar = new UMenuBar;
    // Registers the command under the same category and name that notify() compares in its
    // "Interpret" branch. Changing either string here means changing it there too.
    if (GCommandManager* commands = GCommandManager::instance())
        commands->registerCommand("File", "Preferences...", nullptr);

    // Kept in the member because addDefaultBankItem() later inserts into this menu.
    fileMenu = new UMenu(kTextFile.getText());
    if (UMenuItem* item = appendItem(fileMenu, kTextPreferences.getText(), kPreferencesTag, this, 0, kF1Key))
        item->setName("preferences item");
    fileMenu->appendItem(kSeparator, 0, nullptr, nullptr, 0);
    appendItem(fileMenu, kTextSaveProgram.getText(), kSaveProgramTag, this, 'S', 163);
    appendItem(fileMenu, kTextLoadProgram.getText(), kLoadProgramTag, this, 'O', 159);
    appendItem(fileMenu, kTextSaveBank.getText(), kSaveBankTag, this);
    appendItem(fileMenu, kTextLoadBank.getText(), kLoadBankTag, this);
    fileMenu->appendItem(kSeparator, 0, nullptr, nullptr, 0);
    appendItem(fileMenu, kTextResetMidi.getText(), kResetMidiTag, this, 'R', 162);
    fileMenu->appendItem(kSeparator, 0, nullptr, nullptr, 0);
    if (UMenuItem* item = appendItem(fileMenu, kTextQuit.getText(), kQuitTag, this, 'Q', 161))
        item->setName("quit item");
    bar->addMenu(fileMenu);
    // OR-ing the bit in leaves the menu's other flags as they were.
    fileMenu->setItemFlags(fileMenu->getItemFlags() | kStaticMenu);

    // The help menu stays empty here. Its items depend on what the instrument answers, so
    // addHelpMenuItems() fills it separately.
    auto* help = new UMenu(kTextHelp.getText());
    help->setName("Help");
    bar->setHelpMenu(help);
    return bar;
}

// Needs the menu bar in place, and the instrument too if its own items are to appear. Without an
// instrument only the three web pages are added. Each call appends again, so one call per menu bar
// is enough.
void ToneWrightApplication::addHelpMenuItems()
{
    UMenuBar* bar = UController::getMenuBar();
    UMenu* help = bar ? bar->getHelpMenu() : nullptr;
    if (!help)
        return;
    // The separator belongs to the instrument's help item. Adding both or neither keeps the menu
    // from opening with a separator.
    if (askPlugin(vendorCode("?Hel"), false)) {
        appendItem(help, kTextPluginHelp.getText(), kPluginHelpTag, this);
        help->appendItem(kSeparator, 0, nullptr, nullptr, 0);
    }
    appendItem(help, kTextHomePage.getText(), kHomePageTag, this);
    appendItem(help, kTextForum.getText(), kForumTag, this);
    appendItem(help, kTextUpdates.getText(), kUpdatesTag, this);
    // A yes here also proves that there is an instrument, which is why getPlugin() is used below
    // without a null test.
    if (!askPlugin(vendorCode("?Abo"), false))
        return;
    help->appendItem(kSeparator, 0, nullptr, nullptr, 0);
    const std::string title = tw::app::format(kTextAbout.getText(), getPlugin()->getName());
    if (UMenuItem* item = appendItem(help, title.c_str(), kAboutTag, this))
        item->setName("about item");
}

void ToneWrightApplication::addDefaultBankItem()
{
    // Only an instrument that answers this query gets the item, and createMenuBar() must have run
    // before, since it makes the File menu.
    if (!fileMenu || !askPlugin(vendorCode("?ADB"), false))
        return;
    UMenuItem* saveBank = fileMenu->findItemByTag(kSaveBankTag);
    if (!saveBank)
        return;
    // One past the index of "Save Bank..." puts the new item directly below it and above "Load
    // Bank...". Finding the neighbour by tag works whatever language the titles are in.
    fileMenu->insertItem(fileMenu->getDeepIndexOf(saveBank) + 1, kTextSaveDefaultBank.getText(), kSaveDefaultBankTag,
                         this, nullptr, 0);
}

bool ToneWrightApplication::askPlugin(int32 code, bool command)
{
    VstPlug* instrument = getPlugin();
    // Anything but exactly 1 counts as no, including other non-zero results. The code travels as
    // the value with its first character in the highest byte: "?Hel" is 0x3F48656C. In this file
    // codes starting with '?' are sent as queries and those starting with 'S' as commands.
    return instrument && instrument->dispatcher(effVendorSpecific, kVendorIndex, intptr_t(code), nullptr,
                                                command ? 1.0f : 0.0f) == 1;
}

const char* ToneWrightApplication::getWebAddress(int32 tag)
{
    // Key and fallback are picked by the same tests in the same order, so they always belong to
    // the same page. Any tag other than the home page's or the forum's yields the updates page.
    const char* key = tag == kHomePageTag ? kHomePageKey : tag == kForumTag ? kForumKey : kUpdatesKey;
    const char* fallback = tag == kHomePageTag ? kDefaultHomePage : tag == kForumTag ? kDefaultForum : kDefaultUpdates;
    FDefaultPool* pool = FDefaultPool::instance();
    const char* stored = pool ? pool->getString(kFirstStartGroup, key) : nullptr;
    // Only a web address opens: the setting is the user's file, and the
    // browser bridge would hand anything else to the desktop.
    return stored && *stored && GHTMLBrowser::isValidURL(stored) ? stored : fallback;
}

const char* ToneWrightApplication::getSlaveModeSuffix()
{
    // The range 0 to 1 makes a stored value such as 2 read as the default 0, which gives the plain
    // slave suffix.
    return readSetting(kHybridKey, 0, 0, 1) != 0 ? kTextHybridSuffix.getText() : kTextSlaveSuffix.getText();
}

// ---- the commands ---------------------------------------------------------------------------------

int32 ToneWrightApplication::notify(FMessage* message)
{
    // A case that returns 1 ends the handling here. One that breaks still passes the message on to
    // UApplication::notify() below, as do tags without a case, such as Quit's.
    if (message && message->is("MenuSelect")) {
        const int64 tag = message->getIntAttr("Tag");
        VstPlug* instrument = getPlugin();
        switch (tag) {
            case kPreferencesTag:
                openPreferences();
                break;
            case kSaveProgramTag:
                if (instrument)
                    instrument->saveProgram();
                break;
            case kLoadProgramTag:
                if (instrument)
                    instrument->openProgram();
                break;
            case kSaveBankTag:
                if (instrument)
                    instrument->saveBank();
                break;
            case kLoadBankTag:
                if (instrument)
                    instrument->openBank();
                break;
            case kSaveDefaultBankTag:
                // When the instrument does not answer 1, the message goes on to the frame like an
                // unknown tag.
                if (askPlugin(vendorCode("SADB"), true))
                    return 1;
                break;
            case kPluginHelpTag:
                if (askPlugin(vendorCode("SHel"), true))
                    return 1;
                break;
            case kAboutTag:
                // The instrument's own about box, else the application's.
                if (askPlugin(vendorCode("SAbo"), true))
                    return 1;
                break;
            case kResetMidiTag:
                if (ToneWrightMidi* input = getMidi())
                    input->resetMidi();
                break;
            case kHomePageTag:
            case kForumTag:
            case kUpdatesTag:
                if (GHTMLBrowser* pages = GHTMLBrowser::getBrowser())
                    pages->openURL(getWebAddress(int32(tag)));
                break;
            default:
                break;
        }
    } else if (message && message->is("Interpret")) {
        CmObject* object = message->getObjectAttr("Action");
        // The kind is checked before the cast, because the attribute may hold another object or
        // none.
        if (object && object->isKindOf("GAction")) {
            auto* action = static_cast<GAction*>(object);
            // Both spellings: the first start fires "Preferences", the menu
            // command is registered as "Preferences...".
            if (isCommand(action->getCategory(), "File") &&
                (isCommand(action->getName(), "Preferences") || isCommand(action->getName(), "Preferences..."))) {
                openPreferences();
                return 1;
            }
        }
    }
    // The frame's own answers (Quit, About, a second start); the
    // application level's document commands do not apply to the player.
    return UApplication::notify(message);
}

void ToneWrightApplication::openPreferences()
{
    // At most one set-up dialog exists: while the pointer is set, the open one is raised. update()
    // clears the pointer, after which the next call creates a new dialog.
    if (setupDialog) {
        setupDialog->bringToFront();
        return;
    }
    setupDialog = new ToneWrightSetupDialog;
    if (isSlaveMode()) {
        std::string title = setupDialog->getName().text();
        title += getSlaveModeSuffix();
        setupDialog->setName(title.c_str());
    }
    // Registered before the dialog is shown, so that update() hears from it from the first moment
    // it is visible.
    setupDialog->addDependent(this);
    setupDialog->show();
    tw::app::trace("preferences opened");
}

void ToneWrightApplication::update(CmObject* subject, int32 message)
{
    // Message 2 from the dialog ends the application's hold on it: the dependency is removed and
    // the pointer dropped, without deleting the dialog here. Other messages and subjects go to
    // GApplication.
    if (setupDialog && subject == static_cast<CmObject*>(setupDialog) && message == 2) {
        setupDialog->removeDependent(this);
        setupDialog = nullptr;
        return;
    }
    GApplication::update(subject, message);
}

bool ToneWrightApplication::canQuit()
{
    // A confirmed quit stays confirmed, so later calls during the same shutdown do not ask a
    // second time.
    if (quitConfirmed)
        return true;
    VstPlug* instrument = getPlugin();
    // The question is asked only while the instrument has an editor window. Without one, quitting
    // goes ahead and quitConfirmed stays false.
    if (!instrument || !instrument->getEditorWindow())
        return true;
    const std::string question = tw::app::format(kTextAskQuit.getText(), getTitle());
    // Only the result 1 confirms. Every other answer keeps the program running and leaves the flag
    // unset, so the next attempt asks again.
    if (UAlert::askSaveChanges(question.c_str(), kTextQuit.getText(), kTextCancel.getText()) != 1)
        return false;
    quitConfirmed = true;
    return true;
}
