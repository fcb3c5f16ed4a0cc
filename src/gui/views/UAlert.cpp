/*
 * Puts up modal alerts and answers the number of the pressed button, or 0 when none was pressed.
 * The static show and askSaveChanges hand calls from other threads to UThreadUI, and on the main
 * thread meet in present, which picks the no-window answer, the skin form or the standard form. A
 * UAlert lays itself out in its constructor; button values then report to update, which stores the
 * tag through the caller's result pointer and closes the modal loop. Queued script answers and the
 * record of the last alert are shared under scriptLock. The rest offers alerts to components and
 * asks for attention in the background.
 */
#include "gui/views/UAlert.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "containers/CmLinkedList.h"
#include "core/FHostClasses.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "io/FNPath.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/UIconBitmap.h"
#include "gui/bitmaps/UImage.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/UFormatString.h"
#include "gui/controls/UTextButton.h"
#include "gui/controls/UTextView.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UAlignView.h"
#include "gui/layout/URowColumn.h"
#include "gui/values/UValue.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UCustomAlert.h"
#include "gui/views/UDesktop.h"
#include "gui/views/ULanguageInfo.h"
#include "gui/views/UThreadUI.h"
#include "gui/views/UTimer.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/UserAttention.h"
#include "platform/window/WindowSystem.h"
#include "skin/FTemplateNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace tp = tw::platform;

// Constant initialised, so the id is already in place when startup code registers the class under
// it. queryInterface compares against the same value.
constinit const FUID IAlert::iid(0xC0FD6F81, 0x9CA111D5, 0xBECC00A0, 0xC9A636BC);

bool UAlert::useStandardAlerts = true;

