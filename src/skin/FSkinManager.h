#pragma once
#include "containers/CmArray.h"
#include "core/CmObject.h"
#include "io/FNPath.h"

class FMessage;
class FSkinPack;
class UIDescription;
class UMenu;
class UStringListValue;

// The skins the user can choose from: skin packs found in the application
// bundle's "Skins" folder (or a "skins" folder above it, or the bundle's own
// "skin.qxb" / "skin.xml"), each validated against this application and
// read for its header's information. Offered as a string list and a menu;
// a menu choice posts "loadSkin" to the manager, which then has the
// application load that skin. The application asks it before it loads a
// skin (checkSkin, isKnownSkin) and tells it after (setCurrentSkin). One
// global manager, made by whoever offers skins (getInstance answers it, null
// while there is none); the application object deletes it at shut-down.
// Main thread, and the application's skin-loading thread while the main
// thread waits for it.
class FSkinManager : public CmObject
{
    CM_REGISTERED_CLASS(FSkinManager, CmObject)

public:
    FSkinManager();
    ~FSkinManager() override;
    FSkinManager(const FSkinManager&) = delete;
    FSkinManager& operator=(const FSkinManager&) = delete;

    static FSkinManager* getInstance();
    static void deleteInstance();

    // Lists the skins of the skins folder (see the class) and answers the
    // number of packs; a skin whose name without extension is preferredName
    // becomes the default skin path.
    int32 findSkins(const char* preferredName);
    // True when the skin is listed: known already, or valid and appended.
    bool addSkin(const FNPath& path);
    int32 countSkins() const { return packs.getCount(); }
    // Lent; null outside the list.
    FSkinPack* getSkin(int32 index) const;
    // The pack's path as a native path, null outside the list.
    FNPath* getSkinPath(int32 index) const;
    bool isKnownSkin(const FNPath& path) const;
    bool knowsSkin(const FNPath& path) const { return isKnownSkin(path); }
    // Whether the skin at path is valid for this application, without
    // listing it; with alerts a refusal is shown.
    virtual bool checkSkin(const FNPath& path, bool alerts);
    // Parses the pack's header and fills its information: valid when the
    // header's "Application" is absent or names this application.
    bool validateSkin(FSkinPack& pack, bool alerts);
    // The skin loaded last: listed when new, and current.
    void setCurrentSkin(const FNPath& path, UIDescription* description);
    void rememberSkin(const FNPath& path, UIDescription* description) { setCurrentSkin(path, description); }
    FSkinPack* getCurrentPack() const { return currentPack; }
    // The current pack's path, null when none.
    const FNPath* getCurrentSkin() const;
    FNPath& getDefaultSkinPath() { return skinPath; }
    void setDefaultSkinPath(const FNPath& path) { skinPath = path; }

    // A new list (one reference for the caller) of the packs' menu texts,
    // the current one selected.
    UStringListValue* createSkinList() const;
    // A new menu "Skins" (one reference for the caller; added to parent too
    // when given) whose entries choose the packs.
    UMenu* createSkinMenu(UMenu* parent);
    // A folder holding "skin.xml", an XML file or a resource archive.
    static bool isSkinCandidate(const FNPath& path);

    // "MenuSelect" with a pack's "Tag" posts "loadSkin" with its "path";
    // "loadSkin" has the application load the skin at "path".
    int32 notify(FMessage* message) override;

protected:
    // The application bundle's "Contents" folder.
    virtual FNPath getContentsFolder() const;

private:
    // The folder the skins are listed from, or false.
    bool findSkinsFolder(FNPath& folder) const;
    int32 indexOf(const FSkinPack& pack) const;

    CmArray packs;  // FSkinPack objects, owned
    FSkinPack* currentPack = nullptr;
    FNPath skinPath;
};
