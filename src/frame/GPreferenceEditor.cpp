/*
 * Builds and runs the modal preferences dialog: a tree on the left, a path header with one page
 * below it on the right, and buttons told apart by the tag of their value. The constructor lays
 * out the views, clears the pending flags and selects a start entry; after that, clicks and
 * selections arrive through update(). A new selection runs selectionChanged(), which takes the
 * page from pageList or has createPage() build it, and showPage() puts it into the page area.
 * Building a page marks its preferences as pending, and applyPending() writes just those, so this
 * flag links the pages to Apply and OK. The tree must outlive the dialog, since the destructor
 * walks it once more.
 */
#include "frame/GPreferenceEditor.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "archive/FDefaultPool.h"
#include "archive/FPresetList.h"
#include "archive/FPresetPool.h"
#include "commands/GAction.h"
#include "core/FMessage.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceManager.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/dialogs/UPresetListValue.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UColumnView.h"
#include "gui/layout/UFrame.h"
#include "gui/values/UValue.h"

namespace {

UTranslatableString kTextPreferences("Preferences");
UTranslatableString kTextSelectEntry("Select an entry...");
UTranslatableString kTextDefaults("Defaults");
UTranslatableString kTextStore("Store");
UTranslatableString kTextRename("Rename");
UTranslatableString kTextStoreMarked("Store marked preferences only");
UTranslatableString kTextPresets("Preference Presets");

constexpr uint32 kWindowFlags = 0x430F3;
constexpr int32 kTreeWidth = 180;
constexpr int32 kHeaderHeight = 25;
constexpr int32 kStoreColumnWidth = 35;
constexpr int32 kStoreColumn = 1;
constexpr int32 kGray10 = 3;
constexpr int32 kGray80 = 10;
constexpr int32 kPreferenceHeaderColor = 36;
constexpr int32 kLargeDataFont = 6;
constexpr uint32 kFillParent = 0xF00;
constexpr uint16 kFolderFlag = GTreeEntry::kMayHaveEntries;

// Viewer options: hide leaves and the root, expand all; icons off.
constexpr int32 kViewerOptions = 11;
constexpr uint32 kNoIcons = 0x20;
constexpr uint32 kColumnAndRowLines = 0x40 | 0x80;
constexpr uint32 kInformerFlags = 7;
constexpr uint32 kInformerNoOpen = 4;
// The store column's header in the tree view.
constexpr uint32 kHeaderOptions = 0x48;

GPreference* preferenceOf(const GTreeEntry* entry)
{
    return GPreferenceManager::preferenceOf(entry);
}

void walk(GTreeEntry* entry, const std::function<void(GTreeEntry*)>& visit)
{
    GPreferenceManager::walkEntries(entry, visit);
}

// Looks at the direct sub-entries only, and any data object counts, not just a preference. An
// entry whose preferences sit two levels down therefore gives false.
bool hasPreferencesBelow(const GTreeEntry* entry)
{
    for (GTreeEntry* sub = entry->getFirstSubEntry(); sub; sub = sub->getNextSibling())
    {
        if (sub->getDataObject())
            return true;
    }
    return false;
}

// Every preference of the tree.
void forEachPreference(GTree* tree, const std::function<void(GPreference*)>& visit)
{
    walk(tree->getRoot(), [&visit](GTreeEntry* entry) {
        if (GPreference* preference = preferenceOf(entry))
            visit(preference);
    });
}

// Returns null without a scheme or when the scheme makes no such control, so callers must test the
// result. The button is fitted to its title at the end and may differ from rect in width; callers
// that line up a neighbour have to read the button's frame, not the rect they passed.
UControl* makeTextButton(UScheme* scheme, const URect& rect, const char* title, int32 tag, CmObject* owner,
                         uint32 sizeMode)
{
    UControl* button = scheme ? scheme->createControl(UScheme::kTextButton, rect, 0, nullptr, title) : nullptr;
    if (!button)
        return nullptr;
    button->getValue()->setController(owner, tag);
    button->setSizeMode(sizeMode);
    button->sizeToContent(0, 0);
    return button;
}

}  // namespace

// ---- GTreePrefInformer ----

CmObject* GTreePrefInformer::clone() const
{
    return nullptr;
}

GTreePrefInformer::GTreePrefInformer(GTree* tree, uint32 flags) : GTreeInformer(tree, flags) {}

GTreePrefInformer::~GTreePrefInformer() = default;

