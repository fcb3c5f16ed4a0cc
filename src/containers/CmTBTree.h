#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "containers/CmTContainer.h"

// One node of a CmTBTree: `count` values in keys[0..count-1], ascending, and
// in an inner node count + 1 children (all null in a leaf). Made and freed only
// by its tree; tests read it through CmTBTree::getRoot.
template <typename T>
struct CmTBTreeNode
{
    int32 count;
    CmTBTreeNode* parent;
    T* keys;                  // room for `order` values: one more than a node keeps
    CmTBTreeNode** children;  // room for `order` + 1 children
};

template <typename T>
class CmTBTreeIterator;

// B-tree of T values kept in ascending order by T's own >= and == (the value
// being added or searched always on the left); equal values stay in the order
// they were added. `order` is the most children a node may have (at least 3).
// add never refuses a value but answers false when memory is short, leaving the
// tree unchanged. find answers the first equal value met on the search path,
// which among equal values need not be the first in iteration order. Any add or
// removal may move values between nodes: references from find, at or an
// iterator are invalid afterwards. No locks; one owner at a time.
template <typename T>
class CmTBTree : public CmTContainer<T>
{
public:
    using Node = CmTBTreeNode<T>;

    explicit CmTBTree(int32 order = 3) : order(clampOrder(order)), root(nullptr) {}
    CmTBTree(const CmTBTree& other) : CmTBTree(other.order) { this->addAll(other); }
    // Takes the other's order and copies of its values.
    CmTBTree& operator=(const CmTBTree& other)
    {
        if (this != &other) {
            removeAll();
            order = other.order;
            this->addAll(other);
        }
        return *this;
    }
    ~CmTBTree() override { freeSubtree(root); }

    CmTContainer<T>* newInstance() const override { return new (std::nothrow) CmTBTree(3); }

    bool add(const T& value) override;
    bool remove(const T& value) override;
    bool removeCurrent(CmTIterator<T>& iterator) override;
    bool removeAt(int32 index) override;
    void removeAll() override
    {
        freeSubtree(root);
        root = nullptr;
        this->size = 0;
    }

    int32 countEqual(const T& value) const override;

    CmTIterator<T>* newIterator() override { return new (std::nothrow) CmTBTreeIterator<T>(this); }

    // Positions for callers that must tell equal values apart. seek sets an
    // iterator of this tree on the value find answers, seekFirst on the first
    // equal value in iteration order (walk on with next to meet the others);
    // both leave it done and answer false when no stored value is equal.
    bool seek(const T& value, CmTBTreeIterator<T>& position) const;
    bool seekFirst(const T& value, CmTBTreeIterator<T>& position) const;
    // Removes the value an iterator of this tree stands on, whichever of
    // several equal values that is, and leaves the iterator done. False for a
    // done iterator or one of another tree.
    bool removeAtPosition(CmTBTreeIterator<T>& position);

    int32 getOrder() const { return order; }
    // Read-only view of the shape, for tests and diagnostics.
    const Node* getRoot() const { return root; }

protected:
    // at keeps the generic walk of the base.
    T* firstEqual(const T& value) const override
    {
        int32 index = 0;
        Node* node = search(value, index);
        return node ? node->keys + index : nullptr;
    }

private:
    friend class CmTBTreeIterator<T>;

    static int32 clampOrder(int32 requested)
    {
        // Below 3 a split would leave an empty node. The upper bound only keeps
        // the node size arithmetic far from overflow.
        if (requested < 3)
            return 3;
        return requested > 65535 ? 65535 : requested;
    }
    // ceil(order / 2) - 1: the fewest values any node but the root keeps.
    int32 minimum() const { return (order + 1) / 2 - 1; }

    // Where v belongs among a node's children; equal values go to the right.
    static int32 childPosition(const T* keys, int32 n, const T& value)
    {
        if (n == 0 || !(value >= keys[0]))
            return 0;
        if (value >= keys[n - 1])
            return n;
        for (int32 i = n - 2; i > 0; --i)
            if (value >= keys[i])
                return i + 1;
        return 1;  // value >= keys[0] holds here
    }
    static int32 childPosition(const Node* node, const T& value)
    {
        return childPosition(node->keys, node->count, value);
    }
    static int32 indexInParent(const Node* node)
    {
        const Node* parent = node->parent;
        for (int32 k = 0; k <= parent->count; ++k)
            if (parent->children[k] == node)
                return k;
        return -1;
    }

    Node* search(const T& value, int32& index) const;
    Node* allocateNode() const;
    void freeNode(Node* node) const;
    void freeSubtree(Node* node) const;
    static void insertInto(Node* node, int32 position, T&& value, Node* right);
    static void removeFrom(Node* node, int32 valueIndex, int32 childIndex);
    bool removeValue(Node* node, int32 index);
    // Moves parent's key k and all of child k + 1 into child k, then frees
    // child k + 1 and takes key k and that child out of parent.
    void mergeChildren(Node* parent, int32 k);
    bool rebalance(Node* node);

