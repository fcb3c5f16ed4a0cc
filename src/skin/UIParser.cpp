/*
 * Builds a UIDescription from skin XML by recursion: startElement makes the node of an element,
 * place hangs it in the tree, and readContent calls parse again for the children before
 * startElement returns. The callbacks share section and currentNode, which say where the reading
 * stands; startElement sets them for the content and puts them back on its way out, so each
 * nesting level sees its own values. Errors end the reading and are kept in the base parser, where
 * takeDescription looks for them, so it belongs after parse.
 */
#include "skin/UIParser.h"

#include <cstring>

#include "containers/CmArray.h"
#include "gui/graphics/UScheme.h"
#include "io/FMemoryStream.h"
#include "skin/FCommentNode.h"
#include "skin/FCustomSettingsNode.h"
#include "skin/FDefinitionsNode.h"
#include "skin/FHeaderNode.h"
#include "skin/FResourcesNode.h"
#include "skin/FSchemeNode.h"
#include "skin/FScriptNode.h"
#include "skin/FScriptsNode.h"
#include "skin/FSkinNode.h"
#include "skin/FTagTable.h"
#include "skin/FTemplatesNode.h"
#include "skin/SkinAttributes.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

// Kinds of the element table the sections accept.
namespace Tag {
// These values are compared with getTagIndex, so they must agree with the element table. Their
// order matters too: place accepts template content by a greater-than test against kFrame.
enum : int32
{
    kSkin = 2,
    kHeader = 3,
    kInfo = 4,
    kInclude = 5,
    kResources = 6,
    kBitmap = 8,
    kFilmStrip = 9,
    kDynamicBitmap = 10,
    kThemeBitmap = 11,
    kCollection = 12,
    kSection = 13,
    kCursor = 14,
    kAnimation = 15,
    kBitmapFont = 17,
    kShape = 18,
    kArea = 19,
    kPreset = 20,
    kScheme = 21,
    kColor = 22,
    kSize = 23,
    kTranslations = 26,
    kScripts = 27,
    kScript = 28,
    kDefinitions = 29,
    kDefine = 30,
    kCustomSettings = 31,
    kCustomItem = 32,
    kCustomGroup = 33,
    kTemplates = 34,
    kFrame = 35,
    kFont = 38,
    kVariant = 39,
    kTemplate = 47
};
}  // namespace Tag

}  // namespace

UIParser::UIParser(const char* text, int32 length, const char* name)
    : FXmlParser(nullptr), decoder(FXmlTextDecoder::kDecodeEntities)
{
    // A null text or a length of zero or less becomes an empty stream. The local reference is
    // given up once the parser has the stream.
    auto* stream = new FMemoryStream(const_cast<char*>(text), text && length > 0 ? length : 0);
    setStream(stream);
    stream->release();
    init(name);
}

UIParser::UIParser(FStream* stream, FFileSystem* fileSystem, const char* name)
    : FXmlParser(stream), decoder(FXmlTextDecoder::kDecodeEntities)
{
    init(name);
    if (fileSystem)
        description->setFileSystem(fileSystem, nullptr);
}

void UIParser::init(const char* name)
{
    description = new UIDescription;
    fileName = name && *name ? name : "skin";
    // Without this option the parser is not asked for comments, so none become nodes of the tree.
    if (skinOptions & SkinOption::kReportComments)
        setFlags(getFlags() | kDeliverComments);
}

UIParser::~UIParser()
{
    if (description)
        description->release();
}

UIDescription* UIParser::takeDescription(bool resolveTemplates)
{
    // After an error the description stays with the parser, whose destructor releases it. On
    // success the member is cleared, which makes a second call answer null and keeps the
    // destructor from releasing what the caller now owns.
    if (!description || getError() != kNoError)
        return nullptr;
    UIDescription* taken = description;
    description = nullptr;
    if (resolveTemplates)
        taken->resolveTemplates();
    return taken;
}