namespace {

UTranslatableString textOK("OK");
UTranslatableString textCancel("Cancel");
UTranslatableString textDontSave("Don't Save");
UTranslatableString textSave("Save");
UTranslatableString textDontShowAgain("Do not show this message again");

// ---- runs without a user: the script and the record of the last alert ----
struct ScriptedAnswer
{
    int32 button = 0;
    int32 checkBox = -1;
};

// Guards the queue, lastMessage, lastForm and alertCount. It is not recursive, so code that holds
// it must not call record, takeScriptedAnswer or one of the locking test hooks. defaultAnswer is
// atomic instead and is read without the lock.
std::mutex scriptLock;
std::deque<ScriptedAnswer>& script()
{
    // A function-local static is built on first use, so the queue works even when it is reached
    // during the static initialisation of another source file.
    static std::deque<ScriptedAnswer> queue;
    return queue;
}
std::atomic<int32> defaultAnswer{1};
std::string& lastMessage()
{
    static std::string text;
    return text;
}
int32 lastForm = UAlert::kNoWindow;
int32 alertCount = 0;

// Removes the oldest answer, so one queued answer serves one alert. With an empty queue it returns
// false and leaves the caller's answer untouched.
bool takeScriptedAnswer(ScriptedAnswer& answer)
{
    std::lock_guard<std::mutex> hold(scriptLock);
    if (script().empty())
        return false;
    answer = script().front();
    script().pop_front();
    return true;
}

// Takes the text as a copy, because the caller's message need not outlive the alert. A null
// message is kept as "". Alerts that could not be shown count as well.
void record(const char* message, int32 form)
{
    std::lock_guard<std::mutex> hold(scriptLock);
    lastMessage() = message ? message : "";
    lastForm = form;
    ++alertCount;
}

int32 countButtons(const char* button2, const char* button3)
{
    return button3 ? 3 : button2 ? 2 : 1;
}

// The default answer limited to the buttons offered.
int32 defaultFor(int32 buttons)
{
    // With two buttons offered, a default of 3 gives 2, and a default of 0 or -5 gives 1. The
    // result is a real button number in either case, never "closed without a button".
    const int32 answer = defaultAnswer.load();
    if (answer < 1)
        return 1;
    return answer > buttons ? buttons : answer;
}

// Packs four characters into one number, the first in the highest byte: "caut" becomes 0x63617574.
// The array type of five demands a literal of exactly four characters plus its terminating zero.
constexpr uint32 iconCode(const char (&code)[5])
{
    return (uint32(uint8(code[0])) << 24) | (uint32(uint8(code[1])) << 16) | (uint32(uint8(code[2])) << 8) |
           uint32(uint8(code[3]));
}

int32 metric(UScheme* scheme, const char* key)
{
    const int32 id = UScheme::getMetricId(key);
    return scheme ? scheme->getMetric(id) : UScheme::getDefaultMetric(id);
}

UFont messageFont(UScheme* scheme)
{
    return scheme ? UFont(scheme->getFont(UScheme::kMessageFont)) : UFont();
}

// The busy cursor is off while an alert is up and comes back afterwards.
class BusyCursorPause
{
public:
    BusyCursorPause() : wasBusy(UController::isBusyCursor())
    {
        if (wasBusy)
            UController::setBusyCursor(false);
    }
    // Switches the cursor back on only if this object switched it off, so nested pauses are
    // harmless: the inner one finds the cursor off and leaves it to the outer one.
    ~BusyCursorPause()
    {
        if (wasBusy && UController::isMainThread())
            UController::setBusyCursor(true);
    }
    BusyCursorPause(const BusyCursorPause&) = delete;
    BusyCursorPause& operator=(const BusyCursorPause&) = delete;

private:
    bool wasBusy;
};

// No window layer: nothing can be shown; a queued answer or the default
// answer stands.
int32 answerWithoutWindow(const char* message, int32 buttons, bool* dontShowAgain)
{
    record(message, UAlert::kNoWindow);
    ScriptedAnswer answer;
    if (takeScriptedAnswer(answer))
    {
        if (dontShowAgain && answer.checkBox >= 0)
            *dontShowAgain = answer.checkBox != 0;
        // A scripted number outside the offered range counts as closed without a button. With two
        // buttons, 2 stays 2, while 3 and kScriptEscape (-1) both give 0.
        return answer.button >= 0 && answer.button <= buttons ? answer.button : 0;
    }
    return defaultFor(buttons);
}

// The standard form: a small alert window of our own views whose Escape
// presses the cancel button; the idle step goes on meanwhile.
int32 runStandardAlert(bool caution, const char* message, const char* button1, const char* button2,
                       const char* button3)
{
    // One variable carries two meanings in turn: the flag on the way in, then the pressed button.
    // The constructor resets it to 0, so an alert closed without a button does not answer 1 by
    // mistake.
    int32 result = caution ? 1 : 0;  // the constructor takes it as the caution flag
    auto* alert = new UAlert(&result, message, button1, button2, button3, nullptr, 0);
    // The third button is the cancel button only if its text equals the translated "Cancel";
    // otherwise it is the second. "Save", "Don't Save", "Cancel" gives tag 3, and "OK", "Cancel"
    // gives tag 2. A lone button gets -1, which makes key swallow Escape, so the user has to press
    // the button.
    if (button2)
        alert->setCancelTag(button3 && std::strcmp(button3, textCancel.getText()) == 0 ? 3 : 2);
    else
        alert->setCancelTag(-1);
    tp::setUserFocusWindow(nullptr);
    StopNotification::notifyUser();
    UCarbonEventHandler* handler = UCarbonEventHandler::getHandler();
    // The retain and the release after the modal loop must stay paired on the same handler, which
    // is why the pointer is fetched once and tested both times.
    if (handler)
        handler->retainIdleTimer();
    alert->runModal();
    if (handler)
        handler->releaseIdleTimer();
    alert->release();
    return result;
}

int32 runSkinAlert(const char* message, const char* button1, const char* button2, const char* button3,
                   bool* dontShowAgain)
{
    // A skin with a "CustomAlert" template dresses its alerts in it, with
    // the template's window style.
    if (UIWizard* wizard = UIWizard::getGlobal())
        if (auto* node = static_cast<FTemplateNode*>(wizard->getDescription()->findTemplate("CustomAlert")))
        {
            auto* custom = new UCustomAlert(nullptr, "CustomAlert", uint32(node->getWindowStyle()));
            const int32 answer = custom->run(message, button1, button2, button3, dontShowAgain);
            custom->release();
            return answer;
        }
    // Starting at 0 also means no caution flag, so without an application icon this form falls
    // back to the "stop" icon.
    int32 result = 0;
    auto* alert = new UAlert(&result, message, button1, button2, button3, dontShowAgain, 0);
    return UAlert::runAlert(alert, &result);
}

// Kind 0 comes from askSaveChanges and kind 1 from show. Each shown form is recorded before its
// modal loop starts, so the test hooks can already report the alert while it is still open.
int32 present(int32 kind, const char* message, const char* button1, const char* button2, const char* button3,
              bool* dontShowAgain)
{
    BusyCursorPause pause;
    // Recognised by the text of the second button, compared by content with the current
    // translation. A caller must therefore pass the translated "Don't Save"; an untranslated one
    // gets an ordinary caution alert in another language. A check box or the skin setting also
    // rules this form out.
    const bool saveChanges =
        kind == 0 && UAlert::useStandardAlerts && !dontShowAgain && button2 &&
        std::strcmp(button2, textDontSave.getText()) == 0;
    // The save-changes form has three buttons even if the caller passed two, so a default answer
    // of 3 must stand for Cancel here and not be cut to 2.
    const int32 buttons = saveChanges ? 3 : countButtons(button2, button3);
    // Cleared before the paths divide, so the flag is false unless a check box or a scripted state
    // sets it later.
    if (dontShowAgain)
        *dontShowAgain = false;
    if (!message || !UController::getController())
        return answerWithoutWindow(message, buttons, dontShowAgain);

    if (dontShowAgain)
    {
        record(message, UAlert::kSkinAlert);
        return runSkinAlert(message, button1, button2, button3, dontShowAgain);
    }
    if (!UAlert::useStandardAlerts)
    {
        record(message, UAlert::kSkinAlert);
        return runSkinAlert(message, button1, button2, button3, nullptr);
    }
    if (saveChanges)
    {
        // The system's own buttons, whatever the caller's texts.
        record(message, UAlert::kSaveChangesDialog);
        return runStandardAlert(true, message, textSave.getText(), textDontSave.getText(), textCancel.getText());
    }
    record(message, kind == 0 ? UAlert::kCautionAlert : UAlert::kNoteAlert);
    return runStandardAlert(kind == 0, message, button1, button2, button3);
}

// Views of the three button classes, in that class order.
std::vector<UView*> collectButtons(UView* root, bool deep)
{
    std::vector<UView*> found;
    for (const char* className : {"UTextSwitch", "UTextButton", "UBmpTextButton"})
    {
        CmLinkedList list;
        list.setOwnership(CmContainer::kNotOwned);
        root->findSubViewsOfClass(className, list, deep);
        for (int32 i = 0; i < list.getCount(); ++i)
        {
            auto* view = static_cast<UView*>(list.at(i));
            // A derived class is met by its base's search too: keep the first.
            if (std::find(found.begin(), found.end(), view) == found.end() && view->isA(className))
                found.push_back(view);
        }
    }
    return found;
}

// Components ask the host-class table for IAlert.
FUnknown* provideAlert()
{
    return &UAlertImp::instance();
}

void registerAlertClass()
{
    FHostClasses::addClass(IAlert::iid, provideAlert);
}

// The variable exists only for its initialiser: the comma expression queues the registration
// during static initialisation and then yields true.
[[maybe_unused]] const bool alertClassQueued = (addStartupFunction(registerAlertClass), true);

}  // namespace