    // Node blocks: header, then the key array, then the child array, in one
    // allocation so that a search touches one block per level.
    static constexpr std::size_t keysOffset()
    {
        return (sizeof(Node) + alignof(T) - 1) / alignof(T) * alignof(T);
    }
    std::size_t childrenOffset() const
    {
        const std::size_t end = keysOffset() + sizeof(T) * std::size_t(order);
        return (end + alignof(Node*) - 1) / alignof(Node*) * alignof(Node*);
    }
    static constexpr std::size_t blockAlignment()
    {
        return alignof(T) > alignof(Node) ? alignof(T) : alignof(Node);
    }
    static constexpr bool plainAlignment = blockAlignment() <= __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    int32 order;
    Node* root;
};

// Walks a CmTBTree in ascending order: next takes the current value and moves
// to its in-order successor, previous to its predecessor.
template <typename T>
class CmTBTreeIterator : public CmTIterator<T>
{
public:
    explicit CmTBTreeIterator(CmTBTree<T>* walked) : CmTIterator<T>(walked), tree(walked), node(nullptr), index(0)
    {
        first();
    }

    bool isDone() const override { return node == nullptr; }
    T& current() override { return node ? node->keys[index] : tree->nullElement(); }
    void first() override
    {
        node = tree->root;
        index = 0;
        if (node)
            while (node->children[0])
                node = node->children[0];
    }
    void last() override
    {
        node = tree->root;
        if (node)
            while (node->children[node->count])
                node = node->children[node->count];
        index = node ? node->count - 1 : 0;
    }
    T& next() override
    {
        if (!node)
            return tree->nullElement();
        T& taken = node->keys[index];
        if (Node* child = node->children[index + 1]) {
            while (child->children[0])
                child = child->children[0];
            node = child;
            index = 0;
        } else if (index < node->count - 1) {
            ++index;
        } else {
            climb(true);
        }
        return taken;
    }
    T& previous() override
    {
        if (!node)
            return tree->nullElement();
        T& taken = node->keys[index];
        if (Node* child = node->children[index]) {
            while (child->children[child->count])
                child = child->children[child->count];
            node = child;
            index = child->count - 1;
        } else if (index > 0) {
            --index;
        } else {
            climb(false);
        }
        return taken;
    }

private:
    using Node = CmTBTreeNode<T>;
    friend class CmTBTree<T>;

    // Up from the end (forward) or start (backward) of a subtree to the parent
    // value that follows or precedes it; done at the root.
    void climb(bool forward)
    {
        while (node->parent) {
            const int32 k = CmTBTree<T>::indexInParent(node);
            node = node->parent;
            if (forward ? k < node->count : k > 0) {
                index = forward ? k : k - 1;
                return;
            }
        }
        node = nullptr;
        index = 0;
    }

    CmTBTree<T>* tree;
    Node* node;
    int32 index;
};

template <typename T>
typename CmTBTree<T>::Node* CmTBTree<T>::allocateNode() const
{
    const std::size_t bytes = childrenOffset() + sizeof(Node*) * std::size_t(order + 1);
    void* block = plainAlignment ? ::operator new(bytes, std::nothrow)
                                 : ::operator new(bytes, std::align_val_t(blockAlignment()), std::nothrow);
    if (!block)
        return nullptr;
    auto* start = static_cast<unsigned char*>(block);
    Node* node = new (block) Node{0, nullptr, reinterpret_cast<T*>(start + keysOffset()),
                                  reinterpret_cast<Node**>(start + childrenOffset())};
    std::uninitialized_value_construct_n(node->keys, order);
    for (int32 i = 0; i <= order; ++i)
        node->children[i] = nullptr;
    return node;
}

template <typename T>
void CmTBTree<T>::freeNode(Node* node) const
{
    std::destroy_n(node->keys, order);
    node->~Node();
    if constexpr (plainAlignment)
        ::operator delete(static_cast<void*>(node));
    else
        ::operator delete(static_cast<void*>(node), std::align_val_t(blockAlignment()));
}

template <typename T>
void CmTBTree<T>::freeSubtree(Node* node) const
{
    // Children before their node, left to right. Depth is logarithmic, so the
    // recursion stays shallow.
    if (!node)
        return;
    for (int32 i = 0; i <= node->count; ++i)
        freeSubtree(node->children[i]);
    freeNode(node);
}

