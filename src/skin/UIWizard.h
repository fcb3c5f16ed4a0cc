#pragma once
#include <functional>
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/graphics/URect.h"
#include "skin/UIWizardVariable.h"
#include "skin/UViewClass.h"

class FControlNode;
class FForLoopNode;
class FFrameNode;
class FSeparatorViewNode;
class FRadioGroupNode;
class FSwitchNode;
class UValue;
class FTagNode;
class FTemplateNode;
class FViewNode;
class UBaseView;
class UScheme;
class UWindow;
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
    // Makes wizard (null: none) the global one and answers the one before,
    // for a scope that puts it back; the caller keeps both alive meanwhile.
    static UIWizard* exchangeGlobal(UIWizard* wizard);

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

    // ---- conditions, loop variables, class registries, building views ----
    // (UIWizardConditions.cpp, UIWizardClasses.cpp, UIWizardBuild.cpp,
    // UIWizardStructure.cpp, UIWizardTemplates.cpp)

    // The condition names that hold besides "MAC", each kept once (default
    // case mode); "MAC" itself is never listed. removeCondition takes out
    // the first equal entry.
    void addCondition(const char* name);
    void removeCondition(const char* name);
    void clearConditions();
    bool hasCondition(const char* name) const;
    // A condition of blank-separated words, strictly left to right: "NOT"
    // negates the next term, "AND" and "OR" join it to the result so far,
    // any other word is a term (loop variables substituted first): true
    // when the controller's checkCondition holds it, when it is a condition
    // name, or when it is exactly "MAC". An empty text is false.
    bool evaluateCondition(const char* text, IController* controller);
    // The text with every loop variable's name replaced by its value, the
    // innermost variable first; the text itself while no loop is being
    // built. The result lives until the next call.
    const char* replaceVariables(const char* text);
    // The loop variables of the elements being built; top = innermost.
    void pushVariable(const UIWizardVariable& variable);
    void popVariables(int32 count);
    int32 countVariables() const { return int32(variables.size()); }

    // The class registries: names that skins give to views, controls and
    // colour schemes. Registration appends (duplicates too); lookups take
    // the first entry of a name (default case mode). Entries stay to the end
    // of the program.
    static bool registerViewClass(const char* name, UViewCreateFunction create);
    static bool registerControlClass(const char* name, UControlCreateFunction create);
    static bool registerSchemeClass(const char* name, UScheme* scheme);
    static bool isViewClass(const char* name);
    static bool isControlClass(const char* name);
    static bool isSchemeClass(const char* name);
    static UScheme* findSchemeClass(const char* name);
    // The view of the first view or control class of that name for the
    // node (its caller's reference), null when there is no such class.
    static UView* createView(const char* className, FViewNode* node, IController* controller);
    static UView* createControl(const char* className, FControlNode* node, IController* controller);

    // Builds the view of one view element for the controller and adds it to
    // parent when one is given; the view (lent when added, else with the
    // caller's reference), null when the element builds nothing.
    UView* buildView(UView* parent, FViewNode* node, IController* controller);
    // Builds every child of node into parent: view elements with their own
    // children, and the structural elements ("variant", "set",
    // "controller", "for", "mutable", "separated", "row", "col", "frame").
    void buildChildren(UView* parent, FTagNode* node, IController* controller);
    void buildLoop(UView* parent, FForLoopNode* node, IController* controller);
    void buildSeparators(UView* parent, FSeparatorViewNode* node, IController* controller);
    void buildFrame(UView* parent, FFrameNode* node, IController* controller);

    // The root view built from the named template for the controller: a
    // template registered in code, else the description's. A UBaseView
    // given as base is filled from the description's template instead of a
    // new one (its sub-views replaced); another base gets the built view
    // added. The view has the caller's reference; null when there is no
    // such template.
    UView* createTemplateView(const char* templateName, IController* controller, UView* base);
    // Fills base (or a new UBaseView) from the template node: frame, style,
    // size limits, scheme, shape, background image and children. The view
    // with the caller's reference; null for a template that is being built
    // already (one that embeds itself).
    UBaseView* buildTemplateView(FTemplateNode* node, IController* controller, UBaseView* base);
    // Builds the template into a modal dialog of the style under the
    // dialog scheme and runs it; true when it ran. A null title takes the
    // built view's name; a negative margin the scheme's margin.
    bool runTemplateDialog(const char* templateName, IController* controller, uint32 style,
                           const char* title, int32 margin);
    // The standard dialog of the template (buttons, Cancel, help topic and
    // size limits from the template element) run modally; true when the
    // user confirmed it. Kept for its callers, who need the confirmation.
    bool runModalDialog(const char* templateName, IController* controller, uint32 style = 0,
                        const char* title = nullptr);
    // Builds the template into a new document window and shows it; the
    // application's default scheme is current afterwards. True when built.
    bool openTemplateWindow(const char* templateName, IController* controller, uint32 style, const char* title,
                            int32 margin);
    // Puts view into window, fits the window around it with the margin
    // (negative: the window scheme's margin metric) and makes that size
    // the window's minimum.
    static void fitViewIntoWindow(UView* view, UWindow* window, int32 margin);
    // True when node is a direct child of the description's templates.
    bool isTemplate(const FTagNode* node);
    // The window style of the loaded skin's template of that name (the
    // global wizard's description); false when it has none.
    static bool findTemplateStyle(const char* templateName, uint32& style);
    // Parses the description text and merges it into the description; its
    // first template node (lent), null when the text holds no template (then
    // nothing is added) or does not parse.
    FTemplateNode* addTemplateText(const char* xmlText);
    // The scheme of the window being built, else the default scheme.
    static UScheme* getCurrentScheme();

    // A template built in code: the builder makes the root view for the
    // controller and hands over its reference (or answers null). A second
    // registration of a name replaces the first; a null builder removes it.
    // It stands in for a description template of the same name.
    using TemplateBuilder = std::function<UView*(IController* controller)>;
    static void registerTemplate(const char* templateName, TemplateBuilder builder);

protected:
    FString lastError;
    FString errorPosition;

private:
    // The last steps of buildView for every view built; null when the
    // controller drops the view.
    UView* finishView(UView* parent, FViewNode* node, UView* view, IController* controller);
    // True when the node's view is sized to its content: its rectangle is
    // empty and it is no embedded template.
    static bool takesContentSize(FViewNode* node, UView* view);
    // Builds the node's children into view, fitting it to them when asked,
    // with its sub-views held in place meanwhile.
    void fillView(UView* view, FTagNode* node, IController* controller, bool fit);
    UBaseView* fillTemplateView(FTemplateNode* node, IController* controller, UBaseView* base);
    UView* buildSwitch(FSwitchNode* node, URect frame, UValue* value, const char* title, IController* controller);
    UView* buildRadioGroup(FRadioGroupNode* node, const URect& frame, UValue* value, const char* title,
                           IController* controller);

    // The description of a whole text (templates resolved, one reference),
    // or null with the error recorded.
    UIDescription* parseText(const char* xmlText);
    // Merges parsed into the description, or makes it the description.
    void addParsed(UIDescription* parsed);
    // On a failed load: the previous skin's scheme again.
    void restoreScheme();

    UIDescription* description = nullptr;
    std::vector<FString> conditions;
    std::vector<UIWizardVariable> variables;
    FString workText;
    // The templates being built, outermost first: a template that embeds
    // itself, directly or through others, builds nothing there.
    std::vector<const FTemplateNode*> templatesBuilding;
};
