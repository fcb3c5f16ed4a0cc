#include "skin/RectExpression.h"

#include <cctype>
#include <cstring>
#include <string>

#include "gui/graphics/FTypesGeometry.h"
#include "gui/graphics/UScheme.h"
#include "skin/FDefinitionNode.h"
#include "skin/FViewNode.h"
#include "skin/SkinAttributes.h"

namespace {

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool isOperator(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/';
}

int32 readInteger(const std::string& text)
{
    int32 value = 0;
    readDecimal(text.c_str(), value);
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
        return 0;
    }
    return 0;
}

// One term's value; false when a referenced view cannot be evaluated.
bool termValue(FViewNode* node, const std::string& term, int32 depth, int64& value)
{
    value = 0;
    if (!std::isalpha(static_cast<unsigned char>(term[0])))
    {
        value = readInteger(term);
        return true;
    }
    const size_t dot = term.find('.');
    if (dot == std::string::npos)
    {
        value = node->getGeometryValue(term.c_str());
        return true;
    }
    const FString prefix(term.substr(0, dot).c_str());
    const std::string word = term.substr(dot + 1);
    if (prefix.compare("scheme", 0) == 0)
    {
        const int32 id = UScheme::getMetricId(word.c_str());
        if (UScheme* scheme = UScheme::getDefaultScheme(); scheme && id >= 0)
            value = scheme->getMetric(id);
        return true;
    }
    if (prefix.compare("def", 0) == 0)
    {
        value = definitionValue(node, word.c_str());
        return true;
    }
    FViewNode* owner = node->getTemplate();
    auto* view = owner ? static_cast<FViewNode*>(owner->findViewByName(prefix.text())) : nullptr;
    if (!view)
        return true;
    if (view != node && !view->evaluateRect(depth + 1))
        return false;
    value = view->getGeometryValue(word.c_str());
    return true;
}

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

bool evaluatePart(FViewNode* node, const std::string& part, int32 depth, int32& result)
{
    if (!part.empty() && part[0] == '-')
    {
        result = readInteger(part);
        return true;
    }
    int64 value = 0;
    char pending = '+';
    size_t at = 0;
    while (at < part.size())
    {
        size_t end = at;
        while (end < part.size() && !isOperator(part[end]))
            ++end;
        const std::string term = trimmed(part.substr(at, end - at));
        const char ender = end < part.size() ? part[end] : '+';
        // A run of operator characters is one cut.
        size_t next = end;
        while (next < part.size() && isOperator(part[next]))
            ++next;
        at = next;
        if (term.empty())
            continue;
        int64 termResult = 0;
        if (!termValue(node, term, depth, termResult))
            return false;
        value = combine(value, pending, termResult);
        pending = ender;
    }
    result = saturate32(value);
    return true;
}

}  // namespace

bool evalRectExpression(FViewNode* node, const char* text, FTypes::Rect& rect, int32 depth)
{
    if (!node || !text || !*text || depth > kMaxRectDepth)
        return false;
    int32 values[4] = {0, 0, 0, 0};
    const char* start = text;
    for (int32 i = 0; i < 4; ++i)
    {
        const char* comma = std::strchr(start, ',');
        const std::string part = trimmed(comma ? std::string(start, size_t(comma - start)) : std::string(start));
        if (!evaluatePart(node, part, depth, values[i]))
            return false;
        if (!comma)
            break;
        start = comma + 1;
    }
    rect = FTypes::Rect(values[0], values[1], saturate32(int64(values[0]) + values[2]),
                        saturate32(int64(values[1]) + values[3]));
    return true;
}
