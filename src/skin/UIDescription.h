#pragma once
#include <memory>
#include <vector>

#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/graphics/FTypesGeometry.h"
#include "io/FPath.h"

class CmObject;
class FBitmapNode;
class FCursorNode;
class FCustomSettingsNode;
class FFileSystem;
class FInfoNode;
class FNPath;
class FSkinNode;
class FStream;
class FTagNode;
class FXmlWriter;
class IWindowShape;
class UAnimation;
class UBitmap;
class UBitmapCollection;
class UBitmapFont;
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
    // The header's info value of that name, else the file name of the
    // header's bitmap entry of that name; false without header or entry.
    bool getInfo(const char* name, FString& text) const;
    // Sets the value of the header's info entry; true when it existed, else
    // the create flag (then a new entry is appended, making the header).
    bool setInfo(const char* name, const char* value, bool create = true);
    // The resources' "cursor" entry of that name, loaded on first use; else
    // the standard cursor of that name from UCursor's cache (which keeps
    // it); null for an unknown name. Lent.
    UCursor* getCursor(const char* name) const;
    FTagNode* findBitmapNode(const char* name) const;
    FTagNode* findShapeNode(const char* name) const;
    FTagNode* findScriptNode(const char* name) const;
    // The script entry of that name, compiled on first use under
    // "<base name>@<script name>" and kept in its node; null without the
    // user interface's script context or when it does not compile.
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
    // Loads the scheme section into scheme (null: the default scheme), its
    // cursors first.
    void applyScheme(UScheme* scheme);

    // ---- XML output ----
    // The whole tree as skin XML; false when a write failed.
    bool writeXml(FStream& stream, UProgressHook* progress = nullptr) const;
    // Replaces the file at path whole with writeXml's text; false, the old
    // file kept, when it could not be opened or written.
    bool saveXml(FNPath& path, UProgressHook* progress = nullptr) const;

    // ---- resources: made from their entries on first use, kept by them ----
    // Files are read through the file system; a "path" outside it (absolute
    // or with a ".." part) names no file. Answers are lent (the entry keeps
    // one reference); null when the entry, its file or its source is
    // missing, and the next call tries again.
    //
    // The bitmap of the resources entry of that name (kind 8 and derived);
    // applyMask makes a section or derived bitmap apply its "mask".
    UBitmap* getBitmap(const char* name, bool applyMask = true);
    // By the entry's kind: film strip, dynamic bitmap, theme bitmap, section
    // or plain bitmap (which always applies its mask).
    UBitmap* makeResource(FBitmapNode* node, bool applyMask);
    // The entry's picture file as a UDIBitmap with the entry's alpha and,
    // when asked, its mask as transparent colour; kept by the entry. A file
    // that is no picture, or one beyond the readers' size caps, gives null.
    UBitmap* loadBitmapFile(FBitmapNode* node, bool applyMask);
    // The entry's cursor file as a cursor, kept by the entry; a file that
    // is no cursor gives null.
    UCursor* loadCursorFile(FCursorNode* node) const;
    // The first resources bitmap entry keeping exactly bitmap forgets it
    // without releasing it (the caller takes over that reference); false
    // when none does.
    bool releaseBitmap(UBitmap* bitmap);
    // A collection entry's bitmaps (its children of kind 8, in order); null
    // when none of them can be made.
    UBitmapCollection* getCollection(const char* name);
    // A shape entry's complex window shape: one area per "area" child whose
    // bitmap entry exists and has a mask; kept even when empty; null for a
    // shape without children.
    IWindowShape* getShape(const char* name);
    // A new animation (the caller owns it) of the animation entry of that
    // name over its film strip, the entry's "mode" in the low eight bits of
    // its flags; without entry or film strip the built-in animation of that
    // name over animated ("blend", "rotate"), or null.
    UAnimation* getAnimation(const char* name, CmObject* view, UBitmap* animated);
    // The bitmap font entry's font (linear search): its bitmap, characters,
    // columns and given width, the widths of "charwidth" and the fallback.
    UBitmapFont* getBitmapFont(const char* name);
    // The header's "Preview-Bitmap" entry's bitmap.
    UBitmap* getPreviewBitmap();
    // Reads the preset file of every "preset" entry ("<data>Preset"
    // documents) into the pool's list named by its "data", as a preset of
    // the entry's name, modifiable unless "temporary". A file may build
    // only the classes allowed in presets and, when the list holds presets,
    // only the class of its first one; one that does not read adds nothing.
    void loadPresets();
    // Loads the cursor of every "cursor" entry of the scheme section.
    void loadSchemeCursors();
    // Makes every bitmap, cursor, bitmap font and collection of the
    // resources, drops again the bitmaps whose "data" holds "temporary"
    // (what was made from them keeps its own reference), then makes the
    // preview bitmap. The application runs it after loading a skin.
    void preloadResources();
    int32 countPreloads() const { return preloadCount; }

    // ---- resources made in code (no file behind them) ----
    // A bitmap entry keeping source (a reference is taken; its transparent
    // colour becomes the entry's mask), or with part a section entry
    // keeping source's section (reference) or a copy of the part. Nothing
    // when an entry of the name exists.
    void addBitmap(const char* name, UBitmap* source, const FTypes::Rect* part, bool reference);
    // A collection entry whose bitmaps are those the named entries hold now.
    void addCollection(const char* name, const std::vector<FString>& bitmapNames);
    // A shape resource's area: a bitmap entry, its attach bits (0x100 left,
    // 0x200 top, 0x400 right, 0x800 bottom) and offset.
    struct ShapeArea
    {
        FString bitmap;
        int32 attach = 0;
        int32 offsetH = 0;
        int32 offsetV = 0;
    };
    // A shape entry of those areas.
    void addShape(const char* name, const std::vector<ShapeArea>& areas);
    // ---- custom settings ----
    // A "customsettings" element with its "customitem" and "customgroup"
    // children, as the texts of their attributes, for settings made in code.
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
    // Adds the element to the resources as the nodes a skin file would give.
    void addCustomSettings(const CustomSettingsElement& element);
    // The resources entry "customsettings" of that name (always a linear
    // search); null when none.
    FCustomSettingsNode* findCustomSettings(const char* name) const;
    // New settings (one reference for the caller) built from the element of
    // that name, extended settings for the style "extended", after their
    // registerCommands; null when there is no such element.
    UCustomViewSettings* getCustomSettings(const char* name) const;
    // New layouts (one reference for the caller) with one entry for each
    // element whose name begins with the given one; null when none does.
    UCustomViewLayouts* getCustomLayouts(const char* name) const;


    // ---- the compiled form of the description ----
    // Stores the header, resources (their bitmaps loaded first, so their
    // pixels go along), scheme and templates in the cache file of
    // sourcePath (getCompiledPath); scripts and definitions are not stored.
    // False when the file cannot be opened or a write fails (no partial
    // file is left then).
    bool writeCompiled(FNPath& sourcePath);
    // A new description (one reference for the caller) read from the cache
    // file of sourcePath, or null when there is none that can be used: a
    // missing source or cache, a cache older than the source or one of
    // its header's includes, another format version, language or source
    // file, or any damaged record. headerOnly reads the header section
    // alone. Reading a scheme section resets the default scheme and loads
    // the stored one into it.
    static UIDescription* readCompiled(FNPath& sourcePath, bool headerOnly);
    // "%08X_<file name>.compiled" in the folder "Compiled Skins" of the
    // settings folder (not made here); the number hashes the source's
    // directory text (compiledNameHash).
    static FNPath getCompiledPath(const FPath& sourcePath);
    // h = h * 4 + c + 5000 over the text's bytes, c taken as signed.
    static uint32 compiledNameHash(const char* text);
    // A bitmap's record: width, height, depth, data size, a compression
    // flag (uint8), then the pixel rows, compressed through the
    // compression stream when quality is above 0 and an engine takes it.
    // The data size is written once the bytes are out. False when a write
    // fails or the bitmap has no pixels.
    static bool writeBitmapPayload(FStream& stream, UBitmap& bitmap, float quality);
    // The bitmap of such a record (one reference for the caller), or null
    // for a record that is damaged or larger than the caps; the stream
    // stands after the record's data either way when its size could be read.
    static UBitmap* readBitmapPayload(FStream& stream);
    static constexpr int64 kMaxCompiledBitmapBytes = int64(256) << 20;
    // Channels as three uint16; a rectangle as four int32; a point as two.
    static bool writeColor(FStream& stream, const UColor& color);
    static bool readColor(FStream& stream, UColor& color);
    static bool writeRect(FStream& stream, const FTypes::Rect& rect);
    static bool readRect(FStream& stream, FTypes::Rect& rect);
    static bool writePoint(FStream& stream, const FTypes::Point& point);
    static bool readPoint(FStream& stream, FTypes::Point& point);
    // Makes the bitmap of every bitmap entry of the resources.
    void loadBitmaps();

