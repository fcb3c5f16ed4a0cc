/*
 * Feeds the preset browser's tree with banks and presets, narrows them by the shared filter text
 * and turns clicks into recalls. A new filter arrives through update and goes to setFilter, which
 * has the tree reload from its root with children from getSubObjects; revealActivePreset then
 * selects the current preset. A plain selection only sets a flag that the next Idle message works
 * off in notify, while onEntryAction acts at once. The place of the active preset is cached in
 * active and must be marked invalid when the tree is reloaded or redrawn.
 */
#include "devices/PPresetChoiceInformer.h"

#include <cstring>
#include <vector>

#include "containers/CmArray.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "devices/PBrowsePreset.h"
#include "devices/PDeviceNode.h"
#include "devices/PPresetBank.h"
#include "devices/PPresetChoiceValue.h"
#include "editing/GTree.h"
#include "editing/GTreeViewerBase.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValue.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

// One filter for every browser of the program.
FString& sharedPresetFilter()
{
    static FString text;
    return text;
}

// The class is checked before the cast, so a null or foreign object gives null and callers need
// just one test.
PDeviceNode* choiceNodeOf(CmObject* object)
{
    return object && object->isKindOf("PDeviceNode") ? static_cast<PDeviceNode*>(object) : nullptr;
}

PPresetBank* choiceBankOf(CmObject* object)
{
    return object && object->isKindOf("PPresetBank") ? static_cast<PPresetBank*>(object) : nullptr;
}

// PBrowsePreset has no subclasses: one comparison answers.
bool isChoicePreset(CmObject* object)
{
    return object && object->isA("PBrowsePreset");
}

UBitmap* choiceSkinBitmap(const char* name)
{
    UIWizard* wizard = UIWizard::getGlobal();
    UIDescription* description = wizard ? wizard->getDescription() : nullptr;
    return description ? description->getBitmap(name) : nullptr;
}

void countBrowserUsage(const char* action)
{
    if (UApplication* application = UApplication::getApplication())
        application->countUsage("DevicePresetChoice", action, 1);
}

}  // namespace

CmObject* PPresetChoiceInformer::clone() const
{
    return nullptr;
}

// Registers for the idle step, which notify needs to apply a selection. The node is stored as a
// plain pointer, with no reference taken here.
PPresetChoiceInformer::PPresetChoiceInformer(PPresetBank* rootBank, PDeviceNode* deviceNode)
    : PPresetInformerBase(rootBank, kBrowserOptions), root(rootBank), node(deviceNode)
{
    if (UController* controller = UController::getController())
        controller->addIdleHandler(this);
}

// Undoes the ties that could still lead here: the filter value's dependency, the idle handler and
// posted messages such as the WantFocus of revealActivePreset. A message left queued would reach a
// destroyed object.
PPresetChoiceInformer::~PPresetChoiceInformer()
{
    followFilterValue(nullptr);
    if (UController* controller = UController::getController())
        controller->removeIdleHandler(this);
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(this);
}

void PPresetChoiceInformer::followFilterValue(UValue* value)
{
    if (value == filterValue)
        return;
    // The new value is taken before the old one is let go; null just ends the following. The
    // reference keeps the value alive until removeDependent has run on it.
    if (value) {
        value->addRef();
        value->addDependent(this);
    }
    if (filterValue) {
        filterValue->removeDependent(this);
        filterValue->release();
    }
    filterValue = value;
}

const FString& PPresetChoiceInformer::getFilterText()
{
    return sharedPresetFilter();
}

PDeviceNode* PPresetChoiceInformer::getDeviceNode(GTreeEntry* entry) const
{
    PDeviceNode* found = PPresetInformerBase::getDeviceNode(entry);
    return found ? found : node;
}

bool PPresetChoiceInformer::getEntryIcon(GTreeEntry* entry, bool open, UBitmap*& icon)
{
    if (entry && isChoicePreset(entry->getDataObject())) {
        icon = choiceSkinBitmap(isActiveChoice(entry) ? "bmPresetSelectIcon" : "bmPresetNormalIcon");
        return icon != nullptr;
    }
    return PPresetInformerBase::getEntryIcon(entry, open, icon);
}

bool PPresetChoiceInformer::canHaveChildren(CmObject* object, CmObject* parentEntry)
{
    // Asked for every entry made: presets, the most of them, answered first.
    if (isChoicePreset(object))
        return false;
    return (object && object == getRootBank()) || PPresetInformerBase::canHaveChildren(object, parentEntry);
}