// ---- the static entry points -------------------------------------------------------------------

int32 UAlert::show(const char* message, const char* button1, const char* button2, const char* button3,
                   bool* dontShowAgain)
{
    if (!UController::isMainThread())
        return UThreadUI::show(message, button1, button2, button3, dontShowAgain);
    return present(1, message, button1, button2, button3, dontShowAgain);
}

int32 UAlert::askSaveChanges(const char* message, const char* button1, const char* button2, const char* button3,
                             bool* dontShowAgain)
{
    if (!UController::isMainThread())
        return UThreadUI::askSaveChanges(message, button1, button2, button3, dontShowAgain);
    return present(0, message, button1, button2, button3, dontShowAgain);
}

int32 UAlert::runAlert(UAlert* alert, int32* result)
{
    if (!alert)
        return 0;
    // Restoring the previous state instead of plain false keeps idle blocked when this alert was
    // opened from inside another blocked section.
    const bool previous = UController::blockIdle(true);
    alert->runModal();
    UController::blockIdle(previous);
    // The result lives with the caller and not in the alert, so it can still be read after the
    // release.
    alert->release();
    return result ? *result : 0;
}

// ---- the test hooks ----------------------------------------------------------------------------

void UAlert::scriptAnswer(int32 button, int32 checkBox)
{
    std::lock_guard<std::mutex> hold(scriptLock);
    script().push_back({button, checkBox});
}

