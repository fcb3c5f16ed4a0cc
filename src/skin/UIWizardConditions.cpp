// The skin conditions and the loop variables of the view builder.
#include <cctype>
#include <cstring>

#include "gui/values/IController.h"
#include "skin/UIWizard.h"

namespace {

// The one platform word that always holds; compared exactly.
constexpr const char* kPlatformWord = "MAC";

bool isPlatformWord(const char* text)
{
    return std::strcmp(text, kPlatformWord) == 0;
}

// A value text that holds its variable's name would grow the text for ever
// if each replacement were searched again; past this length the rest of the
// occurrences stay as they are.
constexpr int32 kMaxSubstitutedLength = 65536;

}  // namespace

// Keeps the names unique, so that one removeCondition call is enough to drop a name. The platform
// word is not stored because hasCondition answers it without the list.
void UIWizard::addCondition(const char* name)
{
    if (!name || !*name || isPlatformWord(name))
        return;
    for (const FString& condition : conditions)
        if (condition.compare(name) == 0)
            return;
    conditions.emplace_back(name);
}

void UIWizard::removeCondition(const char* name)
{
    if (!name)
        return;
    for (auto it = conditions.begin(); it != conditions.end(); ++it)
        if (it->compare(name) == 0)
        {
            conditions.erase(it);
            return;
        }
}

void UIWizard::clearConditions()
{
    conditions.clear();
}

bool UIWizard::hasCondition(const char* name) const
{
    if (!name)
        return false;
    if (isPlatformWord(name))
        return true;
    for (const FString& condition : conditions)
        if (condition.compare(name) == 0)
            return true;
    return false;
}

// Works strictly from left to right, with no precedence and no brackets. With A and B true and C
// false, "A OR B AND C" first gives true for A OR B and then false for AND C. A null text or one
// without terms gives false.
bool UIWizard::evaluateCondition(const char* text, IController* controller)
{
    if (!text)
        return false;
    enum class Join
    {
        None,
        And,
        Or
    };
    bool result = false;
    bool negate = false;
    Join join = Join::None;
    const char* p = text;
    while (*p)
    {
        while (*p && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        const char* start = p;
        while (*p && !std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (p == start)
            continue;
        const FString word(start, int32(p - start));
        // The three operators are matched in exact upper case and only set state for the next
        // term. NOT flips the flag, so "NOT NOT A" equals A.
        if (word.compare("NOT") == 0)
            negate = !negate;
        else if (word.compare("AND") == 0)
            join = Join::And;
        else if (word.compare("OR") == 0)
            join = Join::Or;
        else
        {
            // Variables are replaced after the text is split, so a value with spaces stays one
            // term and a value such as "AND" is not taken as an operator. The copy keeps the term
            // apart from workText, which a later replacement overwrites.
            const FString term(replaceVariables(word.text()));
            bool value = (controller && controller->checkCondition(term.text())) || hasCondition(term.text());
            if (negate)
                value = !value;
            // A term with no operator before it replaces the result so far: "A B" gives the value
            // of B.
            if (join == Join::And)
                result = result && value;
            else if (join == Join::Or)
                result = result || value;
            else
                result = value;
            negate = false;
            join = Join::None;
        }
    }
    return result;
}

// Returns the caller's own pointer when there are no variables, otherwise the text of workText,
// which holds only until the next call that replaces something. Callers that keep the result must
// copy it.
const char* UIWizard::replaceVariables(const char* text)
{
    if (!text)
        return "";
    if (variables.empty())
        return text;
    workText = text;
    FString value;
    // The newest variable goes first, so an inner loop's value may name an outer variable: with i
    // = "3" pushed before n = "i", the text "n" becomes "i" and then "3".
    for (auto it = variables.rbegin(); it != variables.rend(); ++it)
    {
        const char* name = it->getName();
        const int32 nameLength = int32(std::strlen(name));
        // An empty name would be found without using up any text, so the loop below would not
        // advance.
        if (nameLength == 0)
            continue;
        it->getText(value);
        // The search goes on after each inserted value, so a value that
        // holds the name is not replaced again.
        FString done;
        FString rest(workText);
        int32 found = rest.findText(name);
        // With the name "x" and the value "xx", "x-x" gives done "xx" and rest "-x", then done
        // "xx-xx" and an empty rest.
        while (found >= 0 && done.length() + rest.length() < kMaxSubstitutedLength)
        {
            done.appendString(rest.subString(0, found));
            done.appendString(value);
            rest = rest.subString(found + nameLength);
            found = rest.findText(name);
        }
        done.appendString(rest);
        workText = done;
    }
    return workText.text();
}

void UIWizard::pushVariable(const UIWizardVariable& variable)
{
    variables.push_back(variable);
}

// Drops the newest variables first, so a loop must pop as many as it pushed. A count that is too
// large just empties the list, and zero or less does nothing.
void UIWizard::popVariables(int32 count)
{
    while (count-- > 0 && !variables.empty())
        variables.pop_back();
}
