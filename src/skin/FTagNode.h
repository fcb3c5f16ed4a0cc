#pragma once
#include <vector>

#include "core/FString.h"

class CmArray;
class FStream;
class UFont;
class UIDescription;

// The model's process-wide option words. skinOptions (0x1D at start): 0x1
// reset the default scheme before a complete load, 0x2 report comments to
// the skin reader, 0x4 follow "include" elements, 0x8 keep children in name
// order and look them up by binary search, 0x10 translate user-visible texts
// while parsing and back while writing. skinWriteLevel (0 at start): 1 puts
// a "skin" element around the written tree, 2 writes the templates section
// as one element too. Main thread.
extern int32 skinOptions;
extern int32 skinWriteLevel;

namespace SkinOption {
constexpr int32 kResetScheme = 0x1;
constexpr int32 kReportComments = 0x2;
constexpr int32 kFollowIncludes = 0x4;
constexpr int32 kSortedChildren = 0x8;
constexpr int32 kTranslate = 0x10;
}  // namespace SkinOption

// A node of the skin description tree: one per element of a skin file, with
// its "name" and "data" texts, its parent (not owned) and its children
// (owned, in document order, or in name order under SkinOption
// kSortedChildren). The kind of a node is a property of its class
// (getTagIndex, the row of the element table); isKindOf answers true for the
// class's own kind, those of its base element classes and 0, so isKindOf(46)
// tells a view element. Element classes override the attribute, text and
// record hooks; TW_SKIN_ELEMENT declares the kind answers of a class.
// Lookups answer null or false and never report. Main thread.
class FTagNode
{
public:
    // Kinds the rest of the program names.
    static constexpr int32 kUnknown = 0;
    static constexpr int32 kComment = 1;
    static constexpr int32 kSkin = 2;
    static constexpr int32 kCursor = 14;
    static constexpr int32 kColor = 22;
    static constexpr int32 kSize = 23;
    static constexpr int32 kFont = 38;
    static constexpr int32 kVariant = 39;
    static constexpr int32 kProperty = 42;
    static constexpr int32 kView = 46;
    static constexpr int32 kTemplate = 47;
    static constexpr int32 kKindCount = 93;

    FTagNode();
    explicit FTagNode(const char* name);
    FTagNode(const FTagNode&) = delete;
    FTagNode& operator=(const FTagNode&) = delete;
    // Deletes every child first.
    virtual ~FTagNode();

    // ---- hooks of the element classes ----
    // attributes holds FXmlAttribute objects. The base reads "name" and
    // "data" (absent: empty) and writes both, empty or not.
    virtual void parseAttributes(const CmArray& attributes);
    virtual void writeAttributes(CmArray& attributes) const;
    // Evaluates what needs the whole tree (expressions); the base resolves
    // every child in order.
    virtual void resolve();
    // A node that answers false after parseAttributes is dropped by the
    // reader with its content.
    virtual bool isValid() const { return true; }
    // Character content; the base keeps none and answers null.
    virtual void setText(const char* text);
    virtual const char* getText() const { return nullptr; }
    // The document that owns the tree: the parent's, null without parent.
    virtual UIDescription* getDescription() const;
    // The binary record: name and data as length-prefixed texts. readBinary
    // fails when a text or an integer cannot be read.
    virtual bool readBinary(FStream& stream);
    virtual bool writeBinary(FStream& stream) const;
    // A new, empty node of the same class (nothing is copied).
    virtual FTagNode* clone() const { return new FTagNode; }
    virtual int32 getTagIndex() const { return kUnknown; }
    virtual bool isKindOf(int32 kind) const { return kind == kUnknown; }

    // ---- fields ----
    const char* getName() const { return name.text(); }
    void setName(const char* text) { name = text ? text : ""; }
    // Appends to the name (a comment's text arrives in chunks).
    void appendName(const char* text);
    const char* getData() const { return data.text(); }
    void setData(const char* text) { data = text ? text : ""; }

