/*
 * Runs a find dialog for the view of a text buffer. The constructor fills a set of tagged values
 * from the stored settings, findValue hands them out by name, and their changes arrive in update,
 * which picks by tag between searching, storing options and closing. The view does the actual
 * search; this code gives it the text and options and keeps the history of searched texts.
 * openFindDialog turns a template into the panel, and the "Windowized" message then puts the focus
 * in the text field.
 */
#include "gui/controls/UTextFindConroller.h"

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "containers/CmArray.h"
#include "containers/CmLinkedList.h"
#include "core/CmBuffer.h"
#include "core/CmString.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/controls/UComboBox.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextEditorBuffer.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UBaseView.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

constexpr const char* kTemplateName = "FindTextDialog";

// The panel a skin without its own "FindTextDialog" gets.
constexpr const char* kBuiltInTemplate =
    "<skin><templates>"
    "<template name=\"FindTextDialog\" title=\"Find\" style=\"panelstyle|rememberpos\" size=\"50,50,320,90\">"
    "<font name=\"label\">"
    "<control class=\"combobox\" name=\"findText\" menu=\"history\" size=\"10,10,200,20\" "
    "style=\"border|always-notify|no-navigation\" just=\"left\"/>"
    "</font>"
    "<checkbox name=\"matchCase\" title=\"Match case\" size=\"10,40,10,20\" attach=\"left\"/>"
    "<checkbox name=\"matchWholeWord\" title=\"Match whole word\" size=\"10,60,10,20\" attach=\"left\"/>"
    "<button name=\"findNext\" title=\"Find Next\" size=\"230,10,80,scheme.buttonheight\" attach=\"left\"/>"
    "<button name=\"close\" title=\"Close\" size=\"230,findNext.bottom+5,80,scheme.buttonheight\" attach=\"left\"/>"
    "</template>"
    "</templates></skin>";

// Exists only for its initialiser: the comma expression calls allowObjectClass during static
// initialisation and yields true, so the class name is registered before a controller created
// later asks the pool for a "CmLinkedList".
[[maybe_unused]] const bool historyAllowed = (FDefaultPool::allowObjectClass("CmLinkedList"), true);

// Null when there is no pool, so callers have to test the result; settings are then neither read
// nor written.
FDefaults* settingsGroup(const char* name)
{
    FDefaultPool* pool = FDefaultPool::instance();
    return pool ? pool->getGroup(name, 0, true) : nullptr;
}

}  // namespace

UTextFindConroller::UTextFindConroller(UTextEditorBuffer* buffer, const char* controllerName)
    : model(buffer), name(controllerName ? controllerName : "")
{
    // This reference is given back in the destructor, which keeps the buffer alive as long as the
    // controller.
    if (model)
        model->addRef();
    FDefaults* group = settingsGroup(name.text());
    if (group)
    {
        history = static_cast<CmLinkedList*>(group->getObject("FindHistory", "CmLinkedList"));
        if (!history)
        {
            auto* list = new CmLinkedList;
            list->setOwnership(CmContainer::kOwned);
            group->setObject("FindHistory", list);
            // Reads the list back so that `history` is the object the group returns for this key.
            // The controller never releases it, and a null here only means that no history is
            // stored.
            history = static_cast<CmLinkedList*>(group->getObject("FindHistory", "CmLinkedList"));
        }
    }
    auto* findText = values.newStringValue(this, kFindTextTag, "findText");
    values.newValue(this, kFindNextTag, "findNext");
    values.newValue(this, kCloseTag, "close");
    UValue* matchCase = values.newValue(this, kMatchCaseTag, "matchCase");
    UValue* wholeWord = values.newValue(this, kWholeWordTag, "matchWholeWord");
    auto* list = values.newStringListValue(this, kHistoryTag, "history");
    int32 option = 0;
    // The value is touched only when the setting exists, and any non-zero number becomes 1: a
    // stored 5 ticks the option, a missing entry leaves it as created.
    if (group && matchCase && group->getInt("Match Case", option))
        matchCase->setValue(option ? 1 : 0);
    // Reset so that the first option's number cannot carry over into the second.
    option = 0;
    if (group && wholeWord && group->getInt("Match Whole Word", option))
        wholeWord->setValue(option ? 1 : 0);
    // `taken` counts only the strings, so an entry of another class is skipped without using up
    // the limit: with a limit of 2, the entries string, other, string yield both strings.
    if (history && list)
        for (int32 i = 0, taken = 0; i < history->getCount() && taken < kHistoryLimit; ++i)
        {
            CmObject* entry = history->at(i);
            if (!entry || !entry->isKindOf("CmString"))
                continue;
            list->addString(static_cast<CmString*>(entry)->text());
            ++taken;
        }
    if (!findText)
        return;
    // The initial search text: a short selection, else the last search.
    CmBuffer selected;
    UTextEditorView* view = model ? model->getView() : nullptr;
    if (view && view->getSelectedText(selected) && selected.getFillSize() < kInitialTextLimit)
        findText->setString(reinterpret_cast<const char*>(selected.getData()));
    else if (list && list->countStrings() > 0)
        findText->setString(list->getStringAt(0));
}

