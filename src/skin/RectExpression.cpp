/*
 * Evaluates rect texts by splitting them in three layers: evalRectExpression cuts at commas,
 * evaluatePart cuts a part at its operators and folds the terms, and termValue turns one term into
 * a number. A term that names another view has that view evaluated first, one level deeper, so the
 * depth passed along is what ends a cycle. View names are found through one shared set of indexes,
 * which is filled and consulted only while a RectResolveScope lives.
 */
#include "skin/RectExpression.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "gui/graphics/FTypesGeometry.h"
#include "gui/graphics/UScheme.h"
#include "skin/FDefinitionNode.h"
#include "skin/FViewNode.h"
#include "skin/SkinAttributes.h"

namespace {

// The view indexes of the templates referred to while a RectResolveScope
// lives: name (folded when names compare in any case) -> the first view of
// that name in the order findViewByName walks.
struct ResolveIndexes
{
    int32 depth = 0;
    // The case mode the keys were folded under, taken when the outermost scope opens.
    int32 caseSensitivity = 0;
    std::unordered_map<const FTagNode*, std::unordered_map<std::string, FTagNode*>> byTemplate;
};

ResolveIndexes& resolveIndexes()
{
    static ResolveIndexes indexes;
    return indexes;
}

std::string nameKey(const char* name, bool folded)
{
    std::string key(name ? name : "");
    if (folded)
        for (char& c : key)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
    return key;
}

FTagNode* findViewOf(const FTagNode* owner, const char* name)
{
    ResolveIndexes& indexes = resolveIndexes();
    // The index only serves inside a scope, whose end clears it, and only under the case mode its
    // keys were made for. Otherwise the tree is walked.
    if (indexes.depth == 0 || indexes.caseSensitivity != FTypes::String::getCaseSensitivity())
        return owner->findViewByName(name);
    const bool folded = indexes.caseSensitivity == 0;
    auto made = indexes.byTemplate.try_emplace(owner);
    auto& index = made.first->second;
    // made.second is true only for a newly inserted entry, so even a template without views is
    // walked just once per scope.
    if (made.second)
    {
        struct Filling
        {
            std::unordered_map<std::string, FTagNode*>& index;
            bool folded;
        } filling{index, folded};
        owner->visitViews(
            [](FTagNode* view, void* argument) {
                auto* into = static_cast<Filling*>(argument);
                // try_emplace keeps the view already stored under a key, so the first of several
                // views with one name wins.
                into->index.try_emplace(nameKey(view->getName(), into->folded), view);
                return false;
            },
            &filling);
    }
    const auto found = index.find(nameKey(name, folded));
    return found == index.end() ? nullptr : found->second;
}

// A piece of the expression text, never copied to the heap while it is
// short: the lookups below need it NUL-terminated.
class Piece
{
public:
    Piece(const char* start, size_t length)
    {
        // One of the 64 bytes is for the NUL: 63 characters still fit inline, 64 go to the string.
        if (length < sizeof(inline_))
        {
            std::memcpy(inline_, start, length);
            inline_[length] = 0;
            text = inline_;
        }
        else
        {
            spilled.assign(start, length);
            text = spilled.c_str();
        }
    }
    // text may point into the object's own buffer, so a copied pointer would refer to the source
    // object.
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    const char* text = nullptr;

private:
    char inline_[64];
    std::string spilled;
};

bool isBlankChar(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// [first, last) without the blanks at both ends.
void trim(const char*& first, const char*& last)
{
    while (first < last && isBlankChar(*first))
        ++first;
    while (last > first && isBlankChar(last[-1]))
        --last;
}

bool isOperator(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/';
}

// "%d" at the start of a piece: the digits always end inside it, since
// what follows a piece (blank, operator, comma or the end) is no digit.
int32 readInteger(const char* text)
{
    int32 value = 0;
    readDecimal(text, value);
    return value;
}

int32 definitionValue(const FViewNode* node, const char* name)
{
    const FTagNode* root = node->getTagIndex() == FTagNode::kSkin ? node : node->findAncestorOfKind(FTagNode::kSkin);
    if (!root)
        return 0;
    // Looked up without making the section: resolving must not change the tree.
    for (int32 i = 0; i < root->countChildren(); ++i)
    {
        const FTagNode* section = root->getChild(i);
        if (section->getTagIndex() != FDefinitionNode::kSectionKind)
            continue;
        if (auto* definition = static_cast<FDefinitionNode*>(section->findChild(name, FDefinitionNode::kKind, false)))
            return definition->getValue();
        // The first definition section settles it: a name absent there is 0, and later sections
        // are not searched.
        return 0;
    }
    return 0;
}

// One term's value (a trimmed, non-empty [first, last)); false when a
// referenced view cannot be evaluated.
bool termValue(FViewNode* node, const char* first, const char* last, int32 depth, int64& value)
{
    value = 0;
    // The first character picks the reading. "12" is a number, and a term that starts with neither
    // a letter nor a number gives 0.
    if (!std::isalpha(static_cast<unsigned char>(*first)))
    {
        value = readInteger(first);
        return true;
    }
    // The search is bounded because the term is a slice of the whole text; strchr could find a dot
    // in a later term.
    const char* dot = static_cast<const char*>(std::memchr(first, '.', size_t(last - first)));
    if (!dot)
    {
        const Piece keyword(first, size_t(last - first));
        value = node->getGeometryValue(keyword.text);
        return true;
    }
    const Piece prefix(first, size_t(dot - first));
    const Piece word(dot + 1, size_t(last - dot - 1));
    if (compareDefaultCase(prefix.text, "scheme") == 0)
    {
        const int32 id = UScheme::getMetricId(word.text);
        if (UScheme* scheme = UScheme::getDefaultScheme(); scheme && id >= 0)
            value = scheme->getMetric(id);
        return true;
    }
    if (compareDefaultCase(prefix.text, "def") == 0)
    {
        value = definitionValue(node, word.text);
        return true;
    }
    FViewNode* owner = node->getTemplate();
    auto* view = owner ? static_cast<FViewNode*>(findViewOf(owner, prefix.text)) : nullptr;
    // An unknown view, or a node without a template, counts as 0 and does not fail the expression.
    if (!view)
        return true;
    // A node that names itself is read with its present geometry, since evaluating it here would
    // start the same expression again. Another view must be evaluated before its geometry is read.
    if (view != node && !view->evaluateRect(depth + 1))
        return false;
    value = view->getGeometryValue(word.text);
    return true;
}

// Saturating after each step keeps the running value within 32 bits, so the next 64-bit step has
// room: the product of two 32-bit extremes is at most 2^62.
int64 combine(int64 value, char op, int64 term)
{
    switch (op)
    {
    case '-':
        return saturate32(value - term);
    case '*':
        return saturate32(value * term);
    case '/':
        return term == 0 ? value : saturate32(value / term);
    default:
        return saturate32(value + term);
    }
}

// One trimmed part [first, last) between commas.
bool evaluatePart(FViewNode* node, const char* first, const char* last, int32 depth, int32& result)
{
    // The loop below would take a leading minus for an operator with an empty term before it and
    // lose the sign. The part is therefore read as one integer here, and "-5" gives -5.
    if (first < last && *first == '-')
    {
        result = readInteger(first);
        return true;
    }
    int64 value = 0;
    // pending is the operator in front of the coming term; '+' lets the first term join the
    // initial 0. For "10+2*3" the value goes 10, 12, 36.
    char pending = '+';
    const char* at = first;
    while (at < last)
    {
        const char* end = at;
        while (end < last && !isOperator(*end))
            ++end;
        const char* termFirst = at;
        const char* termLast = end;
        trim(termFirst, termLast);
        // The first character of a run is the operator that counts. The '+' used at the end of the
        // part is only a filler, as no term follows it.
        const char ender = end < last ? *end : '+';
        // A run of operator characters is one cut.
        const char* next = end;
        while (next < last && isOperator(*next))
            ++next;
        at = next;
        // An empty term leaves pending as it was: in "4 + * 3" the blank between the signs is
        // skipped, '+' still applies and the result is 7.
        if (termFirst == termLast)
            continue;
        int64 termResult = 0;
        if (!termValue(node, termFirst, termLast, depth, termResult))
            return false;
        value = combine(value, pending, termResult);
        pending = ender;
    }
    result = saturate32(value);
    return true;
}

}  // namespace

RectResolveScope::RectResolveScope()
{
    ResolveIndexes& indexes = resolveIndexes();
    // Nested scopes share the mode and the indexes of the outermost one.
    if (indexes.depth++ == 0)
        indexes.caseSensitivity = FTypes::String::getCaseSensitivity();
}

RectResolveScope::~RectResolveScope()
{
    ResolveIndexes& indexes = resolveIndexes();
    // The indexes hold plain pointers into the tree, which may change once the last scope has
    // ended.
    if (--indexes.depth == 0)
        indexes.byTemplate.clear();
}

bool evalRectExpression(FViewNode* node, const char* text, FTypes::Rect& rect, int32 depth)
{
    if (!node || !text || !*text || depth > kMaxRectDepth)
        return false;
    // Parts left out stay 0, so "10,20" is an empty rect at that position. Text after a fourth
    // comma is not read.
    int32 values[4] = {0, 0, 0, 0};
    const char* start = text;
    for (int32 i = 0; i < 4; ++i)
    {
        const char* comma = std::strchr(start, ',');
        const char* first = start;
        const char* last = comma ? comma : start + std::strlen(start);
        trim(first, last);
        if (!evaluatePart(node, first, last, depth, values[i]))
            return false;
        if (!comma)
            break;
        start = comma + 1;
    }
    // Width and height become edges: "10,20,30,40" yields 10, 20, 40, 60. The assignment comes
    // after the loop, so a part that fails leaves rect untouched.
    rect = FTypes::Rect(values[0], values[1], saturate32(int64(values[0]) + values[2]),
                        saturate32(int64(values[1]) + values[3]));
    return true;
}
