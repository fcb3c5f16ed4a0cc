/*
 * Turns each change of the search text into a fresh walk over the command manager's categories and
 * commands, and shows the hits in a table. The text value reports to update, which calls search;
 * search refills the result list and then gives the table its new row count. The table's
 * definition reads that same list through a pointer, so list and row count have to change
 * together. getSelection later maps the selected row back to a record by its index.
 */
#include "commands/editor/UCommandSearchDialog.h"

#include <cstring>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "commands/editor/PKeyWindowDef.h"
#include "commands/editor/UListKeyDialog.h"
#include "containers/CmRegularExpression.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "gui/controls/UTextEdit.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UStringValue.h"

namespace {

UTranslatableString textSearch("Search Key Command");

constexpr uint32 kSearchWindowFlags = 0x430F3;
constexpr uint64 kSearchTableStyle = 0x808001A;
constexpr int32 kSearchTag = 100;
constexpr int32 kFieldWidth = 200;
constexpr int32 kFieldHeight = 20;
constexpr int32 kFieldDisplayWidth = 100;

// Restores the framework's text case mode when the search ends.
class CaseModeScope
{
public:
    // The old mode is read in the initialiser list, before the body sets the new one; the
    // destructor can therefore put it back on every way out of the scope.
    explicit CaseModeScope(int32 mode) : saved(FTypes::String::getCaseSensitivity())
    {
        FTypes::String::setCaseSensitivity(mode);
    }
    ~CaseModeScope() { FTypes::String::setCaseSensitivity(saved); }
    CaseModeScope(const CaseModeScope&) = delete;
    CaseModeScope& operator=(const CaseModeScope&) = delete;

private:
    int32 saved;
};

}  // namespace

UCommandSearchDialog::UCommandSearchDialog()
    : UModalDialog(URect(0, 0, 300, 400), kSearchWindowFlags, textSearch.getText())
{
    // search appends records it creates and keeps no other pointer to them, so the list has to own
    // them for removeAll to release them.
    results.setOwnership(CmContainer::kOwned);
    UScheme* scheme = getScheme();
    auto metric = [scheme](int32 id) { return scheme ? scheme->getMetric(id) : UScheme::getDefaultMetric(id); };
    const int32 margin = metric(UScheme::kMargin);
    const int32 buttonHeight = metric(UScheme::kButtonHeight);
    const int32 rowHeight = metric(UScheme::kListRowHeight);

    searchText = new UStringValue;
    auto* field = new UTextEdit(URect(margin, margin, margin + kFieldWidth, margin + kFieldHeight), 0, searchText,
                                textSearch.getText(), kFieldDisplayWidth);
    addSubView(field);

    // The table starts below the text field: with a margin of 10 its top is 10 + 20 + 10 = 40.
    const URect tableFrame(margin, margin + kFieldHeight + margin, getWidth() - margin, getHeight() - margin);
    // Passing false means there are always columns, the default ones if need be, so this table is
    // always created, unlike the one in UListKeyDialog.
    table = new UMatrixView(tableFrame, kSearchTableStyle, new PKeyWindowDef(&results),
                            UListKeyDialog::newStoredColumns(false),
                            metric(UScheme::kColumnHeaderHeight), 0);
    table->setRowHeight(rowHeight);
    table->setScrollUnits(0, rowHeight);
    addSubView(table);

    sizeToContent(margin, buttonHeight + 2 * margin);
    // Attached once the dialog has its size: from now on the table follows it.
    table->setSizeMode(0xF00);
    addStandardButtons(kOkTag, -2);
    addHelpButton("Search Key Commands");
    setSizeLimits(URect(300, 100, 5000, 5000));
    // Connected only after the table exists, because search uses the table without testing it for
    // null.
    searchText->setController(this, kSearchTag);
    setFocusView(field);
}

UCommandSearchDialog::~UCommandSearchDialog()
{
    // Detached before it is released, so that a later change of the value cannot call update on a
    // dialog that is being destroyed.
    if (searchText) {
        searchText->setController(nullptr, 0);
        searchText->release();
    }
    // The table's definition points at the results: empty the table first.
    if (table)
        table->setRowCount(0);
    results.removeAll();
}

bool UCommandSearchDialog::isA(const char* name) const
{
    return name && std::strcmp(name, "UCommandSearchDialog") == 0;
}

bool UCommandSearchDialog::isKindOf(const char* name) const
{
    // The qualified call tests this class's own name even when a derived class overrides isA.
    return UCommandSearchDialog::isA(name) || UModalDialog::isKindOf(name);
}

CmObject* UCommandSearchDialog::clone() const
{
    return nullptr;  // a dialog with a running search is not copied
}

void UCommandSearchDialog::update(CmObject* subject, int32 code)
{
    if (!subject || code != 1)
        return;
    // The search text is recognised by identity, before any tag is looked at; its own tag, 100,
    // also differs from the OK tag, 1.
    if (subject == searchText) {
        search(searchText->getString().text());
        return;
    }
    if (subject->isKindOf("UValue") && static_cast<UValue*>(subject)->getTag() == kOkTag)
        close();
}

void UCommandSearchDialog::search(const char* text)
{
    results.removeAll();
    if (!text || !*text) {
        table->setRowCount(0);
        table->invalidateAll();
        return;
    }
    // The text is not empty here, so the first and last character exist. "copy" becomes "*copy*",
    // "*copy" gains only the final star, and a lone "*" passes both tests and stays as it is.
    FString pattern(text);
    if (pattern.text()[0] != '*')
        pattern.insert(0, "*");
    if (pattern.text()[pattern.length() - 1] != '*')
        pattern.append("*");
    const CmRegularExpression matcher(pattern.text(), false);
    CaseModeScope caseMode(0);
    GCommandManager* manager = GCommandManager::instance();
    // Without a manager the loop is skipped and the code below still sets the table to zero rows.
    for (int32 c = 0; manager && c < manager->countCategories(); ++c) {
        GCommandCategory* category = manager->getCategory(c);
        const char* categoryTitle = UTranslator::instance()->lookup(category->getName());
        // A fitting category brings in all its commands: "*edit*" lists everything under a
        // category titled "Edit", whatever the commands are called.
        const bool categoryFits = matcher.match(categoryTitle);
        for (int32 i = 0; i < category->countCommands(); ++i) {
            GCommand* command = category->getCommand(i);
            if (!categoryFits && !matcher.match(command->getTitle()))
                continue;
            // This list only borrows the key records, so its end at the close of each pass must
            // not release them.
            CmLinkedList keys;
            keys.setOwnership(CmContainer::kNotOwned);
            UKeyCode key;
            // Only the first key is shown. A command without one keeps the default key code and is
            // listed all the same.
            if (manager->collectKeyCommands(command->getCategory(), command->getName(), keys) && keys.getCount() > 0)
                key = static_cast<GKeyCommand*>(keys.at(0))->getKey();
            // The record holds the texts as displayed, with the category translated, and these are
            // what getSelection hands back.
            results.append(new GKeyCommand(categoryTitle, command->getTitle(), key));
        }
    }
    table->setRowCount(results.getCount());
    table->invalidateAll();
}

bool UCommandSearchDialog::getSelection(FString& category, FString& command) const
{
    // Row -1 stands for a missing table. Where the row has no record, both strings are left
    // untouched.
    const int32 row = table ? table->getFirstSelectedRow() : -1;
    auto* record = static_cast<GKeyCommand*>(results.at(row));
    if (!record)
        return false;
    category = record->getCategory();
    command = record->getName();
    return true;
}