// True means the column was dealt with here, even when no mark was drawn; any other column returns
// false and is left to the caller.
bool GTreePrefInformer::drawCell(GTreeEntry* entry, UDrawPort* port, const URect& rect, int32 column, int32)
{
    if (column != kStoreColumn)
        return false;
    if (entry && port && entry->hasFlag(GTreeEntry::kStoreMark))
    {
        // Centres the 8 high mark in the row: a row 16 high puts it 4 below the row's top.
        const int32 top = rect.top + (rect.getHeight() - 8) / 2;
        URect mark(rect.left, top, rect.left + 30, top + 8);
        port->setPen(UPen(kGray80));
        port->drawRect(mark);
        mark.inset(1);
        port->drawRect(mark);
    }
    return true;
}

bool GTreePrefInformer::editCell(GTreeEntry* entry, const URect&, int32 column, CmObject* viewer, int32 mode)
{
    if (mode != 0)
        return false;
    return clickCell(entry, column, viewer);
}

bool GTreePrefInformer::clickCell(GTreeEntry* entry, int32 column, CmObject* viewer)
{
    if (column != kStoreColumn || !entry)
        return false;
    // The new state comes from the clicked entry alone and is then given to the others, not
    // flipped entry by entry. If a marked folder holds an unmarked one, a click leaves both
    // unmarked.
    const bool mark = !entry->hasFlag(GTreeEntry::kStoreMark);
    entry->setFlag(GTreeEntry::kStoreMark, mark);
    GTreeEntry* start = entry;
    // Any modifier key widens the walk to the whole tree; without a tree it stays at the clicked
    // entry.
    if (UController::getKeyModifiers() != 0 && getTree())
        start = getTree()->getRoot();
    walk(start, [entry, mark](GTreeEntry* below) {
        // The clicked entry is already set, whether it is a folder or not. Other entries that are
        // not folders keep their mark as it was.
        if (below != entry && below->hasFlag(kFolderFlag))
            below->setFlag(GTreeEntry::kStoreMark, mark);
    });
    if (viewer && viewer->isKindOf("UView"))
        static_cast<UView*>(viewer)->redrawVisible();
    return true;
}

// ---- GPreferenceEditor ----

bool GPreferenceEditor::isA(const char* name) const
{
    return name && std::strcmp(name, "GPreferenceEditor") == 0;
}

bool GPreferenceEditor::isKindOf(const char* name) const
{
    // The qualified call compares with this class's own name even if a derived class overrides
    // isA.
    return GPreferenceEditor::isA(name) || UModalDialog::isKindOf(name);
}

CmObject* GPreferenceEditor::clone() const
{
    return nullptr;  // bound to its tree and its open pages
}

