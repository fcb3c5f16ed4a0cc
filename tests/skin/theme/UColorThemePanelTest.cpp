/*
 * Drives the colour theme panel through real dialogs and checks the theme, the scheme and the
 * drawn pixels that result. Each test fills the theme first, opens the panel through the manager,
 * then calls the table definition's cell action directly instead of sending mouse events. Handlers
 * queued with onDialogs answer the prompts that such a click brings up, so they have to be set
 * before the click. Closing is checked after the messenger has processed its messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "ThemeTestSupport.h"
#include "gui/controls/UComboBox.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UColorSelectorDialog.h"
#include "gui/dialogs/UPresetView.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UColorValue.h"
#include "gui/values/UStringValue.h"
#include "skin/UIWizard.h"
#include "skin/theme/UColorThemeView.h"
#include "skin/theme/UThemeMatrixDef.h"

namespace {

// Types the answer into the text prompt's field and confirms it.
std::function<void(UModalDialog*)> answer(std::string text)
{
    // The text is captured by value because the handler runs long after answer() has returned. A
    // failed assertion leaves this handler early, with the dialog still unconfirmed.
    return [text](UModalDialog* dialog) {
        CmArray fields(4);
        dialog->findSubViewsOfClass("UTextEdit", fields, true);
        ASSERT_GE(fields.getCount(), 1);
        static_cast<UTextEdit*>(fields.at(0))->setText(text.c_str());
        dialog->key(UKeyCode(0, UModalDialog::kReturnKey, 0));
    };
}

class UColorThemePanelTest : public ThemeFixture
{
protected:
    // Returns null when no panel came up, and pumps events just for a panel that exists. Callers
    // assert on the result before using it.
    UColorThemePanel* open()
    {
        manager->openPanel();
        UColorThemePanel* panel = findPanel();
        if (panel)
            pump();
        return panel;
    }
    static UThemeMatrixDef* definitionOf(UColorThemePanel* panel)
    {
        return panel->getThemeView()->getDefinition();
    }
    static UMatrixView* tableOf(UColorThemePanel* panel) { return panel->getThemeView()->getTable(); }
    // What a click in the cell does.
    static void click(UColorThemePanel* panel, int32 column, int32 row)
    {
        // Column and row go in unchecked, so tests can also pass cells outside the table, such as
        // row -1 or row 5.
        definitionOf(panel)->onCellAction(URect(), column, row, false);
    }
};

}  // namespace

TEST_F(UColorThemePanelTest, LaysOutTheTableThePresetsAndTheCloseButton)
{
    theme->findItem("scheme.buttonface", true)->set(1, 0, 0);
    theme->findItem("Meters", true)->set(0, 0.5f, 1);
    UColorThemePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    const int32 m = scheme->getMetric(0);
    const int32 bw = scheme->getMetric(2);
    const int32 bh = scheme->getMetric(1);
    EXPECT_EQ(panel->getWidth(), 400);
    EXPECT_EQ(panel->getHeight(), 300);
    URect limits;
    panel->getSizeLimits(limits);
    EXPECT_EQ(limits, URect(400, 300, 0x7FFFFFFF, 0x7FFFFFFF));

    UColorThemeView* view = panel->getThemeView();
    // The margin m surrounds the view, and the button strip below takes bh plus another margin.
    // The button therefore ends at 300 - m: the view's bottom, plus m, plus bh.
    EXPECT_EQ(view->getFrame(), URect(m, m, 400 - m, 300 - bh - m - m));
    EXPECT_EQ(view->getSizeMode(), uint32(UView::kAttachAll));
    UMatrixView* table = tableOf(panel);
    EXPECT_EQ(table->getFrame(), URect(0, 0, view->getWidth(), view->getHeight() - 60));
    // Two items give three rows, since the table keeps one extra row at the end for adding an
    // item.
    EXPECT_EQ(table->getRowCount(), 3);
    EXPECT_EQ(table->getRowHeight(), 16);
    ASSERT_EQ(table->getColumnCount(), 2);
    EXPECT_EQ(table->getColumnList()->getColumn(0)->width, 20);
    // The swatch column has a fixed 20 and the name column takes what is left, so both together
    // fill the view's width.
    EXPECT_EQ(table->getColumnList()->getColumn(1)->width, view->getWidth() - 20);
    ASSERT_NE(view->getPresetView(), nullptr);
    EXPECT_EQ(view->getPresetView()->getFrame().top, table->getFrame().bottom + m);

    UControl* close = panel->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getFrame(), URect(view->getFrame().right - bw, view->getFrame().bottom + m,
                                       view->getFrame().right, view->getFrame().bottom + m + bh));
    EXPECT_EQ(close->getSizeMode(), uint32(UView::kAttachRight | UView::kAttachBottom));

    // The close button closes it.
    ASSERT_TRUE(UModalDialog::pressControl(close));
    FMessenger::instance()->processMessages();
    EXPECT_EQ(findPanel(), nullptr);
}

// Column 1 holds the names: a click on an item's row renames it, a click on the extra row or below
// the rows adds one. The cases share one theme and build on each other, so their order matters.
TEST_F(UColorThemePanelTest, RenamingRemovingAndAddingItemsThroughPrompts)
{
    theme->findItem("Meters", true);
    theme->findItem("Knobs", true);
    UColorThemePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    UMatrixView* table = tableOf(panel);

    struct Case
    {
        const char* what;
        const char* title;
        int32 column, row;
        std::function<void(UModalDialog*)> act;
        // The names expected in the whole theme after this step, in order.
        std::vector<std::string> items;
    };
    std::string title;
    int32 offered = 0;
    std::string firstOffered;
    // Wraps a handler so that the prompt's title and combo box entries are recorded before the
    // handler closes it. The results go into locals of this test by reference, while the wrapped
    // handler is copied.
    auto noting = [&](std::function<void(UModalDialog*)> then) {
        return [&title, &offered, &firstOffered, then](UModalDialog* dialog) {
            FString shown;
            dialog->getTitle(shown);
            title = shown.text();
            CmArray combos(2);
            dialog->findSubViewsOfClass("UComboBox", combos, true);
            // A prompt without a combo box leaves the earlier count and first entry in place, so
            // the checks after the loop see the last list that was offered.
            if (combos.getCount() > 0)
            {
                auto* list = static_cast<UStringListValue*>(static_cast<UComboBox*>(combos.at(0))->getMenuValue());
                offered = list->countStrings();
                firstOffered = list->getStringAt(0);
            }
            then(dialog);
        };
    };
    const auto escape = [](UModalDialog* d) { d->key(UKeyCode(0, UModalDialog::kEscapeKey, 0)); };
    // The extra row moves as items come and go: with two items it is row 2, after the first
    // addition row 3. Cancelling, adding a name that exists or adding nothing must leave the list
    // alone.
    const Case cases[] = {
        {"rename", "Rename Item", 1, 0, noting(answer("Meters 2")), {"Meters 2", "Knobs"}},
        {"cancelled rename", "Rename Item", 1, 0, noting(escape), {"Meters 2", "Knobs"}},
        {"add", "Add Item", 1, 2, noting(answer("scheme.listback")), {"Meters 2", "Knobs", "scheme.listback"}},
        {"add an existing one", "Add Item", 1, 3, noting(answer("Knobs")), {"Meters 2", "Knobs", "scheme.listback"}},
        {"add nothing", "Add Item", 1, 3, noting(answer("")), {"Meters 2", "Knobs", "scheme.listback"}},
        {"below the rows", "Add Item", 1, -1, noting(answer("Faders")), {"Meters 2", "Knobs", "scheme.listback", "Faders"}},
        {"rename to nothing removes", "Rename Item", 1, 1, noting(answer("")), {"Meters 2", "scheme.listback", "Faders"}},
    };
    for (const Case& c : cases)
    {
        // Cleared so that a step that opens no prompt cannot pass on the previous step's title.
        title.clear();
        onDialogs({c.act});
        click(panel, c.column, c.row);
        // One prompt per click: a refused name must not bring up a second dialog.
        EXPECT_EQ(begun, 1) << c.what;
        std::vector<std::string> names;
        for (int32 i = 0; i < theme->countItems(); ++i)
            names.push_back(theme->getItem(i)->getName());
        EXPECT_EQ(names, c.items) << c.what;
        EXPECT_EQ(table->getRowCount(), int32(c.items.size()) + 1) << c.what;
        EXPECT_EQ(title, c.title) << c.what;
    }
    EXPECT_EQ(offered, UScheme::kColorCount);
    EXPECT_EQ(firstOffered, std::string("scheme.") + UScheme::getColorName(0));

    // A click on an empty swatch does nothing.
    onDialogs({});
    // Three items are left, so rows 0 to 3 exist and row 5 lies beyond them. In the name column a
    // click outside the rows would open the add prompt.
    click(panel, 0, 5);
    EXPECT_EQ(begun, 0);
}

TEST_F(UColorThemePanelTest, TheSelectorAppliesColoursLive)
{
    UColorThemeItem* face = theme->findItem("scheme.buttonface", true);
    face->set(0, 0, 0);
    UColorThemePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // The watcher is registered after the item got its starting colour, so the log holds just what
    // the selector causes.
    std::vector<std::string> log;
    RecordingDependent watcher("w", log);
    manager->addDependent(&watcher, 0);

    UColorThemeItem* during = nullptr;
    onDialogs({[&](UModalDialog* dialog) {
        ASSERT_TRUE(dialog->isKindOf("UColorSelectorDialog"));
        // The edited item is set while the selector is open and must be null again once the click
        // returns.
        during = definitionOf(panel)->getEditedItem();
        auto* selector = static_cast<UColorSelectorDialog*>(dialog);
        selector->getColorValue()->setText("#336699");
        ASSERT_TRUE(UModalDialog::pressControl(dialog->findControlWithTag(1)));  // Apply
        // Escape follows Apply on purpose: the applied colour has to survive the dismissal.
        dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
    }});
    click(panel, 0, 0);
    EXPECT_EQ(during, face);
    EXPECT_EQ(definitionOf(panel)->getEditedItem(), nullptr);
    // 0x33 is 51, and 51 / 255 gives a share of 0.2. In the scheme the same channel reads 0x3300,
    // the byte moved to the high half.
    EXPECT_EQ(face->getRed(), float(0x33) / 255.0f);
    EXPECT_EQ(face->getGreen(), float(0x66) / 255.0f);
    EXPECT_EQ(face->getBlue(), float(0x99) / 255.0f);
    const UColor& applied = scheme->getColor(UScheme::getColorId("buttonface"));
    EXPECT_EQ(applied.getRed(), 0x33 << 8);
    EXPECT_EQ(applied.getBlue(), 0x99 << 8);
    // Exactly one notification is expected, from Apply. Closing the dialog must not add another.
    EXPECT_EQ(log, (std::vector<std::string>{"w:scheme.buttonface"}));
    // The watcher lives on this test's stack, so it has to be taken off the manager before the
    // test ends.
    manager->removeDependent(&watcher);
}

TEST_F(UColorThemePanelTest, ASkinChangeClosesIt)
{
    UColorThemePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->skinChanged();
    // After this the panel may be gone, so the pointer is not used again and the check looks the
    // panel up anew.
    FMessenger::instance()->processMessages();
    EXPECT_EQ(findPanel(), nullptr);
}

TEST_F(UColorThemePanelTest, ThePanelAsPng)
{
    theme->findItem("scheme.buttonface", true)->set(1, 0, 0);
    theme->findItem("Meters", true)->set(0, 0, 1);
    UColorThemePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    drawAll(panel);
    ASSERT_TRUE(writeWindowSnapshot(panel, "color-theme-panel"));
    // The swatches show each item's colour; the table's first row starts at
    // the view's origin.
    const URect view = panel->getThemeView()->getFrame();
    // The sample points are the middles of the swatches: 10 of a width of 20 and 8 of a row height
    // of 16. The second row's middle is at 16 + 8 = 24.
    EXPECT_EQ(rgbAt(panel, view.left + 10, view.top + 8), 0xFF0000u);
    EXPECT_EQ(rgbAt(panel, view.left + 10, view.top + 16 + 8), 0x0000FFu);
}
