#pragma once
#include "containers/CmArray.h"
#include "core/CmObject.h"
#include "io/FNPath.h"

class UIDescription;

// The skins the application knows: skin packs by the path of their skin
// file, the default skin's path, and the pack that is current. The
// application asks it before it loads a skin (checkSkin, knowsSkin) and
// tells it after (rememberSkin). One global manager, made by whoever
// offers skins (getInstance answers it, null while there is none); the
// application object deletes it at shut-down. Main thread, and the
// application's skin-loading thread while the main thread waits for it.
// TODO: skin loading adds the skin packs' own files (archives, resources),
// their checks and the "loadSkin" message of a skin chosen by the user.
class FSkinManager : public CmObject
{
    CM_CLASS(FSkinManager, CmObject)

public:
    FSkinManager();
    ~FSkinManager() override;
    FSkinManager(const FSkinManager&) = delete;
    FSkinManager& operator=(const FSkinManager&) = delete;

    static FSkinManager* getInstance();
    static void deleteInstance();

    // A pack for the skin file (kept unless an equal one is there).
    void addSkin(const FNPath& path);
    int32 countSkins() const { return skins.getCount(); }
    // The pack's path, null outside the list.
    FNPath* getSkin(int32 index) const;
    // The skin file is one of the list's packs.
    bool knowsSkin(const FNPath& path) const;
    // Whether the skin can be loaded: the file exists; with alerts a refusal
    // is shown.
    virtual bool checkSkin(const FNPath& path, bool alerts);
    // Adds the pack unless an equal one is there and makes it current.
    void rememberSkin(const FNPath& path, UIDescription* description);
    const FNPath* getCurrentSkin() const;
    FNPath& getDefaultSkinPath() { return defaultSkinPath; }
    void setDefaultSkinPath(const FNPath& path) { defaultSkinPath = path; }

private:
    CmArray skins;  // FNPath objects, owned
    int32 current = -1;
    FNPath defaultSkinPath;
};