void UAlert::clearScript()
{
    std::lock_guard<std::mutex> hold(scriptLock);
    script().clear();
}

int32 UAlert::countScriptedAnswers()
{
    std::lock_guard<std::mutex> hold(scriptLock);
    return int32(script().size());
}

void UAlert::setDefaultAnswer(int32 button)
{
    defaultAnswer.store(button);
}

int32 UAlert::getDefaultAnswer()
{
    return defaultAnswer.load();
}

const char* UAlert::getLastMessage()
{
    std::lock_guard<std::mutex> hold(scriptLock);
    return lastMessage().c_str();
}

int32 UAlert::getLastForm()
{
    std::lock_guard<std::mutex> hold(scriptLock);
    return lastForm;
}

int32 UAlert::countAlerts()
{
    std::lock_guard<std::mutex> hold(scriptLock);
    return alertCount;
}

// ---- the alert window --------------------------------------------------------------------------

UAlert::UAlert(int32* resultOut, const char* text, const char* first, const char* second, const char* third,
               bool* checkBoxOut, uint32 styleFlags)
    // Titled with the application's name: the window manager and the task
    // lists show whose question it is.
    : UModalDialog(URect(150, 150, 450, 300), styleFlags | kAlertStyle, UController::getApplicationTitle().text()),
      result(resultOut),
      message(text),
      button1(first ? first : textOK.getText()),
      button2(second),
      button3(third),
      dontShowAgain(checkBoxOut)
{
    // The incoming value must be read before it is cleared, since the same integer brings the
    // caution flag in and takes the answer out.
    const bool caution = result && *result != 0;
    if (result)
        *result = 0;
    build(caution);
}

UAlert::UAlert() = default;

UAlert::~UAlert() = default;

bool UAlert::isA(const char* className) const
{
    return className && std::strcmp(className, "UAlert") == 0;
}

bool UAlert::isKindOf(const char* className) const
{
    // The qualified call tests for "UAlert" itself. A virtual call would reach the override of a
    // derived class, which might then no longer count as a UAlert.
    return UAlert::isA(className) || UModalDialog::isKindOf(className);
}

CmObject* UAlert::clone() const
{
    // The copy is built with a local integer, because the constructor writes 0 to whatever it is
    // given and would wipe an answer in the shared result. The real pointer is set afterwards,
    // before the local goes out of scope. The texts and both output pointers are shared with the
    // original.
    int32 caution = 0;
    auto* copy = new UAlert(&caution, message, button1, button2, button3, dontShowAgain, style & ~kAlertStyle);
    copy->result = result;
    copy->cancelTag = cancelTag;
    return copy;
}

const char* UAlert::getButtonText(int32 index) const
{
    return index == 1 ? button1 : index == 2 ? button2 : index == 3 ? button3 : nullptr;
}

int32 UAlert::getButtonWidth(int32 index) const
{
    return index == 1 ? width1 : index == 2 ? width2 : index == 3 ? width3 : 0;
}