FTagNode* UIParser::createNode(const char* tag, const CmArray& attributes)
{
    FTagNode* node = createTagNode(findTagKind(tag));
    // Validity is not checked here, unlike in startElement: the caller gets the node even if
    // isValid would answer false.
    if (node)
        node->parseAttributes(attributes);
    return node;
}

const char* UIParser::getErrorMessage() const
{
    // appendText stops the parse with the general kRefused code, so the flag is what tells an
    // overlong text apart.
    return textTooLong ? "Text too long!" : getErrorText();
}

void UIParser::getErrorReport(FString& text) const
{
    text = "";
    if (getError() == kNoError)
        return;
    FString line;
    getErrorLine(line);
    text.format("%s: %s: %s", fileName.text(), line.text(), getErrorMessage());
}

void UIParser::noteDropped(const char* what, const char* name)
{
    FString note;
    note.format("%s:%u: %s element \"%s\" dropped with its content", fileName.text(),
                static_cast<unsigned>(getLineCount() + 1), what, name ? name : "");
    dropped.push_back(note);
}

bool UIParser::readContent(void* userData, bool skip)
{
    const bool wasSkipping = skipping;
    // Skipping can be switched on for a subtree but not off inside it: a variant that holds within
    // dropped content is still skipped. The old value comes back afterwards, so the next sibling
    // is read normally.
    skipping = skipping || skip;
    const bool ok = parse(userData);
    skipping = wasSkipping;
    return ok;
}

bool UIParser::place(FTagNode* node, bool& unattached)
{
    // Until this answers true the node belongs to startElement, which deletes it and stops the
    // parse on false.
    FSkinNode& root = *description->getRoot();
    const int32 kind = node->getTagIndex();
    unattached = false;
    if (section == UIParser::kHeader)
    {
        if (kind == Tag::kInfo || kind == Tag::kInclude || kind == Tag::kBitmap || kind == Tag::kTranslations)
            return root.getHeader()->appendChild(node);
        return false;
    }
    if (section == UIParser::kResources)
    {
        switch (kind)
        {
        case Tag::kBitmap:
        case Tag::kFilmStrip:
        case Tag::kDynamicBitmap:
        case Tag::kThemeBitmap:
        case Tag::kSection:
            // These kinds may nest: inside another resource element they become its children,
            // otherwise they go directly under the resources.
            return currentNode ? currentNode->appendChild(node) : root.getResources()->addChild(node);
        case Tag::kCollection:
        case Tag::kCursor:
        case Tag::kAnimation:
        case Tag::kBitmapFont:
        case Tag::kShape:
        case Tag::kPreset:
        case Tag::kCustomSettings:
            // These go directly under the resources however deep they stand: a cursor inside a
            // section element does not become that section's child.
            return root.getResources()->addChild(node);
        case Tag::kArea:
            if (currentNode)
                return currentNode->appendChild(node);
            // An area without a parent is accepted so that reading goes on, but startElement keeps
            // it only while its content is read.
            unattached = true;
            return true;
        case Tag::kCustomItem:
        case Tag::kCustomGroup:
            if (currentNode && currentNode->getTagIndex() == Tag::kCustomSettings)
                return currentNode->appendChild(node);
            unattached = true;
            return true;
        default:
            return false;
        }
    }
    if (section == UIParser::kScheme)
    {
        if (kind == Tag::kCursor || kind == Tag::kColor || kind == Tag::kSize || kind == Tag::kFont)
            return root.getScheme()->appendChild(node);
        return false;
    }
    // A template needs an open parent node and a kind above 35: a font (38), a variant (39) or a
    // nested template (47) passes, a frame (35) stops the parse.
    if (section == UIParser::kTemplate)
        return kind > Tag::kFrame && currentNode && currentNode->appendChild(node);
    if (section == UIParser::kScripts)
        return kind == Tag::kScript && root.getScripts()->appendChild(node);
    if (section == UIParser::kDefinitions)
        return kind == Tag::kDefine && root.getDefinitions()->appendChild(node);
    return false;
}