    // ---- children ----
    FTagNode* getParent() const { return parent; }
    int32 countChildren() const { return int32(children.size()); }
    // Null outside 0..count - 1.
    FTagNode* getChild(int32 index) const;
    int32 indexOfChild(const FTagNode* child) const;

    // Sets the child's parent to this node and appends it; the node owns it.
    bool appendChild(FTagNode* child);
    // appendChild, or under kSortedChildren the child's place in name order
    // (after children of an equal name; empty names go last).
    bool addChild(FTagNode* child);
    // Inserts at index, clamped into 0..count.
    bool insertChild(FTagNode* child, int32 index);
    // Takes the child out without deleting it; the caller owns it then.
    bool removeChild(FTagNode* child);
    // Removes, without deleting, every child whose getTagIndex is the kind;
    // the caller must already hold them. Answers how many went.
    int32 removeChildrenOfKind(int32 kind);
    // Takes every child out without deleting them, in order.
    std::vector<FTagNode*> takeChildren();

    // ---- searches (names compare in the default case mode) ----
    // The first child of that name which, unless kind is 0, is a kind of it;
    // descend: a child that does not match is searched in turn.
    FTagNode* findChild(const char* name, int32 kind, bool descend) const;
    // The same over name-ordered children, by binary search; never descends.
    FTagNode* findSortedChild(const char* name, int32 kind) const;
    // findSortedChild under kSortedChildren, else findChild without descending.
    FTagNode* lookupChild(const char* name, int32 kind) const;
    // Depth first: a view node of that name; a "variant" is entered only
    // when the global wizard holds its condition.
    FTagNode* findViewByName(const char* name) const;
    // The walk of findViewByName: every view node below this one in that
    // order, until visit answers true; answers that node (null when none).
    using ViewVisitor = bool (*)(FTagNode* view, void* argument);
    FTagNode* visitViews(ViewVisitor visit, void* argument) const;
    FTagNode* findView(const char* name, bool byName) const;
    FTagNode* findAncestorOfKind(int32 kind) const;
    // The font of the nearest "font" element enclosing this node (the
    // parent itself when it is one); false when there is none or it gives
    // no font.
    bool getFont(UFont& font) const;
    FTagNode* getRoot();
    bool isAncestorOf(const FTagNode* node) const;
    // The nearest earlier sibling that is a view or later element (kind
    // above 45).
    FTagNode* findPreviousView() const;
    // Appends the view children to views (not their own children) and walks
    // every other child in turn; true when anything was appended.
    bool collectViews(std::vector<FTagNode*>& views) const;

    // ---- properties: "property" children (name, value in data) ----
    int32 countProperties() const;
    const char* getPropertyName(int32 index) const;
    const char* getPropertyValue(int32 index) const;
    const char* getProperty(const char* name) const;
    int32 getIntProperty(const char* name, int32 defaultValue) const;
    bool getBoolProperty(const char* name, bool defaultValue) const;

    // ---- text forms ----
    // "<tag name="value" .../>" of the written attributes that are not
    // empty, with quotes, ampersands and '<' escaped.
    void toElementText(FString& text) const;

    // Name order of the children: the default case mode, an empty name after
    // every other.
    static int32 compareNames(const char* a, const char* b);

private:
    const FTagNode* propertyAt(int32 index) const;

    FTagNode* parent = nullptr;
    std::vector<FTagNode*> children;
    FString name;
    FString data;
};

// Declares the kind answers and clone of an element class. Every class
// answers its own kind and, through its base, those of its base element
// classes and 0.
#define TW_SKIN_ELEMENT(ClassName, BaseName, kindNumber)                                               \
public:                                                                                                \
    static constexpr int32 kKind = kindNumber;                                                         \
    int32 getTagIndex() const override { return kKind; }                                               \
    bool isKindOf(int32 kind) const override { return kind == kKind || BaseName::isKindOf(kind); }     \
    FTagNode* clone() const override { return new ClassName; }
