/*
 * Implements the tree node that devices and their channels build on: title, parameters, automation
 * switches, presets and the face offered to components. Nearly all parameter access runs through
 * the virtual parameterRequest, which a subclass can answer from a table with
 * lookupParameterTable; the getters only cast its result. Automation and view requests climb the
 * parent chain to a handler, scope or device, while switch changes and freeze locks spread down to
 * the children. Changes of the node's own values come back through update, which applies them to
 * the enclosing scope or recalls a preset. The handler and the preset choice are counted
 * references, released in the destructor.
 */
#include "devices/PDeviceNode.h"

#include <cstdio>
#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "devices/IAutomationHandler.h"
#include "devices/PDevice.h"
#include "devices/PDeviceInterfaceIds.h"
#include "devices/PDeviceNodeCasts.h"
#include "devices/PPresetBank.h"
#include "devices/PPresetChoice.h"
#include "devices/PPresetChoiceValue.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "io/FStream.h"
#include "skin/FControlNode.h"

CM_REGISTER_ABSTRACT_CLASS(PDeviceNode, FNode, 0);
CM_REGISTER_CLASS(ParameterTagState, CmObject, 0);

constinit const FUID IDevice::iid(0x967572B2, 0x3AA243EB, 0xA4ECACCC, 0xA81F8205);
constinit const FUID IDevice2::iid(0x727BCA64, 0xD0EE4253, 0x89BB3B0C, 0x300EAC53);
constinit const FUID IAutomationHandler::iid(0x5D0C6A3E, 0x91B74F2C, 0xB3E1D6A4, 0x0F7C2E19);

using devicenode::asDeviceNode;
using devicenode::handlerFace;

namespace {
// Texts lent by the IDevice2 face; shared by all nodes (main thread).
FString& titleTextBuffer()
{
    // The lent pointer holds only until the same getter is called again on any node. Separate
    // buffers let a caller hold a title, a short title and an identifier at once.
    static FString text;
    return text;
}
FString& idTextBuffer()
{
    static FString text;
    return text;
}
FString& shortTitleTextBuffer()
{
    static FString text;
    return text;
}

// Texts the user sees instead of a node's given title. Built on first use,
// kept for the whole run.
FAttributes& titleAliases()
{
    static FAttributes* aliases = new FAttributes;
    return *aliases;
}

}  // namespace

// ---------------------------------------------------------------------------
// construction

CmUID* PDeviceNode::getDeviceNodeClassID()
{
    // Built on first use and kept for the whole run: nodes anywhere may hold
    // references to it until the end.
    static CmUID* const id = new CmUID(0xAB9705CD, 0x467B4D7A, 0x946C8860, 0xC504F492);
    return id;
}

CmUID* PDeviceNode::getSecondClassID()
{
    static CmUID* const id = new CmUID(0xCA1729D0, 0x88FC4857, 0x937F78CC, 0x37D45B48);
    return id;
}

PDeviceNode::PDeviceNode() : FNode(nullptr, nullptr)
{
    initNode(nullptr, nullptr);
}

PDeviceNode::PDeviceNode(const char* name, const char* titleText, PDeviceNode* parent) : FNode(name, parent)
{
    initNode(name, titleText);
}

void PDeviceNode::initNode(const char* name, const char* titleText)
{
    typeName = name;
    classIDs.setOwnership(CmContainer::kShared);
    classIDs.append(getDeviceNodeClassID());
    classIDs.append(getSecondClassID());
    // A given title wins; otherwise the name is looked up in the translator. Changes are switched
    // off around the assignment, so a node under construction announces nothing.
    const char* first = titleText;
    if (!first && name)
        first = UTranslator::instance()->lookup(name);
    title.enableChanges(false);
    title.setString(first);
    title.enableChanges(true);
}

