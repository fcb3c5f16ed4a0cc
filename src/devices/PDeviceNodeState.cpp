// Parameter paths, snapshots of parameter values, the stored attributes and
// the binary record of a device node.
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "containers/CmLinkedList.h"
#include "devices/PDeviceNode.h"
#include "devices/PDeviceNodeCasts.h"
#include "devices/PPresetBank.h"
#include "devices/PPresetChoiceValue.h"
#include "frame/UController.h"
#include "io/FStream.h"

using devicenode::asDeviceNode;

namespace {
// Tags and values are two parallel lists: entry i of one belongs to entry i of the other. Every
// writer therefore has to append to both, and the reader has to take from both.
constexpr const char* kKeyTags = "Parameter Tags";
constexpr const char* kKeyValues = "Parameter Values";
constexpr const char* kKeySubSnapshots = "SubSnapshots";
constexpr const char* kKeySubNodeName = "SubNodeName";
constexpr const char* kKeySubNodeIndex = "SubNodeIndex";
constexpr const char* kKeySubNodeClass = "SubNodeClass";

constexpr const char* kTagPrefix = "[Tag:";
// Has to stay the length of kTagPrefix, as findParameter starts reading the number this many
// characters in.
constexpr int32 kTagPrefixLength = 5;
// "[" + 32 hexadecimal digits + "]" or ","
constexpr int32 kIdStepLength = 34;
// Four digits keep a child number at 9999 or less, so the sum built in resolvePath can't overflow.
constexpr int32 kMaxStepDigits = 4;
constexpr int8 kArchiveVersion = 2;

// Compares by value against all identifiers of the node, so a path step may name a node by any of
// them, not just the first. Null entries are passed over.
bool nodeHasClassID(const PDeviceNode* node, const FUID& id)
{
    for (int32 i = 0; i < node->countClassIDs(); ++i)
        if (CmUID* own = node->getClassID(i); own && static_cast<const FUID&>(*own) == id)
            return true;
    return false;
}

bool beginsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
}  // namespace

// The integer a normalized value stands for: min + (max - min) * x,
// truncated toward zero. Normalized values travel as floats, so a product
// that misses a whole number only by the float's rounding (100 / 127 read
// back as 99.99999) counts as that number; otherwise a stored snapshot
// would not give back the values it was taken from.
int32 PDeviceNode::valueFromNormalized(const UValue* value, double x)
{
    // Range 0 to 127: a stored 100 / 127 gives about 99.999998, which is within the tolerance of
    // 100 and yields 100, while x = 0.5 gives 63.5 and yields 63.
    const double low = value->getMin();
    const double span = static_cast<double>(value->getMax()) - low;
    const double product = span * x;
    const double nearest = std::nearbyint(product);
    // Grows with the span because the float's error is multiplied by it: 0.000127 for a span of
    // 127, and never less than 0.000001.
    const double tolerance = 1e-6 * (span > 1.0 ? span : 1.0);
    // The cut is made on the distance from the minimum, before the minimum is added. With a range
    // of -64 to 63 and x = 0.5, 63.5 becomes 63 and the result is -1, not 0.
    const double steps = std::fabs(product - nearest) < tolerance ? nearest : std::trunc(product);
    return static_cast<int32>(low + steps);
}

// ---------------------------------------------------------------------------
// paths

UValue* PDeviceNode::findParameter(const char* path)
{
    if (!path)
        return nullptr;
    // Has to be tested before the plain '[' case, since both begin with that character. "[Tag:12]"
    // reads 12, the scan stopping at the bracket, and asks this node for it. A tag without a
    // parameter falls through to the name look-ups with the whole path.
    if (beginsWith(path, kTagPrefix)) {
        int32 tag = -1;
        if (std::sscanf(path + kTagPrefixLength, "%d", &tag) != 1)
            tag = -1;
        if (tag >= 0)
            if (UValue* value = getParameter(tag))
                return value;
    }
    else if (path[0] == '[') {
        // Works on a copy because resolvePath cuts the steps it has followed off the front.
        // "[<id>,1][Tag:5]" leaves "[Tag:5]", which the node found then looks up itself. The rest
        // is shorter each time, so the recursion ends.
        FString rest(path);
        if (PDeviceNode* node = resolvePath(this, rest, nullptr))
            return node->findParameter(rest.text());
    }
    // These four names are answered before parameterRequest is asked, so a parameter of the same
    // name in a derived node's table isn't reached by this route. "preset" gives null while the
    // node has no preset choice.
    if (std::strcmp(path, "readEnable") == 0)
        return getReadEnableValue();
    if (std::strcmp(path, "writeEnable") == 0)
        return getWriteEnableValue();
    if (std::strcmp(path, "preset") == 0)
        return getPresetChoice();
    if (std::strcmp(path, "deviceName") == 0)
        return &title;
    return reinterpret_cast<UValue*>(parameterRequest(kRequestValueByName, 0, path));
}