UTextFindConroller::~UTextFindConroller()
{
    // The values go while the buffer is still held, so a change reported during the removal would
    // not reach a released model.
    values.removeAll();
    if (model)
        model->release();
}

CmObject* UTextFindConroller::clone() const
{
    return nullptr;
}

UValue* UTextFindConroller::findValue(const char* valueName)
{
    return values.findValue(valueName);
}

// Rewrites the stored list from the history value. No limit applies here; kHistoryLimit bounds
// what the next controller reads back.
void UTextFindConroller::storeHistory()
{
    auto* list = static_cast<UStringListValue*>(values.findValueByTag(kHistoryTag));
    if (!history || !list)
        return;
    history->removeAll();
    // Set again before the new strings are added, because the constructor sets ownership only on a
    // list it creates, not on one read from the settings.
    history->setOwnership(CmContainer::kOwned);
    for (int32 i = 0; i < list->countStrings(); ++i)
        history->add(new CmString(list->getStringAt(i)));
}

void UTextFindConroller::storeOptions()
{
    if (FDefaults* group = settingsGroup(name.text()))
    {
        group->setInt("Match Case", values.getValueByTag(kMatchCaseTag) ? 1 : 0);
        group->setInt("Match Whole Word", values.getValueByTag(kWholeWordTag) ? 1 : 0);
    }
}

// Without a view on the buffer, or with an empty text, nothing happens and the history stays as it
// is. `fromTextField` matters only after a hit, for moving the focus.
void UTextFindConroller::search(bool fromTextField)
{
    auto* findText = static_cast<UStringValue*>(values.findValueByTag(kFindTextTag));
    UTextEditorView* view = model ? model->getView() : nullptr;
    if (!findText || !view || findText->getString().length() == 0)
        return;
    // A local copy, so the steps below do not depend on the value's string while the history is
    // edited.
    const FString text(findText->getString());
    if (auto* list = static_cast<UStringListValue*>(values.findValueByTag(kHistoryTag)))
    {
        // Removing the old entry first keeps the list free of duplicates with the newest in front:
        // searching b in a, b, c gives b, a, c. This runs before the search, so texts that are not
        // found are remembered too.
        if (const int32 index = list->indexOfString(text.text()); index >= 0)
            list->removeStringAt(index);
        list->prependString(text.text());
        storeHistory();
    }
    view->setSearchText(text.text());
    // The flags are separate bits: both options ticked give 1 | 2 = 3, neither gives 0.
    view->setSearchOptions((values.getValueByTag(kMatchCaseTag) ? UTextEditorView::kMatchCase : 0) |
                           (values.getValueByTag(kWholeWordTag) ? UTextEditorView::kWholeWord : 0));
    // After a miss the focus stays where it is, so the text can be corrected; a search started by
    // the button does not move it either.
    if (!view->find() || !fromTextField)
        return;
    UDesktop* desktop = UDesktop::getDesktop();
    UWindow* window = desktop ? desktop->findWindowByController(this) : nullptr;
    if (UView* button = window ? controlFor(window, kFindNextTag) : nullptr)
        if (UController* app = UController::getController())
            app->setFocusView(button);
}