void UAlert::build(bool caution)
{
    UScheme* scheme = getScheme();
    const int32 m = metric(scheme, "margin");
    const int32 bh = metric(scheme, "buttonheight");
    const int32 cbh = metric(scheme, "checkboxheight");
    const UFont font = messageFont(scheme);

    // The icon must stay the first subview and the text container the second: insertCustomView
    // finds the container by that position.
    addIcon(URect(2 * m, 2 * m, 2 * m + 64, 2 * m + 64), caution);
    URect textRect;
    calcTextRect(this, message, font, textRect);
    const int32 w = textRect.getWidth();
    const int32 t = textRect.getHeight();

    // With margin 10, button height 20 and a text of 350 by 64, the window is 494 by 184. The text
    // container ends at 134, the buttons run from 144 to 164, and 20 remain below. A check box of
    // height 18 adds 28: it takes 144 to 162 and the buttons move to 172.
    int32 width = w + 8 * m + 64;
    int32 height = t + 10 * m + bh;
    if (dontShowAgain)
        height += m + cbh;
    setSize(UPoint(width, height));
    // Needs the final size, so it has to follow setSize.
    placeOnScreen();

    auto* container = new UView(URect(4 * m + 64, 3 * m, w + 6 * m + 64, t + 7 * m));
    container->setSizeMode(kAttachLeft | kAttachRight);
    auto* textView = new UTextView(URect(0, 0, w, t), message, 1 | UTextView::kBreakLongWords, nullptr);
    textView->setFont(font);
    textView->setSizeMode(kAttachAll);
    container->addSubView(textView);
    const URect containerFrame = container->getFrame();
    addSubView(container);

    if (dontShowAgain)
    {
        URect boxRect(containerFrame.left, containerFrame.bottom + m, width - 2 * m, containerFrame.bottom + m + cbh);
        auto* box = new UCheckBox(boxRect, nullptr, textDontShowAgain.getText());
        box->getValue()->setController(this, kCheckBoxTag);
        box->setSizeMode(kAttachBottom);
        addSubView(box);
    }

    // Called for its side effect: it stores width1 to width3, which are read just below.
    getButtonRowWidth();
    const char* texts[3] = {button1, button2, button3};
    const int32 widths[3] = {width1, width2, width3};
    // Buttons are placed from the right edge leftwards, the first one outermost, with two margins
    // between them. The text width is at least the sum of the button widths, and the window adds 4
    // margins and 64 beyond it inside its side margins, so the two gaps of a full row always fit.
    int32 right = width - 2 * m;
    UControl* first = nullptr;
    for (int32 i = 0; i < 3; ++i)
    {
        if (!texts[i])
            continue;
        URect rect(right - widths[i], height - 2 * m - bh, right, height - 2 * m);
        UControl* button = scheme ? scheme->createControl(UScheme::kTextButton, rect, 1, nullptr, texts[i]) : nullptr;
        if (!button)
            button = new UTextButton(rect, 1, nullptr, texts[i]);
        // The tag is the button's number. update writes it out as the answer, and Escape and
        // scripted answers find the control by it.
        button->getValue()->setController(this, i + 1);
        button->setSizeMode(kAttachRight | kAttachBottom);
        addSubView(button);
        if (!first)
            first = button;
        right = rect.left - 2 * m;
    }
    if (first)
    {
        setDefaultButton(first);
        UWindow::setFocusView(first);
    }
    setSizeMode(kAttachAll);
}

int32 UAlert::getButtonRowWidth()
{
    UScheme* scheme = getScheme();
    const UFont font = messageFont(scheme);
    const int32 d = metric(scheme, "margin");
    const int32 minimum = metric(scheme, "buttonwidth");
    auto widthOf = [&](const char* text) {
        if (!text)
            return 0;
        int32 w = UFont::getStringWidth(font, text) + 20;
        // Rounds up to a multiple of the margin: with margin 10, a text of 47 plus 20 is 67,
        // becomes 70, and a minimum of 80 then lifts it to 80. A margin of 0 skips this block,
        // which avoids a division by zero, and with it the minimum.
        if (d != 0)
        {
            w = (w + d - 1) / d * d;
            w = std::max(w, minimum);
        }
        return w;
    };
    width1 = widthOf(button1);
    width2 = widthOf(button2);
    width3 = widthOf(button3);
    return std::max(350, width1 + width2 + width3);
}

