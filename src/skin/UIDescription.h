#pragma once
#include <memory>
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/graphics/FTypesGeometry.h"
#include "io/FPath.h"

class FFileSystem;
class FInfoNode;
class FNPath;
class FSkinNode;
class FStream;
class FTagNode;
class FXmlWriter;
class IWindowShape;
class UBitmap;
class UBitmapCollection;
class UColor;
class UCustomViewLayouts;
class UCustomViewSettings;
class UCursor;
class UIScript;
class UProgressHook;
class UScheme;

// One parsed skin description: the tree under its root FSkinNode (owned),
// the file system its files are read from (a counted reference) and the
// path of the description file. Entries are found by name in their section
// (FTagNode::lookupChild, so by binary search while skinOptions keeps
// children sorted; "linear" lookups always scan). Lookups answer null or
// false and never report. Counted: merge takes over the reference it is
// given and releases it, so a description that someone else still holds
// lives on (with its sections emptied). Main thread.
class UIDescription : public CmObject
{
    CM_CLASS(UIDescription, CmObject)

public:
    UIDescription();
    // A deep copy: the copy's tree is made of new nodes holding what each
    // node writes as attributes (and its text), the same file system and
    // base path; the two never share a node.
    UIDescription(const UIDescription& other);
    UIDescription& operator=(const UIDescription&) = delete;
    ~UIDescription() override;

    FSkinNode* getRoot() const { return root; }
    // Takes a reference on fileSystem (may be null) and keeps path (null:
    // empty).
    void setFileSystem(FFileSystem* fileSystem, const FPath* path);
    FFileSystem* getFileSystem() const { return fileSystem; }
    const FPath& getBasePath() const { return basePath; }

    // ---- lookups ----
    // The templates entry when it is a template (kind 47).
    FTagNode* findTemplate(const char* name) const;
    // Colour entries of the scheme section (linear): the colour's palette
    // index and channels; false when absent.
    bool getColor(const char* name, UColor& color) const;
    // Sets the colour entry of that name, appending one when absent.
    void setColor(const char* name, const UColor& color);
    // The definitions entry's value (linear); false when absent.
    bool getDefinition(const char* name, int32& value) const;
    FInfoNode* findInfoNode(const char* name) const;
    // The header's info value of that name; false without header or entry.
    // TODO: the skin's bitmap resources answer a header bitmap's file name
    // when there is no info entry of the name.
    bool getInfo(const char* name, FString& text) const;
    // Sets the value of the header's info entry; true when it existed, else
    // the create flag (then a new entry is appended, making the header).
    bool setInfo(const char* name, const char* value, bool create = true);
    // The standard cursor of that name from UCursor's cache (which keeps
    // it); null for an unknown name.
    // TODO: the skin's cursor resources answer the resources' "cursor"
    // entry of that name first.
    UCursor* getCursor(const char* name) const;
    FTagNode* findBitmapNode(const char* name) const;
    FTagNode* findShapeNode(const char* name) const;
    FTagNode* findScriptNode(const char* name) const;
    // TODO: the scripting layer compiles the entry's text under
    // "<base name>@<script name>" and keeps the script; until then null.
    UIScript* getScript(const char* name) const;
    // Runs the "onLoad" script once; nothing without a script engine.
    void runOnLoad();

    // ---- document operations ----
    // Moves the children of other's header, templates (sorted when the
    // option says so), resources, scheme and definitions into this
    // description, empties those sections of other and releases the
    // reference the caller handed over. Null does nothing.
    void merge(UIDescription* other);
    // Resolves every template of the templates section.
    void resolveTemplates();
    // The files of the header's "include" entries whose condition is empty
    // or holds for the global wizard.
    int32 collectIncludes(std::vector<std::unique_ptr<FPath>>& list) const;
    // The files of every "translations" entry of the header.
    int32 collectTranslations(std::vector<std::unique_ptr<FPath>>& list) const;
    // Reads each translations file through the file system into the
    // translator. A file outside the description's file system (an absolute
    // path or one with a ".." part), an empty one or one larger than
    // kMaxTranslationFileSize is skipped. Answers how many were read.
    int32 loadTranslations();
    static constexpr int64 kMaxTranslationFileSize = 4 * 1024 * 1024;
    // Whether a file name of a skin stays inside the skin's file system.
    static bool isInsideSkin(const char* path);
    // The scheme section exists and has an entry.
    bool hasSchemeEntries() const;
    // Loads the scheme section into scheme (null: the default scheme).
    void applyScheme(UScheme* scheme);