bool UIParser::readVariant(const CmArray& attributes, bool isEmpty, void* userData)
{
    auto* wizard = static_cast<UIWizard*>(userData);
    // Without a wizard the condition is not evaluated and the content is read.
    const bool holds = !wizard || wizard->evaluateCondition(getAttributeText(attributes, "condition"), nullptr);
    if (isEmpty)
        return true;
    // A variant is transparent: its children belong to its parent.
    return readContent(userData, !holds);
}

bool UIParser::startElement(const char* name, CmArray& attributes, bool isEmpty, void* userData)
{
    // Skipped content is still parsed recursively to keep the nesting matched, but its elements
    // are neither looked up nor noted as dropped.
    if (skipping)
        return isEmpty || parse(userData);

    // The nodes read the attributes while they are made and keep nothing of
    // the list, so the parser's own list serves without a copy.
    const CmArray& copy = attributes;
    const uint32 savedSection = section;
    FTagNode* const savedNode = currentNode;
    // Puts section and currentNode back on every return below, errors included, so that the next
    // sibling is placed where this element was.
    struct Restore
    {
        UIParser& parser;
        uint32 section;
        FTagNode* node;
        ~Restore()
        {
            parser.section = section;
            parser.currentNode = node;
        }
    } restore{*this, savedSection, savedNode};

    // The unique_ptr deletes the node on each path that does not attach it.
    std::unique_ptr<FTagNode> node(createTagNode(findTagKind(name)));
    if (node)
        node->parseAttributes(copy);
    if (!node || !node->isValid())
    {
        noteDropped(node ? "invalid" : "unknown", name);
        return isEmpty || readContent(userData, true);
    }

    const int32 kind = node->getTagIndex();
    FTagNode* contentNode = nullptr;  // receives the content's elements
    std::unique_ptr<FTagNode> unattachedNode;
    FSkinNode& root = *description->getRoot();
    // Handled before section or currentNode change, so the children are placed as if the variant
    // were not there. In a template section the test fails and the variant becomes a node of its
    // own.
    if (kind == Tag::kVariant && (section == 0 || section == UIParser::kResources || section == UIParser::kDefinitions))
        return readVariant(copy, isEmpty, userData);
    if (section == 0)
    {
        switch (kind)
        {
        // These two are mere containers: section stays 0, so their children are judged by this
        // same switch, as a template inside templates must be.
        case Tag::kSkin:
        case Tag::kTemplates:
            break;
        case Tag::kHeader:
            root.getHeader();
            section = UIParser::kHeader;
            break;
        case Tag::kResources:
            root.getResources();
            section = UIParser::kResources;
            break;
        case Tag::kScheme:
            root.getScheme();
            section = UIParser::kScheme;
            break;
        case Tag::kScripts:
            root.getScripts();
            section = UIParser::kScripts;
            break;
        case Tag::kDefinitions:
            root.getDefinitions();
            section = UIParser::kDefinitions;
            break;
        // Custom settings standing outside the resources are stored there all the same, and obey
        // the resources bit of sectionMask. The raw pointer must be taken before release empties
        // the unique_ptr.
        case Tag::kCustomSettings:
            section = UIParser::kResources;
            if (sectionMask & UIParser::kResources)
            {
                contentNode = node.get();
                root.getResources()->addChild(node.release());
            }
            break;
        case Tag::kTemplate:
            section = UIParser::kTemplate;
            if (sectionMask & UIParser::kTemplate)
            {
                contentNode = node.get();
                root.getTemplates()->addChild(node.release());
            }
            break;
        default:
            // Known elements that have no place at the top level stop the parse, whereas unknown
            // ones are only dropped.
            setError(kUnexpectedTag);
            return false;
        }
        // The node of a section element served only for its kind and validity check. Custom
        // settings and templates attached above have already left the unique_ptr, so nothing
        // happens to them.
        node.reset();
    }
    else
    {
        bool unattached = false;
        FTagNode* made = node.get();
        if (!place(made, unattached))
        {
            setError(kUnexpectedTag);
            return false;
        }
        // A node placed in the tree is let go here, since the tree now owns it. An unattached one
        // is held by this frame until its content is read, because currentNode points to it
        // meanwhile.
        if (unattached)
            unattachedNode = std::move(node);
        else
            node.release();
        contentNode = made;
    }

    if (isEmpty)
        return true;
    // The section numbers are single bits, so this tests one section: with a mask of 3, header (1)
    // and resources (2) are read and a scheme (4) is skipped.
    if (section != 0 && !(section & sectionMask))
        return readContent(userData, true);
    // Null directly inside a section such as the header, which sends children to the section
    // itself and lets endElement recognise the section's own end.
    currentNode = contentNode;
    return readContent(userData, false);
}