int32 PPresetChoiceInformer::hasChildren(CmObject* object, bool foldersOnly)
{
    if (object && object == getRootBank())
        return 1;
    // While a filter is set, a bank claims children without testing for matches; getSubObjects
    // does that work when the bank is read. The 1 is not a count.
    if (choiceBankOf(object) && !getFilterText().isEmpty())
        return 1;
    return PPresetInformerBase::hasChildren(object, foldersOnly);
}

bool PPresetChoiceInformer::getSubObjects(CmObject* object, CmContainer* list, int32& resultFlags)
{
    // The banks are read anew: so is the active preset's place.
    if (object && object == getRootBank())
        active.valid = false;
    // Without a filter the base class does the listing. Below, what is added carries a reference
    // for the list: addRef for existing banks, the one from new for presets.
    if (getFilterText().isEmpty())
        return PPresetInformerBase::getSubObjects(object, list, resultFlags);
    if (!list)
        return false;
    if (PDeviceNode* device = choiceNodeOf(object)) {
        if (PPresetBank* first = device->getPresetBank(0)) {
            first->addRef();
            list->add(first);
        }
        resultFlags |= 2;
        return true;
    }
    PPresetBank* bank = choiceBankOf(object);
    if (!bank)
        return false;
    // At the root, matching banks from any depth are gathered directly under it. Another bank
    // lists its direct sub-banks without testing them.
    if (object == getRootBank()) {
        collectFilteredBanks(bank, list);
    } else {
        for (int32 i = 0; i < bank->countSubBanks(); ++i)
            if (FNode* sub = bank->getSubBank(i)) {
                sub->addRef();
                list->add(sub);
            }
    }
    // Tested once, as it holds for the whole bank: if a bank "Pads" matches the filter "pad", its
    // preset "Warm Choir" is listed too.
    const bool wholeBank = bankPathMatches(bank);
    // i stays the preset's index in the bank, not its position in the narrowed list, because
    // isActiveChoice compares it with a bank index. Unnamed presets are left out.
    for (int32 i = 0; i < bank->countPresets(); ++i) {
        const char* name = bank->getPresetName(i);
        if (name && *name && (wholeBank || containsFilter(name)))
            list->add(new PBrowsePreset(bank, name, i));
    }
    resultFlags |= 2;
    return true;
}

bool PPresetChoiceInformer::containsFilter(const char* text)
{
    const FString& filter = getFilterText();
    if (filter.isEmpty())
        return true;
    if (!text)
        return false;
    // A search in place, without a copy of the text: names are many.
    const size_t needle = std::strlen(filter.text());
    const size_t length = std::strlen(text);
    // Adding needle to at, instead of subtracting it from length, keeps the unsigned bound right
    // for texts shorter than the filter. For "pad" in "Warm Pad" (3 and 8 characters) at runs up
    // to 5, where the match lies.
    for (size_t at = 0; at + needle <= length; ++at)
        if (filter.compareN(text + at, int32(needle), 2) == 0)
            return true;
    return false;
}

bool PPresetChoiceInformer::bankPathMatches(PPresetBank* bank) const
{
    if (getFilterText().isEmpty())
        return true;
    // Climbs toward the root and stops before it, so the root's own name does not count; otherwise
    // a filter matching it would let the whole tree through. Parents that are not banks are
    // skipped.
    for (FNode* at = bank; at && at != getRootBank(); at = at->getParent())
        if (PPresetBank* each = choiceBankOf(at))
            if (containsFilter(each->getBankName()))
                return true;
    return false;
}

bool PPresetChoiceInformer::matches(PPresetBank* bank, const char* presetName) const
{
    return bank && presetName && *presetName && (containsFilter(presetName) || bankPathMatches(bank));
}

int32 PPresetChoiceInformer::findFilteredPreset(PPresetBank* bank, int32 n) const
{
    if (!bank || n < 0)
        return -1;
    const bool wholeBank = bankPathMatches(bank);
    for (int32 i = 0; i < bank->countPresets(); ++i) {
        const char* name = bank->getPresetName(i);
        // n is counted down only on a match, since && reaches n-- last. With matches at indexes 2,
        // 5 and 7, n = 1 passes over 2, drops to 0 and returns 5.
        if (name && *name && (wholeBank || containsFilter(name)) && n-- == 0)
            return i;
    }
    return -1;
}

PBrowsePreset* PPresetChoiceInformer::getFilteredPreset(PPresetBank* bank, int32 n) const
{
    const int32 index = findFilteredPreset(bank, n);
    return index >= 0 ? new PBrowsePreset(bank, bank->getPresetName(index), index) : nullptr;
}