// Follows one step per call and recurses for the next. The path is shortened as soon as a step
// matches, so it may already be cut when a later step fails and null comes back; pass a copy if
// the text is still needed.
PDeviceNode* PDeviceNode::resolvePath(PDeviceNode* start, FString& path, CmUID* out)
{
    if (!start)
        return nullptr;
    const char* text = path.text();
    const int32 length = path.length();
    // Nothing left to follow: an empty path or a tag means the start node itself, and the path
    // stays as it is for the caller to look up.
    if (length == 0 || (length > 4 && beginsWith(text, kTagPrefix)))
        return start;
    // The shortest valid step has 34 characters. This check is what allows the 32 digits and the
    // character at index 33 to be read below.
    if (text[0] != '[' || length < kIdStepLength)
        return nullptr;
    FUID id;
    const FString digits(text + 1, 32);
    // Every digit is checked before parsing. The cast matters because isxdigit is undefined for
    // negative character values.
    for (int32 i = 0; i < 32; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(digits.text()[i])))
            return nullptr;
    if (!id.parseHex(digits.text()))
        return nullptr;

    // The character after the digits picks the form: "[id]" has to match the start node itself,
    // "[id,n]" goes down to one of its children.
    const char separator = text[33];
    if (separator == ']') {
        // Built before path is assigned, because text points into the path's own characters.
        FString rest(text + kIdStepLength);
        if (!nodeHasClassID(start, id))
            return nullptr;
        path = rest;
        if (path.text()[0] == '[')
            return resolvePath(start, path, out);
        if (out)
            out->assign(id);
        return start;
    }
    if (separator != ',')
        return nullptr;

    int32 position = kIdStepLength;
    int32 number = 0;
    int32 count = 0;
    while (position < length && text[position] >= '0' && text[position] <= '9') {
        if (++count > kMaxStepDigits)
            return nullptr;
        number = number * 10 + (text[position] - '0');
        ++position;
    }
    // Refuses a step without a number ("[id,]") and one that isn't closed ("[id,12").
    if (count == 0 || position >= length || text[position] != ']')
        return nullptr;
    FString rest(text + position + 1);

    // The number counts only children that carry the identifier, not child positions. With
    // children of identifiers X, Y, X, the step "[X,1]" leads to the third child.
    int32 seen = 0;
    for (int32 i = 0; i < start->countChildren(); ++i) {
        PDeviceNode* child = asDeviceNode(start->getChild(i));
        if (!child || !nodeHasClassID(child, id))
            continue;
        if (seen++ != number)
            continue;
        path = rest;
        if (path.text()[0] == '[')
            return resolvePath(child, path, out);
        if (out)
            out->assign(id);
        return child;
    }
    return nullptr;
}

// Climbs to top first and appends its steps on the way back, so they stand in top-down order.
// Failure can only occur on the climb, which leaves out empty. For top itself the path is empty,
// which resolvePath turns back into its start node.
bool PDeviceNode::buildPath(PDeviceNode* top, FString& out, PDeviceNode* node)
{
    out = "";
    if (!node)
        return false;
    if (node == top)
        return true;
    PDeviceNode* parent = asDeviceNode(node->getParent());
    if (!parent)
        return false;
    if (!buildPath(top, out, parent))
        return false;
    CmUID* id = node->getClassID(0);
    if (!id)
        return true;
    const int32 index = parent->indexOfChild(node);
    int32 earlier = 0;
    for (int32 i = 0; i < index; ++i) {
        PDeviceNode* sibling = asDeviceNode(parent->getChild(i));
        if (!sibling)
            continue;
        for (int32 k = 0; k < sibling->countClassIDs(); ++k)
            if (sibling->getClassID(k) == id) {
                ++earlier;
                // A sibling is counted once, however many of its identifiers match.
                break;
            }
    }
    char hex[FUID::kHexTextSize];
    id->formatHex(hex);
    FString step;
    // The number is written even when it is 0, since resolvePath takes a step without one as the
    // start node itself rather than a child.
    step.format("[%s,%d]", hex, earlier);
    out.appendString(step);
    return true;
}

