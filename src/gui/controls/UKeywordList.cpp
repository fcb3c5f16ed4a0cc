/*
 * Fills and queries an owning hash table of CmString objects; a lookup builds a temporary key and
 * asks the table for an equal entry.
 */
#include "gui/controls/UKeywordList.h"

#include <memory>

#include "core/CmString.h"
#include "core/CmTmpString.h"

namespace {
constexpr int kKeywordColor = 18;  // pure blue among the named colours
}  // namespace

UKeywordList::UKeywordList() : color(kKeywordColor), keywords(kBuckets)
{
    keywords.setOwnership(CmContainer::kOwned);
}

UKeywordList::UKeywordList(const char** words) : UKeywordList()
{
    addKeywords(words);
}

UKeywordList::~UKeywordList() = default;

CmObject* UKeywordList::clone() const
{
    auto* copy = new UKeywordList;
    copy->color = color;
    std::unique_ptr<CmIterator> words(keywords.newIterator());
    // Each word is cloned because both tables own their entries; sharing the pointers would give
    // one string two owners.
    while (!words->isDone())
        if (CmObject* word = words->next())
            copy->keywords.add(word->clone());
    return copy;
}

void UKeywordList::addKeyword(const char* word)
{
    if (word)
        keywords.add(new CmString(word));
}

void UKeywordList::addKeywords(const char** words)
{
    // Only the first entry is tested for being empty. An empty word further on does not end the
    // list and is added like the others.
    if (!words || !words[0] || !*words[0])
        return;
    for (const char** word = words; *word; ++word)
        addKeyword(*word);
}

bool UKeywordList::contains(const char* word) const
{
    if (!word)
        return false;
    const CmTmpString key(word);
    return keywords.findEqual(&key) != nullptr;
}