void UAlert::calcTextRect(UView*, const char* text, const UFont& font, URect& rect)
{
    const int32 m = metric(getScheme(), "margin");
    // At most 1023 characters are considered.
    std::string buffer = text ? std::string(text).substr(0, 1023) : std::string();
    // Lines end at newline characters, also in the double-byte languages.
    int32 widest = 0;
    size_t start = 0;
    // The comparison includes the end, so an empty text is still measured as one empty line. On
    // the last line start moves to size + 1, which ends the loop.
    while (start <= buffer.size())
    {
        size_t end = buffer.find('\n', start);
        if (end == std::string::npos)
            end = buffer.size();
        widest = std::max(widest, UFont::getStringWidth(font, buffer.substr(start, end - start).c_str()));
        start = end + 1;
    }
    int32 w = 3 * m + widest;
    // Slightly wide texts wrap at 450, while really wide ones keep their width. With margin 10, a
    // widest line of 500 gives 530 and becomes 450; one of 580 gives 610 and stays.
    if (w >= 451 && w <= 599)
        w = 450;
    if (isDoubleByteLanguage(ULanguageInfo::getLanguage()))
        w = std::min(w, 450);
    w = std::max(w, getButtonRowWidth());
    // However long its lines, the message leaves the alert, buttons and all,
    // on the screen with a margin beside it: the text wraps instead, a word
    // too long for a line (a path) broken where the line ends, and the alert
    // is as wide as its widest wrapped line needs.
    const int32 room = UDesktop::getMainScreenRect().getWidth() - 12 * m - 64;
    // On a screen 1280 wide with margin 10, room is 1096. build adds 8 margins and 64, so the
    // window takes at most 1240 and leaves 40. The button row wins over this limit, because its
    // width is applied last.
    if (room > 0 && w > room)
    {
        UFormatString wrapped(buffer.c_str(), URect(0, 0, room - 10, 10), font, UFormatString::kBreakLongWords);
        w = std::max(std::min(room, 3 * m + wrapped.getMaxWidth()), getButtonRowWidth());
    }
    const int32 f = UFormatString::measureHeight(buffer.c_str(), w - 10, font, UFormatString::kBreakLongWords);
    // Never lower than the 64 of the icon beside it.
    const int32 t = std::max(f + 3 * m, 64);
    rect = URect(2 * m + 64, m, w + 2 * m + 64, t + m);
}

void UAlert::addIcon(const URect& rect, bool caution)
{
    // The application's own icon, else the system's alert icon, at the
    // icon's size: the image view draws its bitmap unscaled.
    const UPoint size(rect.getWidth(), rect.getHeight());
    UIconBitmap* icon = nullptr;
    if (const FNPath& bundle = UController::getBundleFolder(); !bundle.getDirectory().isEmpty())
    {
        icon = new UIconBitmap(size, bundle);
        if (!icon->hasImage())
        {
            icon->release();
            icon = nullptr;
        }
    }
    if (!icon)
        icon = new UIconBitmap(size, caution ? iconCode("caut") : iconCode("stop"));
    // The bitmap is handed to the image view first, and only then is the reference from its
    // creation dropped.
    auto* image = new UImage(rect, icon);
    icon->release();
    insertSubView(0, image);
}

void UAlert::placeOnScreen()
{
    UDesktop* desktop = UDesktop::getDesktop();
    if (!desktop)
        return;
    URect rect(UPoint(150, 150), getWidth(), getHeight());
    desktop->fitRectToScreen(rect);
    setPosition(UPoint(rect.left, rect.top));
}

bool UAlert::show()
{
    // Needs the native window, and runs once per alert, because the flag is set here. Later calls
    // leave the window where the user has moved it.
    if (!(getState() & kStateRestored) && getWindowRef())
    {
        restoreStoredState();
        setStateRestored(true);
        UPoint at;
        getPosition(at);
        URect placed(at, getWidth(), getHeight());
        if (placed.moveInside(UDesktop::getMainScreenRect()) && (placed.left != at.h || placed.top != at.v))
            setPosition(UPoint(placed.left, placed.top));
    }
    return UModalDialog::show();
}

void UAlert::update(CmObject* changedObject, int32 code)
{
    if (!changedObject || code == 2 || !changedObject->isKindOf("UValue"))
        return;
    auto* value = static_cast<UValue*>(changedObject);
    const int32 tag = value->getTag();
    if (tag == kCheckBoxTag)
    {
        if (dontShowAgain)
            *dontShowAgain = value->getValue() != 0;
        return;
    }
    // Only a value that goes to nonzero counts as a press. The answer is written before close,
    // since the modal loop may end there and the caller reads it next.
    if (value->getValue() != 0)
    {
        if (result)
            *result = tag;
        setModalResult(tag);
        close();
    }
}