// The topmost node assigns out and those below append, so earlier content is replaced: titles "A"
// and "B" give "A - B". The climb ends at the first parent that isn't a device node.
bool PDeviceNode::getFullName(FString& out)
{
    if (PDeviceNode* parent = asDeviceNode(getParent())) {
        parent->getFullName(out);
        out.append(" - ");
        out.appendString(title.getString());
    }
    else {
        out = title.getString();
    }
    return true;
}

// ---------------------------------------------------------------------------
// snapshots

bool PDeviceNode::storeParameterState(FAttributes& attributes, PParameterStateFilter* filter)
{
    bool wroteAny = false;
    // A node the filter leaves out stores no parameters of its own, but its children are still
    // visited and asked about separately.
    const bool ownParameters = !filter || filter->includesNode(this);
    const bool byStates = ownParameters && filter && filter->countTagStates(this) > 0;

    if (byStates) {
        // The ownership mode is set before the filter fills the list, as the list decides about
        // references when objects are added.
        CmLinkedList states;
        states.setOwnership(CmContainer::kShared);
        filter->collectTagStates(this, states);
        for (int32 i = 0; i < states.getCount(); ++i) {
            CmObject* entry = states.at(i);
            if (!entry || !entry->isKindOf("ParameterTagState"))
                continue;
            auto* state = static_cast<ParameterTagState*>(entry);
            float value = state->value;
            if (!state->hasValue) {
                UValue* parameter = getParameter(state->tag);
                value = parameter ? parameter->getNormalized() : 0.0f;
            }
            // A failure here or further down returns at once and leaves what was already appended
            // in the set.
            if (!attributes.appendInt(kKeyTags, state->tag) || !attributes.appendFloat(kKeyValues, value))
                return false;
            wroteAny = true;
        }
    }
    else if (ownParameters) {
        const int32 count = countParameters();
        for (int32 i = 0; i < count; ++i) {
            const int32 tag = getParameterTag(i);
            // A negative tag ends the snapshot of this node, whereas a tag without a value object
            // is merely passed over.
            if (tag < 0)
                return false;
            UValue* parameter = getParameter(tag);
            if (!parameter)
                continue;
            if (!attributes.appendInt(kKeyTags, tag) || !attributes.appendFloat(kKeyValues, parameter->getNormalized()))
                return false;
            wroteAny = true;
        }
    }

    bool visitedChild = false;
    for (int32 i = 0; i < countChildren(); ++i) {
        PDeviceNode* child = asDeviceNode(getChild(i));
        if (!child)
            return false;
        visitedChild = true;
        auto* sub = new FAttributes;
        // Name, index and class are all stored because restoreParameterState uses them together to
        // find the child again after children were moved or renamed.
        if (!sub->setString(kKeySubNodeName, child->FNode::getName()) || !sub->setInt(kKeySubNodeIndex, i)
            || !sub->setString(kKeySubNodeClass, child->typeName)) {
            sub->release();
            return false;
        }
        // False may mean that the child had nothing to store or that it failed. Both are treated
        // alike: its set is dropped and the next child follows.
        if (!child->storeParameterState(*sub, filter)) {
            sub->release();
            continue;
        }
        // The list takes over the set's reference.
        if (!attributes.appendSubAttributes(kKeySubSnapshots, sub)) {
            sub->release();
            return false;
        }
    }
    // Having a device-node child is enough for true, even if each child's set was dropped. A node
    // without children and without stored values gives false, so its parent leaves it out.
    return wroteAny || visitedChild;
}

