#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

class FPath;
class UBitmap;
class UIDescription;

// One skin the user can choose: the path of its skin file (an XML
// description or a resource archive) and what its header tells of it,
// "Skin-Name", "Author", "Contact", "Comment" and the "Preview-Bitmap".
// Two packs are equal when their paths are. A clone shares the path and the
// preview. Main thread.
class FSkinPack : public CmObject
{
    CM_REGISTERED_CLASS(FSkinPack, CmObject)

public:
    FSkinPack();
    // Keeps a clone of path.
    explicit FSkinPack(const FPath& path);
    FSkinPack(const FSkinPack& other);
    FSkinPack& operator=(const FSkinPack&) = delete;
    ~FSkinPack() override;

    bool isEqual(const CmObject* other) const override;

    // Lent; null for a pack made by name.
    FPath* getPath() const { return path; }
    const FString& getName() const { return name; }
    const FString& getAuthor() const { return author; }
    const FString& getContact() const { return contact; }
    const FString& getComment() const { return comment; }
    // Lent; null when the skin has none.
    UBitmap* getPreview() const { return preview; }

    // The header's texts and preview bitmap of the description.
    void readInfo(UIDescription& description);
    // The name, " - " and the name of the skin file.
    void getMenuText(FString& text) const;
    // Keeps a reference of bitmap (null: none).
    void setPreview(UBitmap* bitmap);

private:
    FPath* path = nullptr;
    FString name;
    FString author;
    FString contact;
    FString comment;
    UBitmap* preview = nullptr;
};