bool UAlert::key(const UKeyCode& keyCode)
{
    // A positive tag presses that button, a negative one swallows the key, and 0 passes it to the
    // dialog's own handling.
    if (keyCode.virtualKey == kEscapeKey && cancelTag != 0)
    {
        // The standard form: Escape presses the cancel button, if any.
        if (cancelTag > 0)
            pressControl(findControlWithTag(cancelTag));
        return true;
    }
    return UModalDialog::key(keyCode);
}

bool UAlert::onModalPass()
{
    const bool headless = tp::selectedWindowBackend() == tp::WindowBackendKind::Headless;
    // The first pass only fetches the queued answer and a later pass gives it. Asking once per
    // alert leaves the remaining answers in the queue for the alerts that follow.
    if (!scriptChecked)
    {
        scriptChecked = true;
        ScriptedAnswer answer;
        if (takeScriptedAnswer(answer))
        {
            scripted = true;
            scriptButton = answer.button;
            scriptCheckBox = answer.checkBox;
        }
        // The window is drawn once before it is answered, as a user sees it.
        return true;
    }
    if (!scripted)
    {
        // Nobody can answer a headless alert (or one the script left open):
        // the default answer stands.
        if (!headless)
            return true;
        scriptButton = defaultFor(countButtons(button2, button3));
        scriptCheckBox = -1;
    }
    // Cleared before acting, so the answer is given once. If it does not close the alert, as with
    // Escape on a single button, a headless run gives the default answer on the next pass and a
    // windowed one waits for the user.
    scripted = false;
    // The check box goes first, because pressing the button closes the alert.
    if (scriptCheckBox >= 0)
        if (UControl* box = findControlWithTag(kCheckBoxTag))
            box->getValue()->edit(scriptCheckBox != 0 ? 1 : 0);
    if (scriptButton == kScriptEscape)
        key(UKeyCode(0, kEscapeKey, 0));
    else if (UControl* button = scriptButton > 0 ? findControlWithTag(scriptButton) : nullptr)
        pressControl(button);
    else
        close();
    return true;
}

// ---- dressing by a skin template ---------------------------------------------------------------

void UAlert::insertCustomView(UView* view)
{
    const int32 m = metric(getScheme(), "margin");
    std::vector<UView*> buttons = collectButtons(this, true);
    UView* first = buttons.empty() ? nullptr : buttons.front();
    UView* container = getNextSubView(getFirstSubView());
    if (!first || !container || !view)
        return;
    // The view takes the old place of the buttons, which move down by its height plus one margin.
    // With buttons at 144, a view 40 high and margin 10, the view fills 144 to 184 and the buttons
    // start at 194. Without a message, the text container is hidden and the view starts at its top
    // instead.
    const int32 h = view->getHeight();
    int32 top = first->getFrame().top;
    for (UView* button : buttons)
    {
        URect frame = button->getFrame();
        frame.offset(0, h + m);
        button->setFrame(frame, true);
    }
    if (!message || !*message)
    {
        container->hide();
        top = container->getFrame().top;
    }
    const URect& containerFrame = container->getFrame();
    URect frame(UPoint(containerFrame.left, top), std::max(view->getWidth(), containerFrame.getWidth()), h);
    view->setFrame(frame, false);
    // The alert gets a reference of its own here, and the caller keeps the one it came with.
    view->addRef();
    addSubView(view);
    // Layout is suspended while the window takes its new size, so that the attached subviews stay
    // where they were just placed.
    suspendSubViewLayout(true);
    sizeToContent(m, m);
    suspendSubViewLayout(false);
}