bool PDeviceNode::restoreParameterState(FAttributes& attributes)
{
    // Both lists are rewound together so that the pairs line up from the first entry.
    attributes.resetList(kKeyTags);
    attributes.resetList(kKeyValues);
    // Without a controller the call counts as running off the main thread, and the values are
    // guarded.
    const bool onMainThread = UController::getController() && UController::isMainThread();
    for (;;) {
        int32 tag = 0;
        double value = 0.0;
        if (!attributes.nextInt(kKeyTags, tag))
            break;
        if (!attributes.nextFloat(kKeyValues, value))
            break;
        // Stored data: a value outside 0..1 (or not a number) is refused.
        if (tag < 0 || !(value >= 0.0 && value <= 1.0))
            return false;
        // An unknown tag ends the restore: pairs before it stay applied, and the children aren't
        // reached.
        UValue* parameter = getParameter(tag);
        if (!parameter)
            return false;
        // The switch has to surround the edit, off before it and on again after it.
        if (!onMainThread)
            parameter->setImmediate(false);
        parameter->edit(valueFromNormalized(parameter, value));
        if (!onMainThread)
            parameter->setImmediate(true);
    }
    attributes.resetList(kKeyTags);
    attributes.resetList(kKeyValues);

    bool result = true;
    bool lastComplete = true;
    attributes.resetList(kKeySubSnapshots);
    while (FAttributes* sub = attributes.nextSubAttributes(kKeySubSnapshots)) {
        FString name;
        FString className;
        int32 index = -1;
        lastComplete = sub->getString(kKeySubNodeName, name) && sub->getInt(kKeySubNodeIndex, index)
                       && sub->getString(kKeySubNodeClass, className);
        if (lastComplete) {
            // Three tries, strictest first: the child at the stored index if name and class fit,
            // which tells children of equal name apart; then the first child of that name, for one
            // that has moved; last, the child at the index if only its class fits.
            PDeviceNode* target = nullptr;
            PDeviceNode* atIndex = index >= 0 ? asDeviceNode(getChild(index)) : nullptr;
            if (atIndex && atIndex->FNode::getName().compareString(name, 0) == 0
                && atIndex->typeName.compareString(className, 0) == 0) {
                target = atIndex;
            }
            if (!target) {
                for (int32 i = 0; i < countChildren(); ++i) {
                    PDeviceNode* child = asDeviceNode(getChild(i));
                    if (child && child->FNode::getName().compareString(name, 0) == 0) {
                        if (child->typeName.compareString(className, 0) == 0)
                            target = child;
                        // Only the first child of that name is considered; if its class differs,
                        // the search ends here.
                        break;
                    }
                }
            }
            if (!target && atIndex && atIndex->typeName.compareString(className, 0) == 0)
                target = atIndex;  // a renamed child
            // The call stands before "&& result" so that a child is still restored after an
            // earlier one failed.
            if (target)
                result = target->restoreParameterState(*sub) && result;
            else
                result = false;
        }
        sub->release();
    }
    return result && lastComplete;
}

// ---------------------------------------------------------------------------
// stored attributes

bool PDeviceNode::storeAttributes(FAttributes& attributes)
{
    // Each write stands before "&& ok", so one failure doesn't keep the later entries from being
    // written.
    bool ok = attributes.setString("DeviceNode Name", title.getString());
    ok = attributes.setString("ClassName", typeName) && ok;
    ok = FNode::storeAttributes(attributes) && ok;
    if (presetChoice)
        ok = attributes.setInt("Selected Preset", presetChoice->getValue()) && ok;
    ok = attributes.setInt("NodeFlags", nodeFlags) && ok;
    ok = attributes.setInt("NumberClassIDs", classIDs.getCount()) && ok;
    for (int32 i = 0; i < classIDs.getCount(); ++i) {
        CmObject* entry = classIDs.at(i);
        if (!entry || !entry->isKindOf("CmUID"))
            return false;
        char hex[FUID::kHexTextSize];
        static_cast<CmUID*>(entry)->formatHex(hex);
        ok = attributes.appendString("ClassIDs", hex, true) && ok;
    }
    return ok;
}

bool PDeviceNode::restoreAttributes(FAttributes& attributes)
{
    int32 selected = 0;
    // The choice is replaced only if the set holds a selection and the node has a first preset
    // bank; otherwise the present one stays.
    if (attributes.getInt("Selected Preset", selected)) {
        if (PPresetBank* bank = getPresetBank(0)) {
            auto* choice = new PPresetChoiceValue(this, bank, selected);
            choice->setController(this, 0);
            if (presetChoice)
                presetChoice->release();
            presetChoice = choice;
        }
    }

    FString text;
    // "Name" is tried only when the set has no "DeviceNode Name".
    const bool hasTitle = attributes.getString("DeviceNode Name", text) || attributes.getString("Name", text);
    if (hasTitle)
        setName(text.text());
    attributes.getString("ClassName", typeName);

    const bool nodeOk = FNode::restoreAttributes(attributes);
    // Has to follow the base class's restore, which may supply the node name. Only if it is still
    // empty does the title stand in for it.
    if (FNode::getName().isEmpty())
        FNode::setName(title.getString().text());

    int32 flags = 0;
    // Without a stored entry the flags become 0; the node's earlier flags aren't kept.
    attributes.getInt("NodeFlags", flags);
    nodeFlags = flags;

    bool idsOk = true;
    int32 count = 0;
    if (attributes.getInt("NumberClassIDs", count)) {
        // Cleared only when the set has a count, so a set without one leaves the node's present
        // identifiers in place.
        classIDs.removeAll();
        attributes.resetList("ClassIDs");
        for (int32 i = 0; i < count; ++i) {
            FString hex;
            if (!attributes.nextString("ClassIDs", hex)) {
                // Fewer strings than the count says: those already read stay in the list, but the
                // result becomes false.
                idsOk = false;
                break;
            }
            auto* id = new CmUID;
            // A stored identifier that does not parse stays all zero rather
            // than being read half.
            if (!id->parseHex(hex.text()))
                idsOk = false;
            classIDs.append(id);
            id->release();
        }
        attributes.resetList("ClassIDs");
    }
    return nodeOk && hasTitle && idsOk;
}