PDeviceNode::PDeviceNode(const PDeviceNode& other)
    : FNode(other),
      IController(other),
      IDevice2(other),
      title(other.title),
      typeName(other.typeName),
      handler(other.handler),
      writeEnable(other.writeEnable),
      readEnable(other.readEnable),
      nodeFlags(other.nodeFlags),
      presetChoice(other.presetChoice),
      changedMark(other.changedMark)
{
    // Appending in the original order keeps identifiers put in front by addClassID in front in the
    // copy.
    classIDs.setOwnership(CmContainer::kShared);
    for (int32 i = 0; i < other.classIDs.getCount(); ++i)
        classIDs.append(other.classIDs.at(i));
    // The initialiser list copied bare pointers. The destructor releases both, so the copy needs a
    // reference of its own to each.
    if (handler)
        handler->addRef();
    if (presetChoice)
        presetChoice->addRef();
    // The copied values would still report to the original node.
    auto adopt = [this, &other](UValue& value) {
        // Only values that named the original as controller are moved over, with their tags kept;
        // one controlled by another object stays with it.
        if (value.getController() == static_cast<const CmObject*>(&other))
            value.setController(this, value.getTag());
    };
    adopt(title);
    adopt(writeEnable);
    adopt(readEnable);
}

PDeviceNode::~PDeviceNode()
{
    // Sent first, while the title, handler and preset choice still exist for dependents that look
    // at the node.
    changed(2);
    if (FDependencies* registry = FDependencies::instance()) {
        // The node and its three member values are about to vanish, so a deferred change still
        // waiting for one of them would refer to a dead object.
        registry->cancelDeferredChanges(this);
        registry->cancelDeferredChanges(&title);
        registry->cancelDeferredChanges(&writeEnable);
        registry->cancelDeferredChanges(&readEnable);
    }
    if (presetChoice)
        presetChoice->release();
    presetChoice = nullptr;
    if (handler)
        handler->release();
    handler = nullptr;
}