GPreferenceEditor::GPreferenceEditor(GTree* preferenceTree, int32 pageIndex)
    : UModalDialog(URect(0, 0, 550, 350), kWindowFlags, kTextPreferences.getText()), tree(preferenceTree)
{
    UScheme* scheme = getScheme();
    // The numbers after the colons stand in when there is no scheme. selectionChanged(),
    // createPage() and setStoreColumn() repeat the fallbacks 8 and 18, so a change here has to be
    // made there too.
    const int32 m = scheme ? scheme->getMetric(0) : 8;
    const int32 bh = scheme ? scheme->getMetric(1) : 20;
    const int32 bw = scheme ? scheme->getMetric(2) : 70;
    const int32 dh = scheme ? scheme->getMetric(3) : 18;
    UPoint size;
    getSize(size);
    const int32 W = size.h;
    const int32 H = size.v;

    mainFrame = new UFrame(URect(m, m, W - m, H - bh - 2 * m), 2, nullptr);
    mainFrame->setSizeMode(kFillParent);
    URect inner;
    mainFrame->getLocalRect(inner);
    inner.inset(m);

    // The tree column.
    URect treeRect(inner.left, inner.top, inner.left + kTreeWidth, inner.bottom);
    informer = new GTreePrefInformer(tree, kInformerFlags);
    treeView = new GTreeView(treeRect, informer, kViewerOptions, 19, 16);
    treeView->setSizeMode(0xA00);
    viewer = treeView->getViewer();
    if (viewer)
    {
        viewer->setTreeOption(kNoIcons, true);
        viewer->addDependent(this);
        viewer->updateSize(true, true);
    }
    // The pointer stays in use after this release, as setStoreColumn() changes the informer's
    // flags through it. It is valid only as long as the viewer holds its reference.
    informer->release();  // the viewer keeps its own reference
    mainFrame->addSubView(treeView);
    if (viewer)
    {
        URect client;
        treeView->getClientRect(client);
        // Widens the tree column when its content does not fit. With a viewer 200 wide, a margin
        // of 8 and a client area of 176, 208 are wanted and the right edge moves out by 32. The
        // header and page area are placed from treeRect.right, so this has to come before them.
        const int32 wanted = viewer->getFrame().getWidth() + m;
        if (wanted > client.getWidth())
        {
            treeRect.right += wanted - client.getWidth();
            treeView->setFrame(treeRect);
        }
    }

    // The header with the selected entry's path.
    const int32 rightEdge = mainFrame->getFrame().getWidth() - m;
    header = new UTextDisplay(URect(treeRect.right + m, treeRect.top, rightEdge, treeRect.top + kHeaderHeight), 2,
                              nullptr, nullptr, -1);
    header->setSizeMode(0x500);
    header->setAlignment(0);
    if (scheme)
    {
        header->setBrush(UBrush(scheme->getColor(kPreferenceHeaderColor)));
        UFont font(scheme->getFont(kLargeDataFont));
        font.setColor(UColor(kGray10));
        header->setFont(font);
    }
    mainFrame->addSubView(header);

    pageArea = new UFrame(URect(header->getFrame().left, header->getFrame().bottom + m, rightEdge, treeRect.bottom + 1),
                          3, nullptr);
    pageArea->setSizeMode(kFillParent);
    mainFrame->addSubView(pageArea);

    // Has to run while mainFrame is not yet a subview: the area makes the dialog taller, and
    // mainFrame, which follows its parent's size, would otherwise grow with it and cover the room
    // meant for the presets.
    if (GPreferenceManager* manager = GPreferenceManager::instance(); manager && manager->arePresetsEnabled())
        buildPresetsArea(m, bh, bw, dh);

    addSubView(mainFrame);
    addHelpButton("preferences");

    // Apply and Defaults left of Cancel and OK; placed after them, since the
    // standard row's buttons may be wider than the scheme's button width.
    UPoint firstButton;
    addStandardButtons(kOkTag, kCancelTag, &firstButton);
    // The size is read again because the presets area may have made the dialog taller since the
    // first call; the old height would put the buttons too high.
    getSize(size);
    URect cell(firstButton.h - m - bw, size.v - m - bh, firstButton.h - m, size.v - m);
    if (UControl* apply = makeTextButton(scheme, cell, kTextApply.getText(), kApplyTag, this, 0xC00))
    {
        addSubView(apply);
        // Defaults is placed from the real left edge of Apply, which may have changed when the
        // button was fitted to its title. If Apply could not be made, Defaults takes its cell.
        cell.right = apply->getFrame().left - m;
        cell.left = cell.right - bw;
    }
    if (UControl* defaults = makeTextButton(scheme, cell, kTextDefaults.getText(), kDefaultsTag, this, 0xC00))
        addSubView(defaults);

    // Starts with no preference pending, so that Apply writes only what this dialog has shown. It
    // must come before the first selection below, which sets the flag for the first page.
    forEachPreference(tree, [](GPreference* preference) { preference->setPending(false); });

    int32 index = pageIndex;
    if (index == -1)
    {
        index = 0;
        FDefaultPool::instance()->getInt(kSettingsGroup, kFocusKey, &index);
    }
    // Other negative numbers count as 0, and a number past the last folder finds nothing and falls
    // back to the first one. This covers a kept number that no longer fits a tree which has become
    // smaller.
    GTreeEntry* first = getShownEntry(index < 0 ? 0 : index);
    if (!first)
        first = getShownEntry(0);
    if (first && viewer)
    {
        viewer->scrollToEntry(first, false, true);
        // Called directly so that the first page is there before the dialog opens, without relying
        // on a message from the viewer. If the viewer has reported the change too, the second run
        // just takes the same page out and puts it back.
        selectionChanged();
    }
    setSizeLimits(URect(500, 300, 50000, 50000));
}