bool UIParser::endElement(const char* name, void*)
{
    // Translations and scheme entries take effect once, when the section
    // element itself closes: not again at the end of every element inside
    // it, nor for an element of the same name inside skipped content.
    if (skipping || currentNode)
        return true;
    FSkinNode& root = *description->getRoot();
    if (section == UIParser::kHeader && (sectionMask & UIParser::kHeader) && FString(name).compare("header", 1) == 0)
        description->loadTranslations();
    if (section == UIParser::kScheme && (sectionMask & UIParser::kScheme) && FString(name).compare("scheme", 1) == 0 &&
        description->hasSchemeEntries())
        if (UScheme* scheme = UScheme::getDefaultScheme())
            scheme->loadFromSkin(*root.getScheme());
    return true;
}

bool UIParser::appendText(FString& text, const char* bytes, int32 length)
{
    // Widened to 64 bits so that the sum cannot overflow. With 1048570 bytes held, 6 more reach
    // the limit and are kept, while 7 stop the parse.
    if (int64(text.length()) + length > kMaxTextSize)
    {
        textTooLong = true;
        setError(kRefused);
        return false;
    }
    text.append(bytes, length);
    return true;
}

void UIParser::characterData(const char* text, int32 length, void*)
{
    // Text counts only inside a script element; elsewhere, such as the white space between tags,
    // it is ignored.
    if (length <= 0 || !currentNode || currentNode->getTagIndex() != Tag::kScript)
        return;
    const int32 decoded = decoder.decode(text, length);
    if (decoded <= 0)
        return;
    auto* script = static_cast<FScriptNode*>(currentNode);
    // Script text may come in several calls, so each decoded piece is added to what the node
    // already holds. If the limit is hit, the node keeps its earlier text.
    FString content(script->getText());
    if (appendText(content, decoder.getText(), decoded))
        script->setText(content.text());
}

void UIParser::comment(const char* text, void*, bool isFinal)
{
    if (!text)
        return;
    // A comment may arrive in pieces: the first makes the node, later ones extend its name, and
    // the final one closes it so that the next comment gets a new node.
    if (pendingComment)
    {
        FString content(pendingComment->getName());
        if (appendText(content, text, int32(std::strlen(text))))
            pendingComment->setName(content.text());
        if (isFinal)
            pendingComment = nullptr;
        return;
    }
    FSkinNode& root = *description->getRoot();
    // The innermost open node takes the comment; directly inside the resources or scheme the
    // section takes it, and anywhere else the root.
    FTagNode* owner = currentNode;
    if (!owner && section == UIParser::kResources)
        owner = root.getResources();
    else if (!owner && section == UIParser::kScheme)
        owner = root.getScheme();
    else if (!owner)
        owner = &root;
    auto* node = new FCommentNode(text);
    owner->appendChild(node);
    pendingComment = isFinal ? nullptr : node;
}
