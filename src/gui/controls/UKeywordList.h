#pragma once
#include "containers/CmHashTable.h"
#include "core/CmObject.h"
#include "gui/graphics/UColor.h"

// The words a text stream viewer draws in the keyword colour (named colour
// 18, pure blue): a hash table of 20 buckets owning one CmString per word,
// looked up by the CmString hash and equality without copying the word.
// Counted; main thread.
class UKeywordList : public CmObject
{
    CM_CLASS(UKeywordList, CmObject)

public:
    UKeywordList();
    // Adds each word of a list ended by a null pointer.
    explicit UKeywordList(const char** words);
    UKeywordList(const UKeywordList&) = delete;
    UKeywordList& operator=(const UKeywordList&) = delete;
    ~UKeywordList() override;

    void addKeyword(const char* word);
    // addKeyword for each word up to the null pointer; a null list or an
    // empty first entry adds nothing.
    void addKeywords(const char** words);
    bool contains(const char* word) const;
    const UColor& getColor() const { return color; }
    int32 countKeywords() const { return keywords.getCount(); }

private:
    static constexpr int32 kBuckets = 20;

    UColor color;
    CmHashTable keywords;
};