GPreferenceEditor::~GPreferenceEditor()
{
    // The preferences let go of their views first, while the pages and their controls still exist;
    // the references to the pages are dropped after that.
    forEachPreference(tree, [](GPreference* preference) {
        preference->closeView();
        preference->setPending(false);
    });
    if (currentPage && pageArea && pageArea->removeSubView(currentPage))
        currentPage->release();  // the reference the page area held
    currentPage = nullptr;
    // Drops the reference pageList has held since each page was built. The page on show had a
    // second one for the page area, released just above.
    for (auto& [entry, page] : pageList)
    {
        if (page)
            page->release();
    }
    pageList.clear();
    if (viewer)
    {
        viewer->removeDependent(this);
        GTreeEntry* current = viewer->getCurrent();
        int32 number = 0;
        if (current)
        {
            number = indexOfShownEntry(current);
            // An entry that is not a folder has no number. The count is one past the last valid
            // number, so the next dialog finds no entry for it and starts with the first: with 5
            // folders, 5 is kept and only 0 to 4 exist.
            if (number < 0)
                number = countShownEntries();
        }
        FDefaultPool::instance()->setInt(kSettingsGroup, kFocusKey, number);
    }
    // The manager lives on after the dialog, so its marked-only mode is switched off here in case
    // the check box was still on.
    if (GPreferenceManager* manager = GPreferenceManager::instance())
        manager->setStoreMarkedOnly(false);
}

void GPreferenceEditor::buildPresetsArea(int32 m, int32 bh, int32 bw, int32 dh)
{
    GPreferenceManager* manager = GPreferenceManager::instance();
    UPoint size;
    getSize(size);
    // With a height of 350, a button height of 20 and a margin of 8, mainFrame ends at 314 and the
    // area spans 322 to 366. The dialog then grows by 44 + 8 to 402, and its button row starts at
    // 374, one margin below the area.
    const int32 top = mainFrame->getFrame().bottom + m;
    auto* presets = new UFrame(URect(m, top, size.h - m, top + bh + 3 * m), 2, nullptr);
    presets->setSizeMode(0xD00);
    auto* label = new ULabel(URect(m, 2, m + 50, 22), kTextPresets.getText(), 17, 1);
    presets->addSubView(label);
    // Without a preset list the area holds just its label and presetValue stays null, which is why
    // update() tests it before each preset command.
    if (FPresetList* list = FPresetPool::instance()->getList("Configurations", 2))
    {
        presetValue = new UPresetListValue(manager, list, UPresetListValue::kAttributesMode);
        const URect labelFrame = label->getFrame();
        auto* menu = new UOptionMenu(URect(labelFrame.left, labelFrame.bottom, labelFrame.left + 110,
                                           labelFrame.bottom + dh),
                                     0x10003, presetValue, nullptr, -1);
        presetValue->release();  // the option menu keeps the only reference
        presets->addSubView(menu);
        list->release();
        UScheme* scheme = getScheme();
        int32 x = menu->getFrame().right + 2 * m;
        const int32 y = m / 2;
        struct PresetButton
        {
            UTranslatableString& text;
            int32 tag;
        };
        const PresetButton buttons[] = {{kTextStore, kStoreTag}, {kTextRename, kRenameTag}, {kTextDelete, kDeleteTag}};
        for (const auto& entry : buttons)
        {
            if (UControl* button = makeTextButton(scheme, URect(x, y, x + bw, y + bh), entry.text.getText(),
                                                  entry.tag, this, 0x900))
            {
                presets->addSubView(button);
                // Each button starts one margin after the real right edge of the one before. A
                // button that could not be made leaves no gap, and the check box follows the last
                // one.
                x = button->getFrame().right + m;
            }
        }
        auto* check = new UCheckBox(URect(x, y, x + 220, y + bh), nullptr, kTextStoreMarked.getText());
        check->getValue()->setController(this, kStoreMarkedTag);
        check->sizeToContent(0, 0);
        presets->addSubView(check);
    }
    // The dialog grows first: added before, the area (attached to the
    // bottom) would move down with the growth onto the button row.
    getSize(size);
    size.v += presets->getFrame().getHeight() + m;
    setSize(size);
    addSubView(presets);
}

// This count, getShownEntry() and indexOfShownEntry() must walk in the same order and use the same
// isFolder() test, or a kept number would lead to a different entry.
int32 GPreferenceEditor::countShownEntries() const
{
    int32 count = 0;
    walk(tree->getRoot(), [&count](GTreeEntry* entry) {
        if (entry->isFolder())
            ++count;
    });
    return count;
}