private:
    // The derived bitmap of a film strip, dynamic or theme bitmap entry.
    UBitmap* makeDerived(FBitmapNode* node, bool applyMask);
    UBitmap* makeSection(FBitmapNode* node, bool applyMask);
    // A file of the entry that exists inside the file system.
    bool hasSkinFile(const char* path) const;
    FStream* openSkinFile(const char* path) const;
    // Appends an entry made in code to the resources.
    void addResource(FTagNode* node);
    // The section of that kind, or null; never makes one.
    FTagNode* findSection(int32 kind) const;
    // An entry of the section by the lookup rule (sorted or linear).
    FTagNode* lookupEntry(int32 sectionKind, const char* name, int32 kind) const;
    FTagNode* linearEntry(int32 sectionKind, const char* name, int32 kind) const;

    FSkinNode* root = nullptr;
    FFileSystem* fileSystem = nullptr;
    FPath basePath;
    int32 preloadCount = 0;
    // Entries that name other entries nest lookups; a cycle ends here.
    int32 resourceDepth = 0;
    static constexpr int32 kMaxResourceDepth = 16;
};

// Writes node and its subtree as skin XML: a comment node as a comment,
// every other node as its tag with the attributes it writes (titles and
// tips of views back in their source text under SkinOption kTranslate),
// its text and its children. False when a write failed.
bool writeNode(FXmlWriter& writer, const FTagNode& node);