template <typename T>
typename CmTBTree<T>::Node* CmTBTree<T>::search(const T& value, int32& index) const
{
    // The key and child arrays sit at fixed offsets in the node's block;
    // addressing them from the node saves a dependent load on every level.
    const std::size_t toChildren = childrenOffset();
    Node* node = root;
    while (node) {
        auto* start = reinterpret_cast<unsigned char*>(node);
        const T* keys = reinterpret_cast<const T*>(start + keysOffset());
        const int32 n = node->count;
        for (int32 i = 0; i < n; ++i) {
            if (value == keys[i]) {
                index = i;
                return node;
            }
        }
        node = reinterpret_cast<Node* const*>(start + toChildren)[childPosition(keys, n, value)];
    }
    return nullptr;
}

template <typename T>
void CmTBTree<T>::insertInto(Node* node, int32 position, T&& value, Node* right)
{
    for (int32 i = node->count; i > position; --i) {
        node->keys[i] = std::move(node->keys[i - 1]);
        node->children[i + 1] = node->children[i];
    }
    node->keys[position] = std::move(value);
    node->children[position + 1] = right;
    if (right)
        right->parent = node;
    ++node->count;
}

template <typename T>
bool CmTBTree<T>::add(const T& value)
{
    // A copy first: value may live inside this tree and move during the insert.
    T item(value);

    Node* leaf = root;
    if (leaf) {
        while (Node* child = leaf->children[childPosition(leaf, item)])
            leaf = child;
    }

    // Every node this insertion can need is allocated before anything changes,
    // so that running out of memory leaves the tree as it was. Each full node on
    // the way up splits into one new node, and a full root adds a new root.
    // Depth is below 64 for any count that fits in 32 bits.
    Node* spare[64];
    int32 needed = 0;
    if (!leaf) {
        needed = 1;
    } else {
        for (Node* node = leaf; node && node->count == order - 1; node = node->parent)
            needed += node->parent ? 1 : 2;
    }
    for (int32 i = 0; i < needed; ++i) {
        spare[i] = allocateNode();
        if (!spare[i]) {
            while (i > 0)
                freeNode(spare[--i]);
            return false;
        }
    }
    int32 spareUsed = 0;

    if (!leaf) {
        root = spare[spareUsed++];
        root->keys[0] = std::move(item);
        root->count = 1;
    } else {
        Node* node = leaf;
        insertInto(node, childPosition(node, item), std::move(item), nullptr);
        while (node->count > order - 1) {
            const int32 m = node->count / 2;
            T median(std::move(node->keys[m]));
            Node* right = spare[spareUsed++];
            right->parent = node->parent;
            for (int32 i = m + 1; i < node->count; ++i)
                right->keys[i - m - 1] = std::move(node->keys[i]);
            for (int32 i = m + 1; i <= node->count; ++i) {
                Node* child = node->children[i];
                right->children[i - m - 1] = child;
                if (child)
                    child->parent = right;
                node->children[i] = nullptr;
            }
            right->count = node->count - m - 1;
            node->count = m;

            if (!node->parent) {
                Node* top = spare[spareUsed++];
                top->keys[0] = std::move(median);
                top->count = 1;
                top->children[0] = node;
                top->children[1] = right;
                node->parent = top;
                right->parent = top;
                root = top;
                break;
            }
            // The median follows the split node in its parent, and the new node
            // becomes the median's right-hand child.
            Node* parent = node->parent;
            insertInto(parent, indexInParent(node), std::move(median), right);
            node = parent;
        }
    }
    ++this->size;
    return true;
}

template <typename T>
void CmTBTree<T>::removeFrom(Node* node, int32 valueIndex, int32 childIndex)
{
    for (int32 i = valueIndex; i < node->count - 1; ++i)
        node->keys[i] = std::move(node->keys[i + 1]);
    for (int32 i = childIndex; i < node->count; ++i)
        node->children[i] = node->children[i + 1];
    node->children[node->count] = nullptr;
    --node->count;
}

template <typename T>
bool CmTBTree<T>::removeValue(Node* node, int32 index)
{
    --this->size;
    if (node->children[0]) {
        // An inner value is replaced by its in-order successor, which always
        // sits first in a leaf; the removal goes on there.
        Node* leaf = node->children[index + 1];
        while (leaf->children[0])
            leaf = leaf->children[0];
        node->keys[index] = std::move(leaf->keys[0]);
        node = leaf;
        index = 0;
    }
    removeFrom(node, index, index + 1);
    return rebalance(node);
}

template <typename T>
void CmTBTree<T>::mergeChildren(Node* parent, int32 k)
{
    Node* left = parent->children[k];
    Node* right = parent->children[k + 1];
    const int32 base = left->count;
    left->keys[base] = std::move(parent->keys[k]);
    for (int32 j = 0; j < right->count; ++j)
        left->keys[base + 1 + j] = std::move(right->keys[j]);
    for (int32 j = 0; j <= right->count; ++j) {
        Node* moved = right->children[j];
        left->children[base + 1 + j] = moved;
        if (moved)
            moved->parent = left;
    }
    left->count = base + 1 + right->count;
    freeNode(right);
    removeFrom(parent, k, k + 1);
}