void UAlert::adoptTemplateView(UView* templateView)
{
    if (!templateView)
        return;
    UScheme* scheme = getScheme();
    const int32 m = metric(scheme, "margin");
    const int32 bh = metric(scheme, "buttonheight");
    const UFont font(0, 12, 0, 0, 1.0f);
    URect textRect;
    calcTextRect(this, message, font, textRect);
    templateView->setFrame(URect(UPoint(0, 0), textRect.getWidth() + 14 * m, textRect.getHeight() + 10 * m + bh),
                           false);

    std::vector<UView*> buttons;
    bool bitmapButtons = false;
    // A shallow search, because removeSubView is called on the alert itself and so needs its
    // direct children. The buttons are taken out before removeAllSubViews drops the icon, the text
    // and the check box; each one lives on through the added reference until the row takes it
    // over.
    for (UView* button : collectButtons(this, false))
    {
        button->addRef();
        removeSubView(button);
        button->release();  // the reference the alert held came back
        bitmapButtons = bitmapButtons || button->isKindOf("UBmpTextButton");
        buttons.push_back(button);
    }
    removeAllSubViews();

    templateView->addRef();
    addSubView(templateView);
    suspendSubViewLayout(true);
    sizeToContent(0, 0);
    suspendSubViewLayout(false);
    templateView->setSizeMode(kAttachAll);

    const int32 width = getWidth();
    const int32 height = getHeight();
    // A strip along the bottom, one button height plus two margins tall, in which the row is
    // centred vertically. For a window of 500 by 200 with margin 10 and button height 20 it runs
    // from 20 to 480 across and from 160 to 200 down.
    URect rowRect(2 * m, height - bh - 2 * m, width - 2 * m, height);
    if (bitmapButtons)
        rowRect.offset(0, 2);
    auto* row = new URowColumn(URect(0, 0, 0, 0), URowColumn::kRow);
    row->setMargins(0, 0, bitmapButtons ? -2 : m, 0);
    for (UView* button : buttons)
    {
        // Clears the right and bottom attachment that build gave the button, since the row now
        // decides its place.
        button->setSizeMode(0);
        button->sizeToContent(0, 0);
        row->addSubView(button);  // takes the reference held since the removal
    }
    row->sizeToContent(0, 0);
    auto* align = new UAlignView(rowRect, UAlignView::kRight | UAlignView::kVCenter);
    align->setSizeMode(kAttachLeft | kAttachRight | kAttachBottom);
    const int32 rowWidth = row->getWidth();
    align->addSubView(row);
    addSubView(align);
    // Keeps at least 4 margins free beside the row. With a strip of 300, a row of 290 and margin
    // 10, the window grows by 30; the strip is attached on both sides and follows to 330, which
    // leaves 40.
    if (align->getWidth() - rowWidth < 4 * m)
    {
        URect frame = getFrame();
        frame.right += rowWidth + 4 * m - align->getWidth();
        setFrame(frame, true);
    }
}

// ---- IAlert --------------------------------------------------------------------------------------

UAlertImp& UAlertImp::instance()
{
    static UAlertImp alert;
    return alert;
}

// Answers 0 for the two known ids and -1 otherwise. On an unknown id the output is set to null, so
// a caller never reads a stale pointer.
int32 UAlertImp::queryInterface(const uint8* iid, void** obj)
{
    if (!obj)
        return -1;
    if (FUnknown::iid.equals(iid) || IAlert::iid.equals(iid))
    {
        addRef();
        *obj = static_cast<IAlert*>(this);
        return 0;
    }
    *obj = nullptr;
    return -1;
}

int32 UAlertImp::showAlert(const char* text, const char* first, const char* second, const char* third)
{
    return UAlert::show(text, first, second, third, nullptr);
}

// Goes through askSaveChanges, so a null flag together with the translated "Don't Save" brings up
// the save-changes form, and a given flag brings up the skin form with its check box.
int32 UAlertImp::showAlertWithFlag(const char* text, const char* first, const char* second, const char* third,
                                   bool* dontShowAgain)
{
    return UAlert::askSaveChanges(text, first, second, third, dontShowAgain);
}

// ---- the user's attention ------------------------------------------------------------------------

StopNotification& StopNotification::instance()
{
    static StopNotification notification;
    return notification;
}

CmObject* StopNotification::clone() const
{
    return nullptr;  // one static instance
}

void StopNotification::notifyUser()
{
    // With the application already active the user sees the alert, so no request is made and no
    // timer is started.
    UController* app = UController::getController();
    if (app && UController::isActive())
        return;
    tp::requestUserAttention(true);
    if (app)
        app->createTimer(&instance(), 0, 1000);
}

// Destroying the timer on its first message makes it a single shot. Returns 1 for a handled timer
// message and 0 for others, which are ignored.
int32 StopNotification::notify(FMessage* message)
{
    if (!message || !message->is("Timer"))
        return 0;
    tp::requestUserAttention(false);
    if (UController* app = UController::getController())
        if (CmObject* timer = message->getObjectAttr("Timer"))
            app->destroyTimer(static_cast<UTimer*>(timer));
    return 1;
}