// ---------------------------------------------------------------------------
// binary record

namespace {
// Reads the record after the title. choice/selected receive what the record
// holds (-1 when it holds no choice or none is known).
bool readRecordTail(FArchive& archive, int8& version, int32& selected, bool& hasChoice)
{
    // After the title come a version byte, a flag byte and, if the flag is 1, the selection as 32
    // bits. A node with selection 5 is thus 2, 1, 5.
    FStream* stream = archive.getStream();
    hasChoice = false;
    selected = 0;
    // The version is compared as an unsigned byte below, so a negative one such as -1 counts as
    // 255 and is read as 2 too.
    if (!stream || !stream->readInt8(version))
        return false;
    // Any version above 2 reads as 2.
    if (static_cast<uint8>(version) > static_cast<uint8>(kArchiveVersion))
        version = kArchiveVersion;
    if (version == 1) {
        // Version 1 has an object where the flag would be. It is read only to get past it and then
        // released.
        if (CmObject* dropped = archive.readObject(nullptr, true))
            dropped->release();
        return true;
    }
    // The byte after a version of 0 has to be a valid flag, 0 or 1. It is only looked at here: the
    // stream goes back by one so that the flag is read again below.
    if (version == 0) {
        int8 next = 0;
        if (!stream->readInt8(next))
            return false;
        stream->seek(-1, 1, nullptr);
        if (next >= 2 || next < 0)
            return false;
        version = kArchiveVersion;
    }
    int8 flag = 0;
    if (!stream->readInt8(flag))
        return false;
    hasChoice = flag == 1;
    if (hasChoice && !stream->readInt32(selected))
        return false;
    return true;
}
}  // namespace

bool PDeviceNode::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    const bool titleOk = title.getString().writeArchive(archive);
    // Order and widths have to match readRecordTail, which both readArchive and skipArchive rely
    // on.
    stream->writeInt8(kArchiveVersion);
    stream->writeInt8(presetChoice ? 1 : 0);
    if (presetChoice)
        stream->writeInt32(presetChoice->getValue());
    return titleOk && archive.getError() == 0;
}

bool PDeviceNode::readArchive(FArchive& archive)
{
    FString text;
    if (!text.readArchive(archive))
        return false;
    // Applied before the rest is read, so the new title stays even if the rest of the record
    // fails.
    setName(text.text());
    int8 version = 0;
    int32 selected = 0;
    bool hasChoice = false;
    if (!readRecordTail(archive, version, selected, hasChoice))
        return false;
    // A version 1 record says nothing about a choice, so the node keeps the one it has.
    if (version == 1)
        return true;
    // Here a missing choice is information: the node's present one is dropped, unlike in
    // restoreAttributes, which keeps it.
    if (!hasChoice) {
        if (presetChoice)
            presetChoice->release();
        presetChoice = nullptr;
        return true;
    }
    // Asked only after the whole record was read, so failing for lack of a bank still leaves the
    // stream behind the record.
    PPresetBank* bank = getPresetBank(0);
    if (!bank)
        return false;
    auto* choice = new PPresetChoiceValue(this, bank, selected);
    choice->setController(this, 0);
    if (presetChoice)
        presetChoice->release();
    presetChoice = choice;
    return true;
}

// Shares readRecordTail with readArchive, so both move over the same bytes and a format change
// needs making in one place.
bool PDeviceNode::skipArchive(FArchive& archive)
{
    FString text;
    text.readArchive(archive);
    int8 version = 0;
    int32 selected = 0;
    bool hasChoice = false;
    readRecordTail(archive, version, selected, hasChoice);
    return true;
}