// Finds a control by the value object it is bound to, not by its name, so a skin may name its
// controls freely. The first match wins; null when no control uses the value.
UView* UTextFindConroller::controlFor(UView* root, int32 tag)
{
    UValue* wanted = values.findValueByTag(tag);
    if (!root || !wanted)
        return nullptr;
    CmArray controls;
    root->findSubViewsOfClass("UControl", controls, true);
    for (int32 i = 0; i < controls.getCount(); ++i)
        if (static_cast<UControl*>(controls.at(i))->getValue() == wanted)
            return static_cast<UView*>(controls.at(i));
    return nullptr;
}

void UTextFindConroller::update(CmObject* subject, int32 code)
{
    if (!subject || code != 1 || !subject->isKindOf("UValue"))
        return;
    auto* value = static_cast<UValue*>(subject);
    switch (value->getTag())
    {
        case kFindTextTag: search(true); break;
        case kFindNextTag:
            // Only a positive value starts a search, so a change back to 0 does not run a second
            // one. The close case follows the same rule.
            if (value->getValue() > 0)
                search(false);
            break;
        case kMatchCaseTag:
        case kWholeWordTag: storeOptions(); break;
        case kCloseTag:
            if (value->getValue() > 0)
            {
                UDesktop* desktop = UDesktop::getDesktop();
                if (UWindow* window = desktop ? desktop->findWindowByController(this) : nullptr)
                {
                    // Both store calls below read this controller's values, so the controller must
                    // outlive postClose.
                    UWindow::postClose(window);
                    storeHistory();
                    storeOptions();
                }
            }
            break;
        default: break;
    }
}

int32 UTextFindConroller::notify(FMessage* message)
{
    if (!message)
        return 0;
    // Compares pointers, so a null "Model" matches a controller without a buffer.
    if (message->is("ModelCompare"))
        return message->getObjectAttr("Model") == static_cast<CmObject*>(model) ? 1 : 0;
    if (message->is("Windowized"))
    {
        CmObject* object = message->getObjectAttr("Window");
        if (object && object->isKindOf("UWindow"))
        {
            auto* window = static_cast<UWindow*>(object);
            if (UView* field = controlFor(window, kFindTextTag))
                window->setFocusView(field);
            if (UController* app = UController::getController())
                app->activateWindow(window);
        }
        // Answers 1 even when the "Window" attribute is missing or is no UWindow; only the focus
        // and activation steps are skipped.
        return 1;
    }
    return 0;
}

const char* UTextFindConroller::getBuiltInTemplate()
{
    return kBuiltInTemplate;
}

// Returns null when the view or its window cannot be made. The root view is released here in the
// second case, but the controller is not, so it remains the caller's concern.
UWindow* UTextFindConroller::openFindDialog(UTextFindConroller* controller, UWindow* parent, const char* templateName)
{
    if (!controller)
        return nullptr;
    UIWizard* wizard = UIWizard::instance();
    // The panel's search field is a combo box.
    if (!UIWizard::isControlClass("combobox"))
        UComboBox::registerControlClass();
    // Only a null name gets the fallback: the skin's own "FindTextDialog" wins, and the built-in
    // one is parsed just when the lookup finds none. A name passed in is used as it stands.
    if (!templateName)
    {
        templateName = kTemplateName;
        UIDescription* description = wizard->getDescription();
        if (!description || !description->findTemplate(kTemplateName))
            wizard->parseDescription(kBuiltInTemplate);
    }
    UView* root = wizard->createTemplateView(templateName, controller, nullptr);
    if (!root)
        return nullptr;
    root->setName(controller->getName());
    UWindow* window = nullptr;
    // Only a UBaseView can become a window; any other root leaves `window` null and is released
    // below.
    if (root->isKindOf("UBaseView"))
        window = static_cast<UBaseView*>(root)->setWindowized(UBaseView::kPanel, true, true);
    if (!window)
    {
        root->release();
        return nullptr;
    }
    // The window took over the view's reference.
    if (parent)
        parent->addChildWindow(window);
    else if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->addChildWindow(window);
    // With neither a parent nor a desktop, the window is still returned, but as nobody's child.
    return window;
}