template <typename T>
bool CmTBTree<T>::rebalance(Node* node)
{
    const int32 least = minimum();
    for (;;) {
        if (node == root || node->count >= least) {
            if (node == root && node->count == 0) {
                root = node->children[0];
                freeNode(node);
                if (root)
                    root->parent = nullptr;
            }
            return true;
        }
        Node* parent = node->parent;
        const int32 k = parent ? indexInParent(node) : -1;
        // A consistent tree never gets here; the removal stops rather than
        // touch nodes it cannot place.
        if (!parent || parent->count == 0 || k < 0)
            return false;

        if (k < parent->count) {
            Node* right = parent->children[k + 1];
            if (right->count > least) {
                // Borrow through the parent from the right sibling.
                node->keys[node->count] = std::move(parent->keys[k]);
                Node* moved = right->children[0];
                node->children[node->count + 1] = moved;
                if (moved)
                    moved->parent = node;
                ++node->count;
                parent->keys[k] = std::move(right->keys[0]);
                removeFrom(right, 0, 0);
                return true;
            }
            // Merge the right sibling into this node.
            mergeChildren(parent, k);
        } else {
            Node* left = parent->children[k - 1];
            if (left->count > least) {
                // Borrow through the parent from the left sibling.
                for (int32 i = node->count; i > 0; --i)
                    node->keys[i] = std::move(node->keys[i - 1]);
                for (int32 i = node->count + 1; i > 0; --i)
                    node->children[i] = node->children[i - 1];
                node->keys[0] = std::move(parent->keys[k - 1]);
                Node* moved = left->children[left->count];
                node->children[0] = moved;
                if (moved)
                    moved->parent = node;
                ++node->count;
                parent->keys[k - 1] = std::move(left->keys[left->count - 1]);
                left->children[left->count] = nullptr;
                --left->count;
                return true;
            }
            // Merge this node into the left sibling.
            mergeChildren(parent, k - 1);
        }
        node = parent;
    }
}

template <typename T>
bool CmTBTree<T>::remove(const T& value)
{
    int32 index = 0;
    Node* node = search(value, index);
    // value is not read after the search, so it may be a reference into the tree.
    return node ? removeValue(node, index) : false;
}

template <typename T>
bool CmTBTree<T>::removeCurrent(CmTIterator<T>& iterator)
{
    // By value, so with equal values stored another one than the iterator's may go.
    return this->removeCurrentValue(iterator);
}

template <typename T>
bool CmTBTree<T>::removeAt(int32 index)
{
    if (index < 0 || index >= this->size || !root)
        return false;
    // Walk by position, not by value, so that equal values are told apart.
    CmTBTreeIterator<T> walker(this);
    for (int32 i = 0; i < index && !walker.isDone(); ++i)
        walker.next();
    return removeAtPosition(walker);
}

template <typename T>
bool CmTBTree<T>::seek(const T& value, CmTBTreeIterator<T>& position) const
{
    int32 index = 0;
    Node* node = position.tree == this ? search(value, index) : nullptr;
    position.node = node;
    position.index = node ? index : 0;
    return node != nullptr;
}

template <typename T>
bool CmTBTree<T>::seekFirst(const T& value, CmTBTreeIterator<T>& position) const
{
    // Lower bound: in each node skip the values that sort strictly before
    // value; the first one left is the best candidate so far, and the subtree
    // on its left can only hold better ones.
    Node* found = nullptr;
    int32 foundIndex = 0;
    for (Node* node = position.tree == this ? root : nullptr; node;) {
        int32 i = 0;
        while (i < node->count && value >= node->keys[i] && !(value == node->keys[i]))
            ++i;
        if (i < node->count) {
            found = node;
            foundIndex = i;
        }
        node = node->children[i];
    }
    if (found && !(value == found->keys[foundIndex]))
        found = nullptr;
    position.node = found;
    position.index = found ? foundIndex : 0;
    return found != nullptr;
}

template <typename T>
bool CmTBTree<T>::removeAtPosition(CmTBTreeIterator<T>& position)
{
    if (position.tree != this || !position.node)
        return false;
    Node* node = position.node;
    const int32 index = position.index;
    // The removal moves values between nodes and may free this one.
    position.node = nullptr;
    position.index = 0;
    return removeValue(node, index);
}

template <typename T>
int32 CmTBTree<T>::countEqual(const T& value) const
{
    CmTBTreeIterator<T> walker(const_cast<CmTBTree*>(this));
    int32 count = 0;
    while (!walker.isDone())
        if (value == walker.next())
            ++count;
    return count;
}