GTreeEntry* GPreferenceEditor::getShownEntry(int32 index) const
{
    GTreeEntry* found = nullptr;
    int32 number = 0;
    walk(tree->getRoot(), [&](GTreeEntry* entry) {
        // The visitor cannot stop the walk, so once the entry is found the remaining calls just
        // return. A negative index matches nothing and gives null.
        if (found || !entry->isFolder())
            return;
        if (number++ == index)
            found = entry;
    });
    return found;
}

int32 GPreferenceEditor::indexOfShownEntry(const GTreeEntry* wanted) const
{
    int32 found = -1;
    int32 number = 0;
    walk(tree->getRoot(), [&](GTreeEntry* entry) {
        // The number advances on folders only. An entry that is not a folder, or is not in the
        // tree, leaves the result at -1.
        if (found >= 0 || !entry->isFolder())
            return;
        if (entry == wanted)
            found = number;
        ++number;
    });
    return found;
}

void GPreferenceEditor::applyPending()
{
    // Preferences whose page was never built are not pending and keep their values untouched. The
    // flags are not cleared here, so a page that stays open can be applied again.
    forEachPreference(tree, [](GPreference* preference) {
        if (preference->isPending())
            preference->apply();
    });
}

void GPreferenceEditor::update(CmObject* subject, int32 message)
{
    // The viewer is handled first and its other messages end here, so they do not reach the base
    // class.
    if (subject && subject == viewer)
    {
        if (message == 1)
            selectionChanged();
        return;
    }
    if (!subject || !subject->isKindOf("UValue") || message != 1)
    {
        UModalDialog::update(subject, message);
        return;
    }
    auto* value = static_cast<UValue*>(subject);
    switch (value->getTag())
    {
    case kOkTag:
        // The order matters: the edited values have to be live before the manager stores them, and
        // stored before the pool is saved. Apply does only the first step, so a later Cancel
        // closes the dialog without undoing what was applied.
        applyPending();
        UController::setBusyCursor(true);
        if (GPreferenceManager* manager = GPreferenceManager::instance())
            manager->storeAllToDefaults();
        FDefaultPool::instance()->save(false);
        close();
        UController::setBusyCursor(false);
        break;
    case kCancelTag:
        close();
        break;
    case kApplyTag:
        UController::setBusyCursor(true);
        applyPending();
        UController::setBusyCursor(false);
        break;
    case kDefaultsTag:
        resetCurrentEntry();
        break;
    case kStoreTag:
        if (presetValue)
            presetValue->storePreset();
        break;
    case kRenameTag:
        if (presetValue)
            presetValue->renamePreset();
        break;
    case kDeleteTag:
        if (presetValue)
            presetValue->removePreset();
        break;
    case kStoreMarkedTag:
        setStoreColumn(value->getValue() > 0);
        break;
    default:
        UModalDialog::update(subject, message);
        break;
    }
}

int32 GPreferenceEditor::notify(FMessage* message)
{
    // The File/Preferences command given while the dialog is open closes it, and the 1 reports the
    // message as handled. Other messages and actions go to the base class.
    if (message && message->is("Interpret"))
    {
        CmObject* object = message->getObjectAttr("Action");
        if (object && object->isKindOf("GAction"))
        {
            auto* action = static_cast<GAction*>(object);
            if (std::strcmp(action->getCategory(), "File") == 0 && std::strcmp(action->getName(), "Preferences") == 0)
            {
                close();
                return 1;
            }
        }
    }
    return UModalDialog::notify(message);
}

void GPreferenceEditor::resetCurrentEntry()
{
    GTreeEntry* current = viewer ? viewer->getCurrent() : nullptr;
    if (!current)
        return;
    if (GPreference* preference = preferenceOf(current))
    {
        // A leaf has no page of its own and is reset through its category, so selecting one and
        // pressing Defaults does nothing.
        if (!preference->isLeaf())
            preference->resetToDefault();
        return;
    }
    if (current->getDataObject())
        return;
    // Entry without data: resets the leaf preferences directly below it, the same ones
    // createPage() stacks on its page. Preferences with their own page and deeper levels stay as
    // they are.
    for (GTreeEntry* sub = current->getFirstSubEntry(); sub; sub = sub->getNextSibling())
    {
        GPreference* preference = preferenceOf(sub);
        if (preference && preference->isLeaf())
            preference->resetToDefault();
    }
}