int32 PPresetChoiceInformer::countFilteredPresets(PPresetBank* bank) const
{
    if (!bank)
        return 0;
    const bool wholeBank = bankPathMatches(bank);
    int32 count = 0;
    for (int32 i = 0; i < bank->countPresets(); ++i) {
        const char* name = bank->getPresetName(i);
        count += name && *name && (wholeBank || containsFilter(name)) ? 1 : 0;
    }
    return count;
}

void PPresetChoiceInformer::collectFilteredBanks(PPresetBank* root, CmContainer* list) const
{
    if (!root || !list)
        return;
    // Depth first in child order, without recursion: a bank that neither
    // matches by name nor holds a matching preset is passed through.
    std::vector<PPresetBank*> pending{root};
    while (!pending.empty()) {
        PPresetBank* bank = pending.back();
        pending.pop_back();
        // The root is searched but not listed. A listed bank ends the descent there, since its
        // sub-banks appear when it is opened.
        const bool passThrough =
            bank == root || (!containsFilter(bank->getBankName()) && findFilteredPreset(bank, 0) < 0);
        if (!passThrough) {
            bank->addRef();
            list->add(bank);
            continue;
        }
        // Pushed in reverse because the last one pushed is popped first: sub-banks A, B, C go in
        // as C, B, A and are visited as A, B, C.
        for (int32 i = bank->countSubBanks() - 1; i >= 0; --i)
            if (PPresetBank* sub = choiceBankOf(bank->getSubBank(i)))
                pending.push_back(sub);
    }
}

void PPresetChoiceInformer::setFilter(const char* text)
{
    FString& filter = sharedPresetFilter();
    if (std::strcmp(filter.text(), text ? text : "") == 0)
        return;
    countBrowserUsage("Set filter");
    filter = text ? text : "";
    if (GTree* tree = getTree())
        entryChanged(tree->getRoot(), false, true);
    // Revealing recomputes the viewers' sizes after the last expansion.
    revealActivePreset();
    redrawViewers(false);
}

GTreeViewerBase* PPresetChoiceInformer::viewerAt(int32 index) const
{
    CmObject* viewer = getViewer(index);
    return viewer && viewer->isKindOf("GTreeViewerBase") ? static_cast<GTreeViewerBase*>(viewer) : nullptr;
}

void PPresetChoiceInformer::redrawViewers(bool resize)
{
    // The icons are about to be drawn again, so the cached place is dropped first; it goes stale
    // even at an unchanged index when presets move between banks.
    active.valid = false;
    for (int32 i = 0; i < countViewers(); ++i)
        if (GTreeViewerBase* viewer = viewerAt(i)) {
            if (resize)
                viewer->updateSize(true, true);
            viewer->invalidateAll();
        }
}

void PPresetChoiceInformer::revealActivePreset()
{
    GTree* tree = getTree();
    if (!tree || !tree->getRoot())
        return;
    tree->setAllExpanded(true);
    if (getFilterText().isEmpty())
        tree->setAllExpanded(false);
    CmArray found(0, 4);
    ActivePresetFilter filter(this);
    tree->findEntries(filter, &found);
    // The first hit is used, else the root. The loop below opens the entries above the target
    // again, because the collapse without a filter would leave it hidden.
    GTreeEntry* target = found.getCount() > 0 ? static_cast<GTreeEntry*>(found.at(0)) : tree->getRoot();
    for (GTreeEntry* above = target->getParentEntry(); above; above = above->getParentEntry())
        tree->setExpanded(above, true);
    for (int32 i = 0; i < countViewers(); ++i)
        if (GTreeViewerBase* viewer = viewerAt(i)) {
            viewer->updateSize(true, true);
            // Selects the entry and scrolls it into view.
            viewer->scrollToEntry(target, false, true);
        }
    if (FMessenger* messenger = FMessenger::instance())
        messenger->post(this, new FMessage("WantFocus"), true);
}

bool PPresetChoiceInformer::onEntryAction(GTreeEntry* entry, int32, int32, GTreeView*, int32 flags)
{
    return onEntryActivated(entry, flags);
}