int32 PDeviceNode::queryInterface(const uint8* iid, void** obj)
{
    // Both identifiers yield the same IDevice2 pointer, and the reference added here belongs to
    // the caller.
    if (obj && iid && (IDevice::iid.equals(iid) || IDevice2::iid.equals(iid))) {
        *obj = static_cast<IDevice2*>(this);
        addRef();
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 PDeviceNode::addRef()
{
    return CmObject::addRef();
}

int32 PDeviceNode::release()
{
    return CmObject::release();
}

// ---------------------------------------------------------------------------
// title, identifiers, tree

CmObject* PDeviceNode::getContext()
{
    PDeviceNode* parent = asDeviceNode(getParent());
    return parent ? parent->getContext() : nullptr;
}

PDevice* PDeviceNode::getDevice()
{
    // The climb ends at the first ancestor that overrides this, as PDevice does by returning
    // itself; a node under no device gets null.
    PDeviceNode* parent = asDeviceNode(getParent());
    return parent ? parent->getDevice() : nullptr;
}

void PDeviceNode::setName(const char* text)
{
    // The constructors that take a name leave the title without a controller, so it is bound here
    // on the first call. A controller already set is kept, and it is the one told below.
    if (!title.getController())
        title.setController(this, kTitleTag);
    const char* shown = text;
    if (text) {
        if (const char* alias = titleAliases().getString(text))
            shown = alias;
    }
    // Null text counts as empty, so naming an untitled node with null sets nothing.
    if (title.getString().compare(shown ? shown : "", 0) != 0)
        title.setString(shown);
    // The controller is told directly even when the text was the same.
    if (CmObject* owner = title.getController())
        owner->update(&title, 1);
}

FString& PDeviceNode::getName()
{
    return const_cast<FString&>(title.getString());
}

void PDeviceNode::registerTitleAlias(const char* text, const char* aliasTitle)
{
    // Aliases are consulted only in setName, so a node that already has its title, or gets it from
    // the constructor, does not change when an alias is added.
    if (text && aliasTitle)
        titleAliases().setString(text, aliasTitle, true);
}

int32 PDeviceNode::countClassIDs() const
{
    return classIDs.getCount();
}

CmUID* PDeviceNode::getClassID(int32 index) const
{
    CmObject* entry = classIDs.at(index);
    return entry && entry->isKindOf("CmUID") ? static_cast<CmUID*>(entry) : nullptr;
}

bool PDeviceNode::addClassID(CmUID* id)
{
    // The newest identifier goes to index 0. After construction the list holds the two common
    // identifiers; adding X makes it X followed by those two.
    return id && classIDs.prepend(id);
}

FNode* PDeviceNode::findChild(const char* name) const
{
    // Names are tried for all children before any title, so a later child with a matching name
    // wins over an earlier one with a matching title.
    if (FNode* byName = FNode::findChild(name))
        return byName;
    if (!name)
        return nullptr;
    for (int32 i = 0; i < countChildren(); ++i) {
        PDeviceNode* child = asDeviceNode(getChild(i));
        if (child && child->title.getString().compare(name, 0) == 0)
            return child;
    }
    return nullptr;
}

PDeviceNode* PDeviceNode::findHandlerNode(bool stopAtScope)
{
    for (PDeviceNode* node = this; node; node = asDeviceNode(node->getParent())) {
        if (node->handler)
            return node;
        // The handler test comes first, so a scope node's own handler is still found; the search
        // stops only at a scope without one.
        if (stopAtScope && (node->nodeFlags & kAutomationScope) != 0)
            return nullptr;
    }
    return nullptr;
}

bool PDeviceNode::addChild(FNode* child)
{
    // The handler hears of the child only once it is in the tree. The search starts at this node,
    // so a handler set on the child itself is not the one told.
    if (!FNode::addChild(child))
        return false;
    if (PDeviceNode* node = asDeviceNode(child)) {
        if (PDeviceNode* owner = findHandlerNode(false))
            if (IAutomationHandler* face = handlerFace(owner->handler))
                face->nodeAdded(node);
    }
    return true;
}

bool PDeviceNode::removeChild(FNode* child)
{
    // Told before the removal, while the child still has its place in the tree for the handler to
    // look at.
    if (PDeviceNode* node = asDeviceNode(child)) {
        if (PDeviceNode* owner = findHandlerNode(false))
            if (IAutomationHandler* face = handlerFace(owner->handler))
                face->nodeRemoved(node);
    }
    return FNode::removeChild(child);
}

void PDeviceNode::setSilent(bool state)
{
    // Marks this node and its ancestors, not its children. The bit is no counter: one call with
    // false clears it along the whole chain, however many calls had set it.
    for (PDeviceNode* node = this; node; node = asDeviceNode(node->getParent()))
        node->nodeFlags = state ? (node->nodeFlags | kSilent) : (node->nodeFlags & ~kSilent);
}

void PDeviceNode::clearChanged()
{
    changedMark = 0;
    for (int32 i = 0; i < countChildren(); ++i)
        if (PDeviceNode* child = asDeviceNode(getChild(i)))
            child->clearChanged();
}

bool PDeviceNode::isChanged() const
{
    // A node counts as changed when it or any device node below it carries a mark; clearChanged
    // therefore clears the whole subtree.
    if (changedMark)
        return true;
    for (int32 i = 0; i < countChildren(); ++i)
        if (PDeviceNode* child = asDeviceNode(getChild(i)); child && child->isChanged())
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// parameters

std::intptr_t PDeviceNode::parameterRequest(int32, int32, const char*)
{
    // A node that does not override this has no parameters: the count is 0, and names and values
    // come back as null.
    return 0;
}

std::intptr_t PDeviceNode::lookupParameterTable(PDeviceNode* node, int32 request, int32 indexOrTag, const char* name,
                                                const ParameterEntry* table, int32 count)
{
    // The count lets a node that answers every request from its table count
    // its parameters too.
    if (request == kRequestCount)
        return table ? count : 0;
    // For this request indexOrTag is a position, for the later ones a tag. With tags 10 and 20 in
    // the table, position 1 gives 20 and position 2 gives -1. Failure is -1 here because 0 could
    // be a real tag.
    if (request == kRequestTag)
        return indexOrTag >= 0 && indexOrTag < count && table ? table[indexOrTag].tag : -1;
    if (!table)
        return 0;
    const ParameterEntry* entry = nullptr;
    // The first match ends the search, so of two entries with the same tag or name only the
    // earlier can be reached.
    for (int32 i = 0; i < count && !entry; ++i) {
        if (request == kRequestValueByName) {
            if (name && table[i].name && std::strcmp(name, table[i].name) == 0)
                entry = &table[i];
        }
        else if (table[i].tag == indexOrTag) {
            entry = &table[i];
        }
    }
    if (!entry)
        return 0;
    auto textOf = [](UTranslatableString* text) -> const char* { return text ? text->getText() : nullptr; };
    switch (request) {
    case kRequestName:
        return reinterpret_cast<std::intptr_t>(entry->name);
    case kRequestTitle: {
        const char* text = textOf(entry->title);
        return reinterpret_cast<std::intptr_t>(text ? text : entry->name);
    }
    case kRequestShortTitle: {
        // Falls back from the short title to the title and then to the name, so the result is null
        // only when the entry has none of them.
        const char* text = textOf(entry->shortTitle);
        if (!text)
            text = textOf(entry->title);
        return reinterpret_cast<std::intptr_t>(text ? text : entry->name);
    }
    case kRequestValue:
    case kRequestValueByName: {
        if (!node)
            return 0;
        // The offset is counted in bytes from the PDeviceNode part of the object, so table entries
        // must be measured from there and must land on a UValue member.
        auto* value = reinterpret_cast<UValue*>(reinterpret_cast<char*>(node) + entry->valueOffset);
        if (entry->automatable)
            value->setNotifyOnEdit(true);
        if (entry->flag4000)
            value->setEditFlag(2, true);
        // The value is bound to its node on the first request, not at construction. A controller
        // that is already set stays, together with its tag.
        if (!value->getController())
            value->setController(node, entry->tag);
        return reinterpret_cast<std::intptr_t>(value);
    }
    case kRequestAutomatable:
        return entry->automatable;
    case kRequestFlag:
        return entry->flag4000;
    default:
        return 0;
    }
}

int32 PDeviceNode::countParameters()
{
    return static_cast<int32>(parameterRequest(kRequestCount, 0, nullptr));
}

int32 PDeviceNode::getParameterTag(int32 index)
{
    return static_cast<int32>(parameterRequest(kRequestTag, index, nullptr));
}

bool PDeviceNode::getParameterTitle(int32 tag, FString& out)
{
    // When there is no title, out keeps its old content; callers that reuse a string must clear it
    // themselves, as getParameterTitleText does.
    const auto* text = reinterpret_cast<const char*>(parameterRequest(kRequestTitle, tag, nullptr));
    if (!text)
        return false;
    out = text;
    return true;
}

bool PDeviceNode::getParameterTitleAt(int32 index, FString& out)
{
    return getParameterTitle(getParameterTag(index), out);
}

bool PDeviceNode::getParameterShortTitle(int32 tag, FString& out)
{
    const auto* text = reinterpret_cast<const char*>(parameterRequest(kRequestShortTitle, tag, nullptr));
    if (!text)
        return false;
    out = text;
    return true;
}

bool PDeviceNode::isParameterAutomatable(int32 tag)
{
    return parameterRequest(kRequestAutomatable, tag, nullptr) != 0;
}

bool PDeviceNode::getAutomatableTag(int32 index, int32& tag)
{
    // The index runs over all parameters, not just the automatable ones, so a caller tries each
    // position and skips those giving false. The tag is written even then.
    tag = getParameterTag(index);
    return tag != -1 && isParameterAutomatable(tag);
}

UValue* PDeviceNode::getParameter(int32 tag)
{
    return reinterpret_cast<UValue*>(parameterRequest(kRequestValue, tag, nullptr));
}

bool PDeviceNode::setParameterValue(int32 tag, int32 value)
{
    UValue* parameter = getParameter(tag);
    if (!parameter)
        return false;
    parameter->edit(value);
    return true;
}

int32 PDeviceNode::getParameterValue(int32 tag)
{
    UValue* parameter = getParameter(tag);
    // A missing parameter reads as 0, just like one whose value is 0; getParameter tells the two
    // apart.
    return parameter ? parameter->getValue() : 0;
}

const char* PDeviceNode::getParameterName(int32 tag)
{
    switch (tag) {
    case 1025:
        // Depends on the node: hasParameterName("volume", 1025) holds only where the scope flag is
        // set.
        return (nodeFlags & kAutomationScope) != 0 ? "volume" : nullptr;
    case 1026:
    case 1032:
        return "pan";
    case 1027:
        return "mute";
    default:
        return nullptr;
    }
}

bool PDeviceNode::hasParameterName(const char* name, int32 tag)
{
    const char* own = getParameterName(tag);
    return name && own && std::strcmp(name, own) == 0;
}

void PDeviceNode::prepareParameters()
{
    const int32 count = countParameters();
    // The results are dropped on purpose. Asking for each value makes a table-driven node set its
    // edit flags and controller, which would otherwise wait for first use.
    for (int32 i = 0; i < count; ++i)
        getParameter(getParameterTag(i));
}

int32 PDeviceNode::countAllParameters()
{
    // Children that are not device nodes are passed over here and in findParameterAt; both must
    // walk the same way or the flat indices no longer fit this total.
    int32 count = countParameters();
    for (int32 i = 0; i < countChildren(); ++i)
        if (PDeviceNode* child = asDeviceNode(getChild(i)))
            count += child->countAllParameters();
    return count;
}

bool PDeviceNode::findParameterAt(int32 index, PDeviceNode*& node, int32& tag)
{
    if (index < 0)
        return false;
    const int32 own = countParameters();
    if (index < own) {
        node = this;
        tag = getParameterTag(index);
        return true;
    }
    // Own parameters come first, then each child's whole subtree. With 3 own parameters and a
    // first child holding 4, index 5 becomes 2 and is resolved in that child; index 7 becomes 4,
    // then 0 for the next child.
    index -= own;
    for (int32 i = 0; i < countChildren(); ++i) {
        PDeviceNode* child = asDeviceNode(getChild(i));
        if (!child)
            continue;
        const int32 inChild = child->countAllParameters();
        if (index < inChild)
            return child->findParameterAt(index, node, tag);
        index -= inChild;
    }
    return false;
}

void PDeviceNode::setParameterQuietly(int32 tag, float normalized)
{
    UValue* value = getParameter(tag);
    // A value being edited or disabled is left alone, so a quiet update does not pull it away from
    // the user.
    if (!value || value->isEditing() || !value->isEnabled())
        return;
    FString before;
    value->getText(before);
    value->enableChanges(false);
    value->setNormalized(normalized);
    value->enableChanges(true);
    FString after;
    value->getText(after);
    // The new value always stays, but it is announced only when the displayed text differs. If
    // 0.501 and 0.502 read the same, moving between them is silent.
    if (before.compareString(after, 1) != 0)
        value->changed(1);
}

double PDeviceNode::convertValueIn(int32, double value)
{
    return value;
}

double PDeviceNode::convertValueOut(int32, double value)
{
    return value;
}

bool PDeviceNode::onAutomation(UValue* value, double time)
{
    // Only a handler set on this very node records, and only for values that notify on edit; its
    // result 0 becomes true. Everything else goes to onParameterEdit.
    if (value && value->isNotifyOnEdit() && handler)
        if (IAutomationHandler* face = handlerFace(handler))
            return face->recordAutomation(time, this, value) == 0;
    return onParameterEdit(value, time);
}

bool PDeviceNode::onParameterEdit(UValue*, double)
{
    return true;
}

// ---------------------------------------------------------------------------
// automation switches and handler

bool PDeviceNode::setWriteEnable(bool on, bool stopAtScopes)
{
    writeEnable.setValue(on ? 1 : 0);
    if (IAutomationHandler* face = handlerFace(handler))
        face->writeEnableChanged(on);
    for (int32 i = 0; i < countChildren(); ++i) {
        PDeviceNode* child = asDeviceNode(getChild(i));
        // With stopAtScopes a child scope is skipped together with everything below it. The
        // starting node is not tested, so a call on a scope node still reaches its own subtree.
        if (child && !(stopAtScopes && (child->nodeFlags & kAutomationScope) != 0))
            child->setWriteEnable(on, stopAtScopes);
    }
    if (PDevice* device = getDevice())
        device->deferChanged(1025);
    return true;
}

bool PDeviceNode::isWriteEnabled() const
{
    return writeEnable.getValue() > 0;
}

UValue* PDeviceNode::getWriteEnableValue()
{
    // Bound just before it is handed out, so edits made through the returned pointer report to
    // this node under the tag for the write switch.
    if (writeEnable.getController() != this || writeEnable.getTag() != kWriteEnableTag)
        writeEnable.setController(this, kWriteEnableTag);
    return &writeEnable;
}

bool PDeviceNode::setReadEnable(bool on, bool stopAtScopes)
{
    readEnable.setValue(on ? 1 : 0);
    if (IAutomationHandler* face = handlerFace(handler))
        face->readEnableChanged(on);
    // Spreads by the same rule as setWriteEnable, so the two switches cover the same nodes for the
    // same arguments.
    for (int32 i = 0; i < countChildren(); ++i) {
        PDeviceNode* child = asDeviceNode(getChild(i));
        if (child && !(stopAtScopes && (child->nodeFlags & kAutomationScope) != 0))
            child->setReadEnable(on, stopAtScopes);
    }
    if (PDevice* device = getDevice())
        device->deferChanged(1025);
    return true;
}

bool PDeviceNode::isReadEnabled() const
{
    return readEnable.getValue() > 0;
}

UValue* PDeviceNode::getReadEnableValue()
{
    if (readEnable.getController() != this || readEnable.getTag() != kReadEnableTag)
        readEnable.setController(this, kReadEnableTag);
    return &readEnable;
}

void PDeviceNode::setController(FUnknown* newHandler)
{
    FUnknown* old = handler;
    handler = newHandler;
    // The new handler is counted before the old one is released, so passing the current handler
    // again cannot destroy it in between.
    if (handler)
        handler->addRef();
    if (old)
        old->release();
    // Without a handler both switches go off, down to the next scopes. The handler is already null
    // by then, so the old one is not called for this node.
    if (!handler) {
        if (isReadEnabled())
            setReadEnable(false, true);
        if (isWriteEnabled())
            setWriteEnable(false, true);
    }
}

PDeviceNode* PDeviceNode::findScopeNode()
{
    // Starts with this node, so a scope node finds itself.
    for (PDeviceNode* node = this; node; node = asDeviceNode(node->getParent()))
        if ((node->nodeFlags & kAutomationScope) != 0)
            return node;
    return nullptr;
}

void PDeviceNode::update(CmObject* changedObject, int32 message)
{
    if (message != 1 || !changedObject || !changedObject->isKindOf("UValue"))
        return;
    if (changedObject == &writeEnable) {
        // The request goes out only when writing is switched on without a handler on this node.
        // The tests further down read the handler again, since the answer may have set one.
        if (!handler && writeEnable.getValue() > 0) {
            // An automation system may answer by setting a handler.
            UApplication* application = UApplication::getApplication();
            if (application) {
                auto* request = new FMessage("CreateAutomation");
                request->setObjectAttr("DeviceNode", this, 0);
                application->notify(request);
                request->release();
            }
        }
        PDeviceNode* scope = findScopeNode();
        if (!scope)
            return;
        // A switch flipped on one node applies to its whole scope: stopAtScopes is false, so
        // nested scopes follow too. With no handler on the scope or on this node, the switch drops
        // back to 0.
        if (scope->handler || handler)
            scope->setWriteEnable(writeEnable.getValue() > 0, false);
        else
            writeEnable.setValue(0);
        return;
    }
    if (changedObject == &readEnable) {
        // Reading follows the same path but asks for no automation to be created; it can be
        // switched on only where a handler already exists.
        PDeviceNode* scope = findScopeNode();
        if (!scope)
            return;
        if (scope->handler || handler)
            scope->setReadEnable(readEnable.getValue() > 0, false);
        else
            readEnable.setValue(0);
        return;
    }
    if (presetChoice && changedObject == static_cast<CmObject*>(presetChoice)) {
        PPresetBank* bank = presetChoice->getBank();
        if (!bank)
            return;
        // The choice value counts presets across the banks. The lookup returns the bank that holds
        // the chosen one and its index there in local; when none is found, nothing is recalled.
        int32 local = 0;
        if (PPresetBank* target = PPresetBank::findBankOfGlobalIndex(bank, presetChoice->getValue(), local))
            target->recallPreset(local, this);
    }
}

// ---------------------------------------------------------------------------
// presets, views, messages

int32 PDeviceNode::countPresetBanks()
{
    return 0;
}

PPresetBank* PDeviceNode::getPresetBank(int32)
{
    return nullptr;
}

bool PDeviceNode::willRecallPreset(int32, CmObject*, PPresetBank*)
{
    return true;
}

bool PDeviceNode::didRecallPreset(int32, CmObject*, PPresetBank*)
{
    return true;
}

PPresetChoiceValue* PDeviceNode::createPresetChoiceValue()
{
    if (!presetChoice) {
        // Built on first use and then reused. Without a first bank the result is null and a later
        // call tries again. The node keeps the reference and releases it in its destructor.
        if (PPresetBank* bank = getPresetBank(0)) {
            presetChoice = new PPresetChoiceValue(this, bank, bank->getCurrentPreset(this));
            presetChoice->setController(this, 0);
        }
    }
    return presetChoice;
}

int32 PDeviceNode::getPresetChoiceStyle()
{
    return 0;
}

PDeviceNode* PDeviceNode::getPresetNode(int32)
{
    return nullptr;
}

UView* PDeviceNode::createView(int32 kind)
{
    // A plain node has no view of its own, so the request climbs until an ancestor that overrides
    // this, such as a PDevice, answers it.
    PDeviceNode* parent = asDeviceNode(getParent());
    return parent ? parent->createView(kind) : nullptr;
}

UView* PDeviceNode::createPresetChoiceControl(FViewNode* description, UIDescription* context)
{
    if (UView* view = IController::createView(description, context))
        return view;
    // Views from the IController base come first. Only a control element named "Presets" with the
    // class "PresetChoice" is handled here; anything else gives null.
    if (!description || !description->isKindOf(FControlNode::kKind) ||
        std::strcmp(description->getName(), "Presets") != 0)
        return nullptr;
    auto* control = static_cast<FControlNode*>(description);
    FString className;
    if (!control->getClassName(className) || std::strcmp(className.text(), "PresetChoice") != 0)
        return nullptr;
    int32 style = 0;
    control->getDisplayStyle(style);
    // The element's option word adds its bits to the style.
    int32 options = 0;
    // Bits are added, not replaced: style 4 with options 3 gives 7.
    if (control->getIntAttribute("options", options))
        style |= options;
    return new PPresetChoice(control->getRect(), style, this);
}

bool PDeviceNode::hasPresetValue(const char* condition)
{
    // The test has a side effect: asking the matching condition creates the choice value, so it
    // holds exactly when that value exists or can be made.
    return condition && std::strcmp(condition, "HasPresetValue") == 0 && createPresetChoiceValue() != nullptr;
}

bool PDeviceNode::applyAttributes(FAttributes*, int32)
{
    return false;
}

bool PDeviceNode::applyMember(FAttributes& attributes, const char* key, PDeviceNode* node, int32 arg)
{
    FAttributes* member = attributes.getMember(key);
    // False covers a missing member and a null node as well as a node that refuses the attributes.
    if (!member || !node)
        return false;
    return node->applyAttributes(member, arg);
}

void PDeviceNode::setFreezeLock(bool on)
{
    // A node already in the wanted state ends the walk there: nothing is announced and its
    // children are not visited.
    if (((nodeFlags & kFreezeLock) != 0) == on)
        return;
    nodeFlags = on ? (nodeFlags | kFreezeLock) : (nodeFlags & ~kFreezeLock);
    deferChanged(1024);
    for (int32 i = 0; i < countChildren(); ++i)
        if (PDeviceNode* child = asDeviceNode(getChild(i)))
            child->setFreezeLock(on);
    // Each node that changes sends its own message, after its children. Locking a node with two
    // unlocked leaf children sends three, the node's own last.
    if (UApplication* application = UApplication::getApplication()) {
        auto* message = new FMessage("SetFreezeLock");
        message->setIntAttr("State", on ? 1 : 0);
        message->setObjectAttr("Device", this, 0);
        application->notify(message);
        message->release();
    }
}

int32 PDeviceNode::notify(FMessage* message)
{
    // Returns 0 for messages it does not handle, 1 when the title was written into the sender's
    // string, and -1 when an attribute is missing or the tag has no title.
    if (!message || !message->is("Get Value Name"))
        return 0;
    CmObject* value = message->getObjectAttr("Value");
    auto* text = static_cast<FString*>(message->getPointerAttr("String"));
    if (!value || !value->isKindOf("UValue") || !text)
        return -1;
    return getParameterTitle(static_cast<UValue*>(value)->getTag(), *text) ? 1 : -1;
}

// ---------------------------------------------------------------------------
// IDevice2 face

const char* PDeviceNode::getDeviceName()
{
    return typeName.text();
}

const char* PDeviceNode::getNameText()
{
    return title.getString().text();
}

const char* PDeviceNode::getParameterTitleText(int32 tag)
{
    FString& text = titleTextBuffer();
    // The shared buffer may still hold another parameter's title, and a failed lookup leaves it
    // untouched, so it is emptied here.
    if (!getParameterTitle(tag, text))
        text = "";
    return text.text();
}

namespace {

// A parameter as a component sees it: its IValue2 face, with one reference
// that passes to the caller; null without a value or a face.
IValue2* valueFaceOf(UValue* value)
{
    IValue* face = value ? toIValue(value) : nullptr;
    if (!face)
        return nullptr;
    // Starts as null so that a value without the IValue2 face yields null. The first face is
    // released only after the second was asked for, which keeps the value alive in between.
    void* face2 = nullptr;
    face->queryInterface(IValue2::iid.bytes(), &face2);
    face->release();
    return static_cast<IValue2*>(face2);
}

}  // namespace

IValue2* PDeviceNode::getValueByName(const char* path)
{
    return valueFaceOf(findParameter(path));
}

IValue2* PDeviceNode::getValueByTag(int32 tag)
{
    return valueFaceOf(getParameter(tag));
}

int32 PDeviceNode::countSubNodes()
{
    // Counts every child, while getSubNode returns null for one that is not a device node, so
    // callers going through the indices must expect gaps.
    return countChildren();
}

IDevice2* PDeviceNode::getSubNode(int32 index)
{
    PDeviceNode* child = asDeviceNode(getChild(index));
    return child ? static_cast<IDevice2*>(child) : nullptr;
}

const char* PDeviceNode::getIdText()
{
    FString& text = idTextBuffer();
    // Emptied on failure for the same reason as the title texts: the buffer is shared by all
    // nodes.
    if (!getIdString(text))
        text = "";
    return text.text();
}

const char* PDeviceNode::getParameterShortTitleText(int32 tag, int32)
{
    FString& text = shortTitleTextBuffer();
    if (!getParameterShortTitle(tag, text))
        text = "";
    return text.text();
}

CmObject* PDeviceNode::clone() const
{
    return new PDeviceNode(*this);
}

CmObject* ParameterTagState::clone() const
{
    return new ParameterTagState(*this);
}