void GPreferenceEditor::selectionChanged()
{
    if (!pageArea || !viewer)
        return;
    URect rect;
    pageArea->getLocalRect(rect);
    if (currentPage)
    {
        // Releases only the reference showPage() took; pageList still holds its own, so the page
        // and its controls survive for the next visit.
        pageArea->removeSubView(currentPage);
        currentPage->release();
        currentPage = nullptr;
        // Taking the page out invalidates its place: nothing else changes.
    }
    GTreeEntry* current = viewer->getCurrent();
    if (!current)
    {
        header->setText("");
        GTreeEntry* first = nullptr;
        walk(tree->getRoot(), [&first](GTreeEntry* entry) {
            // Picks the first entry in walk order that createPage() could have something to show
            // for, passing over folders that merely hold other folders.
            if (!first && (entry->getDataObject() || hasPreferencesBelow(entry)))
                first = entry;
        });
        if (first)
            viewer->scrollToEntry(first, false, true);
        return;
    }
    // The path below the root, levels joined by '-'.
    FString path;
    // Goes from the entry up to the root and puts each name in front. For Driver below Audio, the
    // path is first "Driver", then "-Driver", then "Audio-Driver". The root's name is left out, so
    // the root itself gives an empty path.
    for (const GTreeEntry* up = current; up && up != tree->getRoot(); up = up->getParentEntry())
    {
        const GPreference* preference = preferenceOf(up);
        if (!path.isEmpty())
            path.insert(0, "-");
        path.insert(0, preference ? preference->getName().text() : up->getOwnName().text());
    }
    header->setText(path.text());
    int32 growX = 0;
    if (UFont* font = header->getFont())
    {
        const int32 m = getScheme() ? getScheme()->getMetric(0) : 8;
        const int32 need = UFont::getStringWidth(*font, path.text()) + 2 * m;
        growX = std::max(0, need - header->getFrame().getWidth());
    }

    UView* page = nullptr;
    bool stored = false;
    for (auto& [entry, kept] : pageList)
    {
        if (entry == current)
        {
            page = kept;
            stored = true;
        }
    }
    if (!stored)
    {
        page = createPage(current, rect);
        if (!page)
        {
            const int32 m = getScheme() ? getScheme()->getMetric(0) : 8;
            URect labelRect = rect;
            labelRect.offset(m, m);
            page = new ULabel(labelRect, kTextSelectEntry.getText(), 17, 1);
        }
        // The fallback label is kept as well, so an entry without a page is not tried again in
        // this dialog. The page's first reference passes to pageList here.
        pageList.emplace_back(current, page);
    }
    if (!page)
        return;
    // All four bits of the mask must be set: a page with 0xC00 gives 0xC00, not 0xF00, and is
    // treated as one of fixed size, for which the dialog has to grow.
    if ((page->getFlags() & kFillParent) == kFillParent)
        page->setFrame(rect);
    else
    {
        // One widening serves both the page and the path, so the larger need counts, not the sum:
        // a page 40 too wide and a header 25 too narrow add 40. Negative differences are cut to 0,
        // so the dialog never shrinks for a small page.
        const int32 dx = std::max(page->getFrame().getWidth() - rect.getWidth(), growX);
        const int32 dy = page->getFrame().getHeight() - rect.getHeight();
        if (dx > 0 || dy > 0)
        {
            UPoint size;
            getSize(size);
            size.h += std::max(dx, 0);
            size.v += std::max(dy, 0);
            setSize(size);
        }
    }
    showPage(page);
}

void GPreferenceEditor::showPage(UView* page)
{
    // This extra reference belongs to the page area. Without it, taking the page out on the next
    // selection would use up the one pageList relies on.
    page->addRef();
    pageArea->addSubView(page);
    currentPage = page;
}

