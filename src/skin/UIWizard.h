#pragma once
#include <functional>
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"

class FControlNode;
class FTagNode;
class FFileSystem;
class FMessage;
class FNPath;
class FPath;
class IController;
class ISkinDependent;
class UIDescription;
class UResource;
class UView;

// The view-tree builder of the skin. The first wizard made becomes the
// global one (instance() makes it when there is none) and its destructor
// clears the global pointer when it is that one. getDescription answers the
// description of the loaded skin, making an empty one on first use. Main
// thread.
// TODO: skin loading adds parsing, templates and building views.
class UIWizard : public CmObject
{
    CM_CLASS(UIWizard, CmObject)

public:
    UIWizard();
    UIWizard(const UIWizard&) = delete;
    UIWizard& operator=(const UIWizard&) = delete;
    ~UIWizard() override;

    // The global wizard, made on first use.
    static UIWizard* instance();
    // The global wizard or null, without making one.
    static UIWizard* getGlobal();

    // Lent; the wizard holds the description's reference.
    UIDescription* getDescription();
    // Replaces the description; the wizard takes a reference of its own.
    // A new description reads its presets, runs its "onLoad" script and
    // loads the cursors of its scheme.
    void setDescription(UIDescription* description);

    // Parses a GUI description (skin XML text) and merges it into the
    // wizard's description (without one, it becomes the description and its
    // "onLoad" script runs); false, with the last error and its line, when
    // the text did not parse (then nothing of it is merged).
    bool parseDescription(const char* xmlText);
    // Like parseDescription, but adds the text only when it holds a
    // template, and answers its first template node (null otherwise).
    FTagNode* addTemplateText(const char* xmlText);
    // The root view built from the named template for the controller (added
    // to base when given), with the caller's reference; null when there is
    // no such template or it built nothing.
    // TODO: skin loading builds the views of the description's templates;
    // until skins carry templates, only templates registered in code build.
    UView* createTemplateView(const char* templateName, IController* controller, UView* base);

    // Builds the named template's views for the controller in a modal
    // dialog and runs it until it closes; true when the user confirmed it
    // (false too when the template builds nothing). The template element
    // gives the title (a non-null title wins), Cancel, help topic and size
    // limits; a standard button row comes unless the controller answers
    // the condition "hasOwnButtons".
    // TODO: skin loading takes the dialog's window style and shape from the
    // template element.
    bool runModalDialog(const char* templateName, IController* controller, uint32 style = 0,
                        const char* title = nullptr);

    // A template built in code: the builder makes the root view for the
    // controller and hands over its reference (or answers null). A second
    // registration of a name replaces the first; a null builder removes it.
    // TODO: skin loading takes templates from the description instead.
    using TemplateBuilder = std::function<UView*(IController* controller)>;
    static void registerTemplate(const char* templateName, TemplateBuilder builder);

    // Creators of the "control" elements by the name their "class"
    // attribute gives; a later registration of a name replaces the earlier.
    // createControl answers the created view with its reference, or null
    // when no creator has that name.
    // TODO: skin loading calls the creators for the description's "control"
    // elements.
    using ControlCreator = UView* (*)(FControlNode* node, IController* controller);
    static void registerControlClass(const char* className, ControlCreator create);
    static UView* createControl(const char* className, FControlNode* node, IController* controller);

    // Condition names that skin descriptions can test ("Language:Asia"),
    // each kept once.
    // TODO: skin loading tests these in the descriptions' conditional parts.
    void addCondition(const char* name);
    bool hasCondition(const char* name) const;
    // A condition of blank-separated words, strictly left to right: "NOT"
    // negates the next term, "AND" and "OR" join it to the result so far,
    // any other word is a term: true when the controller's checkCondition
    // holds it, when it is a condition name, or when it is "MAC" (the
    // platform word skins test). An empty text is false.
    // TODO: skin loading substitutes the loop variables in each term.
    bool evaluateCondition(const char* text, IController* controller) const;

    // ---- loading a skin ----
    // Opens a skin location: a folder (its "skin.xml"), an XML description
    // file (the file system is its folder) or a ".qxb" resource archive
    // (its "skin.xml"). Answers the file system (one reference for the
    // caller) and sets descriptionPath; null for anything else or a location
    // that does not open.
    static FFileSystem* openSkinLocation(FPath* path, FString& descriptionPath);
    // Loads the skin at path with its includes and makes it the wizard's
    // description; false, with getLastError and getErrorPosition telling
    // why, when it could not (the previous skin and its scheme stay).
    virtual bool loadSkin(FNPath* path);
    // One description file with its includes (nested at most two levels
    // below the main file), one reference for the caller; null on failure.
    // Every file a skin names stays inside fileSystem.
    UIDescription* loadDescriptionFile(FFileSystem* fileSystem, FPath* path, int32 depth);
    // A description stored as a resource: replaces the description, or with
    // merge adds to it; the parse result.
    bool loadResourceDescription(UResource& resource, bool merge);
    // The "skin.xml" of a resource archive stored as a resource; true when
    // it became the description.
    bool loadResourceArchive(UResource& resource);
    // Reads the description again from its file system and path; on success
    // the skin dependents hear of it. False when nothing could be reloaded.
    bool reloadDescription();
    // "ReloadDescription" reloads (answered 1 even when nothing reloaded);
    // other messages are not handled (0).
    int32 notify(FMessage* message) override;
    // A modal alert "Skin validation failed: " with the last error and its
    // position.
    void showLoadError();
    const char* getLastError() const { return lastError.text(); }
    // "Line %d" of the last load's error; empty when none.
    const char* getErrorPosition() const { return errorPosition.text(); }
    const char* getLastContext() const { return errorPosition.text(); }

    // ---- skin dependents ----
    // Calls skinChanged on every skin dependent, in registration order.
    void notifySkinDependents();
    // notifySkinDependents, then the wizard's own dependents hear change 1.
    void notifySkinListeners();
    // Tells every skin dependent to forget what it keeps of the skin.
    void resetSkinDependents();

    // The skin dependents' list. It belongs to the skin layer rather than to
    // one wizard, so that joining it makes no wizard that nobody releases.
    static void addSkinDependent(ISkinDependent* dependent);
    static void removeSkinDependent(ISkinDependent* dependent);
    // The dependent when it is listed, else null.
    static ISkinDependent* findSkinDependent(ISkinDependent* dependent);
    static int32 countSkinDependents();

protected:
    FString lastError;
    FString errorPosition;

private:
    // The description of a whole text (templates resolved, one reference),
    // or null with the error recorded.
    UIDescription* parseText(const char* xmlText);
    // Merges parsed into the description, or makes it the description.
    void addParsed(UIDescription* parsed);
    // On a failed load: the previous skin's scheme again.
    void restoreScheme();

    UIDescription* description = nullptr;
    std::vector<FString> conditions;
};