bool PPresetChoiceInformer::onEntryActivated(GTreeEntry* entry, int32 flags)
{
    if (!entry)
        return false;
    bool toggled = false;
    if (isChoicePreset(entry->getDataObject())) {
        // Bit 0 asks for closing after the recall. The active preset is not recalled again and
        // closes the browser even without the bit; a failed recall ends the method before closing
        // or redrawing.
        bool close = (flags & 1) != 0;
        if (isActivePreset(entry))
            close = true;
        else if (!recallEntry(entry))
            return false;
        if (close)
            for (int32 i = 0; i < countViewers(); ++i)
                if (GTreeViewerBase* viewer = viewerAt(i))
                    if (UView* window = viewer->getWindow())
                        FMessenger::instance()->post(window, new FMessage("closeWindow"), true);
    } else {
        GTree* tree = getTree();
        // Asks for the opposite of the entry's present state. Only this branch changes the number
        // of visible rows, so only it has the sizes recomputed.
        if (!tree || !tree->setExpanded(entry, !entry->hasFlag(GTreeEntry::kExpanded)))
            return false;
        toggled = true;
    }
    redrawViewers(toggled);
    return true;
}

void PPresetChoiceInformer::selectionChanged(CmObject*)
{
    // Only notes the change, so several selections before the next idle step lead to one recall,
    // of the entry selected by then.
    setFlags(getFlags() | kSelectionPending);
}

int32 PPresetChoiceInformer::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("WantFocus")) {
        if (UController* controller = UController::getController())
            for (int32 i = 0; i < countViewers(); ++i)
                if (GTreeViewerBase* viewer = viewerAt(i))
                    controller->setFocusView(viewer);
        return 1;
    }
    if (!message->is("Idle"))
        return PPresetInformerBase::notify(message);
    if (!(getFlags() & kSelectionPending))
        return 0;
    std::vector<CmObject*> selected;
    getSelectedObjects(selected, false, nullptr);
    GTreeEntry* entry = nullptr;
    if (!selected.empty() && selected.front() && selected.front()->isKindOf("GTreeEntry"))
        entry = static_cast<GTreeEntry*>(selected.front());
    // An already active preset is left alone, so selecting it does not close the browser as
    // onEntryActivated would. A bank is opened here but not toggled, so selecting an open one does
    // not close it.
    if (entry && isChoicePreset(entry->getDataObject())) {
        if (!isActivePreset(entry) && recallEntry(entry))
            redrawViewers(false);
    } else if (entry && getTree() && getTree()->setExpanded(entry, true)) {
        redrawViewers(true);
    }
    // Cleared last, so a selection change reported while the recall or expansion runs is dropped
    // too and starts no further round.
    setFlags(getFlags() & ~kSelectionPending);
    return 0;
}

void PPresetChoiceInformer::update(CmObject* changedObject, int32 message)
{
    if (changedObject && changedObject->isKindOf("UStringValue") && message == 1) {
        setFilter(static_cast<UStringValue*>(changedObject)->getString().text());
        return;
    }
    PPresetInformerBase::update(changedObject, message);
}

bool PPresetChoiceInformer::isActiveChoice(GTreeEntry* entry)
{
    CmObject* object = entry ? entry->getDataObject() : nullptr;
    if (!isChoicePreset(object))
        return false;
    auto* preset = static_cast<PBrowsePreset*>(object);
    // Presets of one bank entry share their node: it is looked up once.
    GTreeEntry* parent = entry->getParentEntry();
    // Another parent entry may belong to another node, so the cached place is discarded with it.
    // Within one parent the node lookup is spared.
    if (!active.valid || parent != active.parentEntry) {
        active.valid = false;
        active.parentEntry = parent;
        active.parentNode = getDeviceNode(entry);
    }
    PDeviceNode* device = active.parentNode;
    PPresetBank* bank = preset->getBank();
    if (!device || !bank)
        return false;
    PPresetBank* top = bank;
    if (active.valid && bank == active.presetBank) {
        top = active.presetTop;
    } else {
        while (PPresetBank* above = choiceBankOf(top->getParent()))
            top = above;
    }
    // As isActivePreset reads it.
    PPresetChoiceValue* choice = device->createPresetChoiceValue();
    const int32 current = choice ? choice->getValue() : bank->getCurrentPreset(device);
    // The current index counts over the whole top bank, so it has to be turned into a bank and a
    // local index. This is repeated only when the cache is invalid or node, top or index differ.
    if (!active.valid || active.node != device || active.top != top || active.index != current) {
        active.valid = true;
        active.node = device;
        active.top = top;
        active.index = current;
        active.local = -1;
        active.bank = PPresetBank::findBankOfGlobalIndex(top, current, active.local);
    }
    active.presetBank = bank;
    active.presetTop = top;
    // Both parts must agree, as local indexes repeat from bank to bank. If global index 12 was
    // resolved to bank B and local 2, only preset 2 of B passes.
    return bank == active.bank && preset->getIndex() == active.local;
}