UView* GPreferenceEditor::createPage(GTreeEntry* entry, const URect& rect)
{
    if (!entry)
        return nullptr;
    const int32 m = getScheme() ? getScheme()->getMetric(0) : 8;
    const int32 dh = getScheme() ? getScheme()->getMetric(3) : 18;
    if (!entry->getDataObject() && hasPreferencesBelow(entry))
    {
        URect slot(m, m, rect.getWidth() - 2 * m, m + dh);
        // Stable by sort key; an empty key sorts after every other.
        std::vector<GPreference*> leaves;
        for (GTreeEntry* sub = entry->getFirstSubEntry(); sub; sub = sub->getNextSibling())
        {
            GPreference* preference = preferenceOf(sub);
            if (!preference || !preference->isLeaf())
                continue;
            // Inserts before the first held key that is greater, so equal keys stay in tree order:
            // b1, a, b2 become a, b1, b2.
            auto at = std::find_if(leaves.begin(), leaves.end(), [preference](GPreference* held) {
                return held->getSortKey().compareString(preference->getSortKey(), 0) > 0;
            });
            leaves.insert(at, preference);
        }
        std::vector<UView*> controls;
        for (GPreference* preference : leaves)
        {
            UView* control = preference->createView(slot);
            if (!control)
                continue;
            // Set only once a control exists; a preference that made none is not on the page and
            // must not be applied.
            preference->setPending(true);
            controls.push_back(control);
            // Moves on by the control's real height: with a margin of 8, a first control 18 high
            // at 8 puts the next one at 34.
            slot.offset(0, control->getFrame().getHeight() + m);
        }
        // With nothing to stack, null makes selectionChanged() show its label instead of an empty
        // page.
        if (controls.empty())
            return nullptr;
        auto* page = new UView(URect(0, 0, 10, 10), nullptr);
        for (UView* control : controls)
            page->addSubView(control);
        page->sizeToContent(m, m);
        return page;
    }
    if (GPreference* preference = preferenceOf(entry))
    {
        UView* page = preference->createView(rect);
        if (page)
            preference->setPending(true);
        return page;
    }
    return nullptr;
}

// Calls have to alternate, as each one moves the frame and the dialog by kStoreColumnWidth
// relative to their present size; two calls with true would widen them twice. The marks on the
// entries are not touched, so they show again when the column comes back.
void GPreferenceEditor::setStoreColumn(bool on)
{
    if (!viewer)
        return;
    UView* scroll = viewer->findScrollView();
    if (!scroll || !scroll->isKindOf("GTreeView"))
        return;
    auto* view = static_cast<GTreeView*>(scroll);
    // Drawing is held back until the header, the column list, the frame and the dialog size agree;
    // the redraw at the end then shows them in one step.
    setDrawingDeferred(true);
    URect frame = view->getFrame();
    UPoint size;
    getSize(size);
    auto* columns = new UColumnList(3);
    if (on)
    {
        columns->addColumn(viewer->getFrame().getWidth(), kTextPreferences.getText(), 50, 0);
        columns->addColumn(kStoreColumnWidth, kTextStore.getText(), kStoreColumnWidth, 0);
        const int32 headerHeight = view->getHeaderHeight() > 0 ? view->getHeaderHeight() : 16;
        auto* columnView = new UColumnView(URect(0, 0, frame.getWidth(), headerHeight), columns, viewer);
        view->showScrollBars(kHeaderOptions, 0);  // sets the header bits; they ask for no bar
        view->setHeaderView(columnView);
        view->setHeaderHeight(headerHeight);
        frame.right += kStoreColumnWidth;
        size.h += kStoreColumnWidth;
        viewer->setTreeOption(kColumnAndRowLines, true);
        // Clears one bit and keeps the rest: 7 & ~4 gives 3, and the other branch brings it back
        // to 7.
        informer->setFlags(informer->getFlags() & ~kInformerNoOpen);
        if (GPreferenceManager* manager = GPreferenceManager::instance())
            manager->setStoreMarkedOnly(true);
    }
    else
    {
        view->setHeaderView(nullptr);
        view->hideScrollBars(kHeaderOptions, 0);
        view->setHeaderHeight(0);
        frame.right -= kStoreColumnWidth;
        size.h -= kStoreColumnWidth;
        viewer->setTreeOption(kColumnAndRowLines, false);
        informer->setFlags(informer->getFlags() | kInformerNoOpen);
        if (GPreferenceManager* manager = GPreferenceManager::instance())
            manager->setStoreMarkedOnly(false);
    }
    // Both branches hand over a new list, with two columns when on and none when off, and then
    // drop the reference from its creation.
    view->setColumnList(columns);
    columns->release();
    // Out and back in with its new width: the views right of it move along.
    const int32 m = getScheme() ? getScheme()->getMetric(0) : 8;
    // If the view cannot be taken out of its parent, it only gets its new frame and its neighbours
    // stay where they are.
    if (UView* parent = view->getParent(); parent && parent->removeSubViewPacked(view, UView::kPackAfter))
    {
        view->setFrame(frame, false);
        parent->addSubViewPacked(view, m, UView::kPackAfter);
    }
    else
        view->setFrame(frame);
    setSize(size);
    setDrawingDeferred(false);
    redrawWindow(true);
}
