#pragma once
#include <memory>
#include <vector>

#include "core/FString.h"
#include "io/FXmlEntities.h"
#include "io/FXmlParser.h"

class FCommentNode;
class FFileSystem;
class FTagNode;
class UIDescription;

// Reads the text of a skin description into a new UIDescription: each
// element is looked up in the element table, made through its factory, given
// its attributes and attached where its section says (header, resources,
// scheme, templates, scripts, definitions). An unknown element, one without
// a factory or one its node finds invalid is dropped with all its content,
// noted in getDroppedElements ("file:line: ..."), and reading goes on. A
// misplaced element stops the reading with "Unexpected Tag!" at its line;
// malformed XML, nesting deeper than FXmlParser::kMaxDepth and a text longer
// than kMaxTextSize stop it too. A parse that stopped hands on no
// description: takeDescription answers null, so nothing half-read is merged
// or shown. A "variant" outside templates is decided while reading by the
// wizard given as user data (none: every variant is read). Main thread.
class UIParser : public FXmlParser
{
public:
    // Section flags: the section being read, and the sections sectionMask
    // lets into the description.
    static constexpr uint32 kHeader = 1;
    static constexpr uint32 kResources = 2;
    static constexpr uint32 kScheme = 4;
    static constexpr uint32 kTemplate = 8;
    static constexpr uint32 kScripts = 16;
    static constexpr uint32 kDefinitions = 32;
    // Longest script text or comment kept; a longer one stops the reading.
    static constexpr int32 kMaxTextSize = 1024 * 1024;

    // Over a caller-owned text that must stay alive while parsing.
    UIParser(const char* text, int32 length, const char* fileName = nullptr);
    // Over an open stream; the description gets fileSystem (may be null)
    // with an empty base path.
    UIParser(FStream* stream, FFileSystem* fileSystem, const char* fileName = nullptr);
    ~UIParser() override;

    // The description, handed to the caller with its reference (templates
    // resolved first when asked); null when already taken or when the
    // parse stopped on an error.
    UIDescription* takeDescription(bool resolveTemplates);
    // The node of a tag with its attributes read, not attached; null for an
    // unknown tag or one without a factory. The caller owns it.
    static FTagNode* createNode(const char* tag, const CmArray& attributes);

    // The error of a stopped parse with file and line ("skin.xml: Line 3:
    // Unexpected Tag!"); empty when none.
    void getErrorReport(FString& text) const;
    const char* getErrorMessage() const;
    const std::vector<FString>& getDroppedElements() const { return dropped; }

    uint32 sectionMask = 255;

    bool startElement(const char* name, CmArray& attributes, bool isEmpty, void* userData) override;
    bool endElement(const char* name, void* userData) override;
    void characterData(const char* text, int32 length, void* userData) override;
    void comment(const char* text, void* userData, bool isFinal) override;

private:
    void init(const char* fileName);
    // Reads an element's content, or skips it while skipping.
    bool readContent(void* userData, bool skip);
    bool readVariant(const CmArray& attributes, bool isEmpty, void* userData);
    void noteDropped(const char* what, const char* name);
    // Attaches node where the section wants it; false when it does not
    // belong there. unattached: the node is read but kept by no one.
    bool place(FTagNode* node, bool& unattached);
    bool appendText(FString& text, const char* bytes, int32 length);

    UIDescription* description = nullptr;
    uint32 section = 0;
    FTagNode* currentNode = nullptr;
    bool skipping = false;
    FCommentNode* pendingComment = nullptr;
    bool textTooLong = false;
    FXmlTextDecoder decoder;
    FString fileName;
    std::vector<FString> dropped;
};
