/*
 * Implements the skin tree: ownership of children, their order, searches by name and kind, and the
 * text and binary forms of a node. Each structural change updates the child list and the child's
 * parent pointer together, since downward walks use the one and upward walks the other. The
 * process-wide skinOptions decides whether addChild sorts and whether lookupChild uses binary
 * search, so both depend on the bit being set while the children were added. Derived elements take
 * part through virtual hooks, which the walks and the text form call on each node.
 */
#include "skin/FTagNode.h"

#include <algorithm>

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "io/FXmlParser.h"
#include "skin/FFontNode.h"
#include "skin/FTagTable.h"
#include "skin/SkinAttributes.h"
#include "skin/UIWizard.h"

// 0x1D is 0x10 + 0x8 + 0x4 + 0x1, so at start every SkinOption is on except kReportComments, and
// children are sorted by name.
int32 skinOptions = 0x1D;
int32 skinWriteLevel = 0;

FTagNode::FTagNode() = default;

FTagNode::FTagNode(const char* nodeName)
{
    setName(nodeName);
}

FTagNode::~FTagNode()
{
    // Each child's destructor deletes its own children in turn. The node does not take itself out
    // of its parent's list, so an attached node must go through removeChild before it is deleted
    // on its own, or the parent would delete it again.
    for (FTagNode* child : children)
        delete child;
}

// ---- hooks ------------------------------------------------------------------

void FTagNode::parseAttributes(const CmArray& attributes)
{
    name = getAttributeText(attributes, "name");
    data = getAttributeText(attributes, "data");
}

void FTagNode::writeAttributes(CmArray& attributes) const
{
    setAttribute(attributes, "name", name.text());
    setAttribute(attributes, "data", data.text());
}

void FTagNode::resolve()
{
    // Resolving may not add or remove children, but index the array anyway:
    // nothing here may hold an iterator across a child's own work.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->resolve();
}

void FTagNode::setText(const char*) {}

UIDescription* FTagNode::getDescription() const
{
    // The call is virtual at each step up, so the nearest ancestor that overrides it supplies the
    // answer.
    return parent ? parent->getDescription() : nullptr;
}

bool FTagNode::readBinary(FStream& stream)
{
    // The order must match writeBinary. When data fails to read, name has already been replaced.
    return name.readStream(stream) && data.readStream(stream);
}

bool FTagNode::writeBinary(FStream& stream) const
{
    return name.writeStream(stream) && data.writeStream(stream);
}

// ---- fields -----------------------------------------------------------------

void FTagNode::appendName(const char* text)
{
    if (text)
        name.append(text);
}

// ---- children ---------------------------------------------------------------

FTagNode* FTagNode::getChild(int32 index) const
{
    if (index < 0 || index >= countChildren())
        return nullptr;
    return children[size_t(index)];
}

int32 FTagNode::indexOfChild(const FTagNode* child) const
{
    const auto found = std::find(children.begin(), children.end(), child);
    return found == children.end() ? -1 : int32(found - children.begin());
}

bool FTagNode::appendChild(FTagNode* child)
{
    if (!child)
        return false;
    // The child must not be in another node's list, which is not updated here. Names are not
    // looked at either, so under kSortedChildren the caller answers for the order that
    // findSortedChild needs.
    child->parent = this;
    children.push_back(child);
    return true;
}