    // ---- XML output ----
    // The whole tree as skin XML; false when a write failed.
    bool writeXml(FStream& stream, UProgressHook* progress = nullptr) const;
    // Replaces the file at path whole with writeXml's text; false, the old
    // file kept, when it could not be opened or written.
    bool saveXml(FNPath& path, UProgressHook* progress = nullptr) const;

    // ---- bitmap resources so far ----
    // Bitmap resource elements: a bitmap (often a film strip) and the part
    // of it the element names (null: the whole); a "reference" element is
    // given to views as a section of the bitmap, any other as a copy of the
    // part. The description takes a reference on source.
    // TODO: the skin's bitmap resources read the bitmap, collection and
    // shape elements of the tree into these.
    void addBitmap(const char* name, UBitmap* source, const FTypes::Rect* part, bool reference);
    // The element's bitmap, made on first use (load true); lent, null when
    // there is no such element or it cannot be made.
    UBitmap* getBitmap(const char* name, bool load = true);
    // A collection element: the bitmap elements it names, in order.
    void addCollection(const char* name, const std::vector<FString>& bitmapNames);
    // The collection, built on first use with one bitmap per named bitmap
    // element that exists; lent, null when absent.
    UBitmapCollection* getCollection(const char* name);
    // A shape resource's area: a bitmap element, its attach word (0x100
    // left, 0x200 top, 0x400 right, 0x800 bottom) and offset.
    struct ShapeArea
    {
        FString bitmap;
        int32 attach = 0;
        int32 offsetH = 0;
        int32 offsetV = 0;
    };
    void addShape(const char* name, const std::vector<ShapeArea>& areas);
    // The shape (a UComplexWindowShape), built on first use from the areas
    // whose bitmap exists and has a transparent colour; lent, null when
    // absent.
    IWindowShape* getShape(const char* name);

    // ---- custom settings so far ----
    // A "customsettings" element with its "customitem" and "customgroup"
    // children, as the texts of their attributes.
    // TODO: the skin's custom settings elements keep these attributes in
    // their nodes, and the lookups below read the resources section.
    struct CustomItemElement
    {
        FString name, title, style, condition, alternative, group, command, shortcut;
    };
    struct CustomGroupElement
    {
        FString name, parent, style, attach;
    };
    struct CustomSettingsElement
    {
        FString name, title, style, category;
        std::vector<CustomItemElement> items;
        std::vector<CustomGroupElement> groups;
    };
    // Appends an element; elements keep the order they were added in.
    void addCustomSettings(const CustomSettingsElement& element);
    // The first element of that name; null when none.
    const CustomSettingsElement* findCustomSettings(const char* name) const;
    // New settings (one reference for the caller) built from the element of
    // that name, extended settings for the style "extended", after their
    // registerCommands; null when there is no such element.
    UCustomViewSettings* getCustomSettings(const char* name) const;
    // New layouts (one reference for the caller) with one entry for each
    // element whose name begins with the given one; null when none does.
    UCustomViewLayouts* getCustomLayouts(const char* name) const;

    // Makes the description's resources ready after a load.
    // TODO: the skin's bitmap resources prepare their bitmaps and fonts here.
    void prepareResources() { ++preparedCount; }
    int32 countPrepared() const { return preparedCount; }

private:
    struct BitmapElement;
    struct CollectionElement;
    struct ShapeElement;
    BitmapElement* findBitmap(const char* name);
    // The section of that kind, or null; never makes one.
    FTagNode* findSection(int32 kind) const;
    // An entry of the section by the lookup rule (sorted or linear).
    FTagNode* lookupEntry(int32 sectionKind, const char* name, int32 kind) const;
    FTagNode* linearEntry(int32 sectionKind, const char* name, int32 kind) const;
    void copyResourcesFrom(const UIDescription& other);

    FSkinNode* root = nullptr;
    FFileSystem* fileSystem = nullptr;
    FPath basePath;
    std::vector<BitmapElement*> bitmaps;
    std::vector<CollectionElement*> collections;
    std::vector<ShapeElement*> shapes;
    int32 preparedCount = 0;
    std::vector<CustomSettingsElement> customSettings;
};

// Writes node and its subtree as skin XML: a comment node as a comment,
// every other node as its tag with the attributes it writes (titles and
// tips of views back in their source text under SkinOption kTranslate),
// its text and its children. False when a write failed.
bool writeNode(FXmlWriter& writer, const FTagNode& node);