int32 FTagNode::compareNames(const char* a, const char* b)
{
    // Null and "" count as the same empty name. Two empty names are equal, and a lone empty one
    // sorts last.
    const bool aEmpty = !a || !*a;
    const bool bEmpty = !b || !*b;
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty ? 0 : (aEmpty ? 1 : -1);
    const int32 order = compareDefaultCase(a, b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool FTagNode::addChild(FTagNode* child)
{
    if (!child)
        return false;
    if (!(skinOptions & SkinOption::kSortedChildren) || children.empty())
        return appendChild(child);
    const char* newName = child->getName();
    const int32 n = countChildren();
    // Strictly greater: a new name equal to the first must go on to the search below, so that it
    // lands after its equals.
    if (compareNames(children.front()->getName(), newName) > 0)
        return insertChild(child, 0);
    // Equality appends, which keeps the order of addition. Past this test the first name is not
    // after the new one and the last name is after it.
    if (compareNames(newName, children.back()->getName()) >= 0)
        return appendChild(child);
    int32 low = 0;
    int32 high = n - 1;
    int32 middle = 0;
    while (low <= high)
    {
        middle = (low + high) / 2;
        const int32 order = compareNames(children[size_t(middle)]->getName(), newName);
        if (order == 0)
            break;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // Equal names keep their order of addition: step past every child that
    // does not sort after the new one.
    int32 at = middle;
    // Names a, c, c, e with a new c: the search stops at index 1, this walk passes 1 and 2, and
    // the child goes in at 3. Without an equal name the last probe is a neighbour of the right
    // place, so at most one step is needed.
    while (at < n && compareNames(newName, children[size_t(at)]->getName()) >= 0)
        ++at;
    return insertChild(child, at);
}

bool FTagNode::insertChild(FTagNode* child, int32 index)
{
    if (!child)
        return false;
    // An index of -1 inserts at the front, and one past the count appends.
    index = std::clamp(index, int32(0), countChildren());
    child->parent = this;
    children.insert(children.begin() + index, child);
    return true;
}

bool FTagNode::removeChild(FTagNode* child)
{
    const auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end())
        return false;
    children.erase(found);
    child->parent = nullptr;
    return true;
}

int32 FTagNode::removeChildrenOfKind(int32 kind)
{
    // The stable form keeps the remaining children in their order, on which the binary search
    // relies. The test is the exact kind, so elements derived from it stay.
    const auto first = std::stable_partition(children.begin(), children.end(),
                                             [kind](const FTagNode* child) { return child->getTagIndex() != kind; });
    const auto removed = int32(children.end() - first);
    for (auto it = first; it != children.end(); ++it)
        (*it)->parent = nullptr;
    children.erase(first, children.end());
    return removed;
}

std::vector<FTagNode*> FTagNode::takeChildren()
{
    // The swap leaves this node without children, so its destructor no longer deletes the ones
    // handed out; the caller owns them.
    std::vector<FTagNode*> taken;
    taken.swap(children);
    for (FTagNode* child : taken)
        child->parent = nullptr;
    return taken;
}

// ---- searches ---------------------------------------------------------------

namespace {

// The process runs in the C locale: case folds within ASCII.
constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameName(const FTagNode* node, const char* name)
{
    const char* own = node->getName();
    // The first letters decide most comparisons (in either case mode).
    if (name && *name && asciiLower(*own) != asciiLower(*name))
        return false;
    return compareDefaultCase(own, name) == 0;
}

bool matches(const FTagNode* node, const char* name, int32 kind)
{
    // isKindOf rather than an exact comparison: asking for a base kind also finds the elements
    // derived from it.
    return sameName(node, name) && (kind == 0 || node->isKindOf(kind));
}

}  // namespace

FTagNode* FTagNode::findChild(const char* wanted, int32 kind, bool descend) const
{
    for (FTagNode* child : children)
    {
        // A child is tested before its content, and its whole subtree is searched before the next
        // sibling. Variants are entered whatever their condition, unlike in visitViews.
        if (matches(child, wanted, kind))
            return child;
        if (descend)
            if (FTagNode* found = child->findChild(wanted, kind, true))
                return found;
    }
    return nullptr;
}

FTagNode* FTagNode::findSortedChild(const char* wanted, int32 kind) const
{
    const int32 n = countChildren();
    // With one or two children a plain scan is used, which does not depend on their order.
    if (n < 3)
    {
        for (FTagNode* child : children)
            if (matches(child, wanted, kind))
                return child;
        return nullptr;
    }
    int32 low = 0;
    int32 high = n - 1;
    while (low <= high)
    {
        const int32 middle = (low + high) / 2;
        FTagNode* child = children[size_t(middle)];
        const int32 order = compareNames(child->getName(), wanted);
        if (order < 0)
            low = middle + 1;
        else if (order > 0)
            high = middle - 1;
        else
        {
            // Several children may share the name, and the probe can land on any of them. With
            // names a, b, b, b, c the first probe is index 2; if that child has the wrong kind,
            // index 1 is tried, then index 3. Among equals of the right kind the answer is
            // therefore not necessarily the first in order.
            if (child->isKindOf(kind))
                return child;
            for (int32 i = middle - 1; i >= 0 && compareNames(children[size_t(i)]->getName(), wanted) == 0; --i)
                if (children[size_t(i)]->isKindOf(kind))
                    return children[size_t(i)];
            for (int32 i = middle + 1; i < n && compareNames(children[size_t(i)]->getName(), wanted) == 0; ++i)
                if (children[size_t(i)]->isKindOf(kind))
                    return children[size_t(i)];
            return nullptr;
        }
    }
    return nullptr;
}

FTagNode* FTagNode::lookupChild(const char* wanted, int32 kind) const
{
    if (skinOptions & SkinOption::kSortedChildren)
        return findSortedChild(wanted, kind);
    return findChild(wanted, kind, false);
}

FTagNode* FTagNode::visitViews(ViewVisitor visit, void* argument) const
{
    for (FTagNode* child : children)
    {
        // A view is offered to the visitor before its own children, and a refused view is still
        // entered.
        if (child->isKindOf(kView) && visit(child, argument))
            return child;
        if (child->children.empty())
            continue;
        // The name of a variant is its condition. Without a global wizard no variant is entered;
        // one without children was skipped above, so its condition is not evaluated.
        if (child->getTagIndex() == kVariant)
        {
            UIWizard* wizard = UIWizard::getGlobal();
            if (!wizard || !wizard->evaluateCondition(child->getName(), nullptr))
                continue;
        }
        if (FTagNode* found = child->visitViews(visit, argument))
            return found;
    }
    return nullptr;
}

FTagNode* FTagNode::findViewByName(const char* wanted) const
{
    // A plain function pointer cannot capture, so the name travels through the void argument. The
    // const that is cast away here is put back inside the lambda.
    return visitViews([](FTagNode* view, void* name) { return sameName(view, static_cast<const char*>(name)); },
                      const_cast<char*>(wanted));
}

FTagNode* FTagNode::findView(const char* wanted, bool byName) const
{
    // The two paths differ in more than the search: byName respects variant conditions, while
    // findChild also answers views inside variants whose condition does not hold.
    return byName ? findViewByName(wanted) : findChild(wanted, kView, true);
}

FTagNode* FTagNode::findAncestorOfKind(int32 kind) const
{
    // Starts at the parent, so the node itself is never the answer, and compares the exact kind,
    // so derived elements do not count.
    for (FTagNode* node = parent; node; node = node->parent)
        if (node->getTagIndex() == kind)
            return node;
    return nullptr;
}

FTagNode* FTagNode::getRoot()
{
    FTagNode* node = this;
    while (node->parent)
        node = node->parent;
    return node;
}

bool FTagNode::isAncestorOf(const FTagNode* node) const
{
    for (const FTagNode* up = node ? node->parent : nullptr; up; up = up->parent)
        if (up == this)
            return true;
    return false;
}

FTagNode* FTagNode::findPreviousView() const
{
    if (!parent)
        return nullptr;
    // A numeric test on the table row: "mutable" (45) is passed over and "view" (46) qualifies.
    // For a first child the start index is -1 and the loop does not run.
    for (int32 i = parent->indexOfChild(this) - 1; i >= 0; --i)
        if (parent->children[size_t(i)]->getTagIndex() > 45)
            return parent->children[size_t(i)];
    return nullptr;
}

bool FTagNode::collectViews(std::vector<FTagNode*>& views) const
{
    bool appended = false;
    for (FTagNode* child : children)
    {
        if (child->isKindOf(kView))
        {
            // A view ends the descent on its branch. Variants are walked without evaluating their
            // condition, and views found earlier stay in the list.
            views.push_back(child);
            appended = true;
        }
        else if (child->collectViews(views))
            appended = true;
    }
    return appended;
}

// ---- properties -------------------------------------------------------------

const FTagNode* FTagNode::propertyAt(int32 index) const
{
    if (index < 0)
        return nullptr;
    // The index drops only at a property, because the kind is tested first. For the children
    // color, property, property, index 1 falls to 0 at the first property and answers the second.
    for (const FTagNode* child : children)
        if (child->getTagIndex() == kProperty && index-- == 0)
            return child;
    return nullptr;
}

int32 FTagNode::countProperties() const
{
    return int32(std::count_if(children.begin(), children.end(),
                               [](const FTagNode* child) { return child->getTagIndex() == kProperty; }));
}

const char* FTagNode::getPropertyName(int32 index) const
{
    const FTagNode* property = propertyAt(index);
    return property ? property->getName() : nullptr;
}

const char* FTagNode::getPropertyValue(int32 index) const
{
    const FTagNode* property = propertyAt(index);
    return property ? property->getData() : nullptr;
}

const char* FTagNode::getProperty(const char* wanted) const
{
    for (const FTagNode* child : children)
        if (child->getTagIndex() == kProperty && sameName(child, wanted))
            return child->getData();
    return nullptr;
}

int32 FTagNode::getIntProperty(const char* wanted, int32 defaultValue) const
{
    const char* value = getProperty(wanted);
    if (!value)
        return defaultValue;
    // Keeps the low 32 bits instead of limiting the range: 4294967295 becomes -1 and 4294967296
    // becomes 0.
    return int32(uint32(uint64(FString(value).getInt64())));
}

bool FTagNode::getBoolProperty(const char* wanted, bool defaultValue) const
{
    const char* value = getProperty(wanted);
    // The default serves only an absent property; a value that is present decides alone, even when
    // it is empty.
    return value ? isTruthWord(value) : defaultValue;
}

// ---- text forms ---------------------------------------------------------------

void FTagNode::toElementText(FString& text) const
{
    CmArray attributes;
    initAttributeList(attributes);
    // The virtual call gathers the attributes of the actual element class. Children are not
    // written, so the result is a single closed element.
    writeAttributes(attributes);
    text = "<";
    text.append(getTagName(getTagIndex()));
    for (int32 i = 0; i < attributes.getCount(); ++i)
    {
        const char* value = getAttributeValueAt(attributes, i);
        if (!value || !*value)
            continue;
        text.append(" ");
        text.append(getAttributeName(attributes, i));
        text.append("=\"");
        // Escaped so that the text reads back as one element with these
        // values, whatever a value holds.
        for (const char* p = value; *p; ++p)
        {
            switch (*p)
            {
            case '"':
                text.append("&quot;");
                break;
            case '&':
                text.append("&amp;");
                break;
            case '<':
                text.append("&lt;");
                break;
            default:
                text.appendChars(*p, 1);
                break;
            }
        }
        text.append("\"");
    }
    text.append("/>");
}

bool FTagNode::getFont(UFont& font) const
{
    // The cast relies on kind 38 being answered only by FFontNode or a class derived from it. Only
    // the nearest font element is asked; if it gives no font, outer ones are not tried.
    const auto* enclosing = static_cast<const FFontNode*>(findAncestorOfKind(kFont));
    return enclosing && enclosing->getFont(font);
}
