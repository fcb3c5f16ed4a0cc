/*
 * Holds a skin as a tree of tag nodes under one root, whose sections carry the header, templates,
 * resources, scheme and definitions. Lookups go through findSection, which makes nothing, while
 * writers use the root's section getters, which supply a missing section. Templates and resources
 * are searched with lookupChild and filled in sorted order on a merge; the other sections are
 * searched linearly and appended to. Includes, translations and the scheme are gathered from the
 * same tree for loading, and writeXml turns the tree back into text through the recursive
 * writeNode.
 */
#include "skin/UIDescription.h"

#include <cstring>

#include "containers/CmArray.h"
#include "core/FString.h"
#include "frame/UTranslator.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UBitmapCollection.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "gui/bitmaps/UWindowShape.h"
#include "gui/dialogs/UProgressHook.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "io/FFileSystem.h"
#include "io/FNFileReplacement.h"
#include "io/FNPath.h"
#include "io/FStream.h"
#include "io/FXmlParser.h"
#include "io/FXmlWriter.h"
#include "skin/FBitmapNode.h"
#include "skin/FColorNode.h"
#include "skin/FCursorNode.h"
#include "skin/FCustomItemNode.h"
#include "skin/FDefinitionNode.h"
#include "skin/FDefinitionsNode.h"
#include "skin/FHeaderNode.h"
#include "skin/FIncludeNode.h"
#include "skin/FInfoNode.h"
#include "skin/FResourcesNode.h"
#include "skin/FSchemeNode.h"
#include "skin/FScriptNode.h"
#include "skin/FSkinNode.h"
#include "skin/FTagTable.h"
#include "skin/FTemplatesNode.h"
#include "skin/FTranslationsNode.h"
#include "skin/SkinAttributes.h"
#include "skin/UIWizard.h"

namespace {

// A new node of the same class holding what the original writes as
// attributes and its text, with copies of its children. Translation is off
// meanwhile: the texts are copied as they stand, not translated again.
FTagNode* copyTree(const FTagNode& node)
{
    // The copy is made by a round trip through the attribute texts, so it holds what
    // writeAttributes puts out and parseAttributes reads back. A node field that is missing from
    // either one is not carried over by this step.
    FTagNode* copy = node.clone();
    CmArray attributes;
    initAttributeList(attributes);
    node.writeAttributes(attributes);
    // The whole option word is saved and put back before the children are copied, so each level of
    // the recursion switches translation off for itself.
    const int32 savedOptions = skinOptions;
    skinOptions &= ~SkinOption::kTranslate;
    copy->parseAttributes(attributes);
    skinOptions = savedOptions;
    if (const char* text = node.getText())
        copy->setText(text);
    // Children are appended in their existing order, which keeps a sorted section sorted in the
    // copy.
    for (int32 i = 0; i < node.countChildren(); ++i)
        copy->appendChild(copyTree(*node.getChild(i)));
    return copy;
}

// Empties one section into another. takeChildren hands the nodes over, so they belong to the
// target afterwards and are not copied. The sorted flag has to fit the way the section is
// searched: true for the sections read through lookupEntry, false for those read through
// linearEntry.
void moveChildren(FTagNode& from, FTagNode& to, bool sorted)
{
    for (FTagNode* child : from.takeChildren())
    {
        if (sorted)
            to.addChild(child);
        else
            to.appendChild(child);
    }
}

}  // namespace

UIDescription::UIDescription() : root(new FSkinNode(this)) {}

// The copy gets a root bound to itself and its own nodes, while the file system is shared through
// a counted reference.
UIDescription::UIDescription(const UIDescription& other) : CmObject(other), root(new FSkinNode(this))
{
    for (int32 i = 0; i < other.root->countChildren(); ++i)
        root->appendChild(copyTree(*other.root->getChild(i)));
    setFileSystem(other.fileSystem, &other.basePath);
}

UIDescription::~UIDescription()
{
    delete root;
    if (fileSystem)
        fileSystem->release();
}

CmObject* UIDescription::clone() const
{
    return new UIDescription(*this);
}

void UIDescription::setFileSystem(FFileSystem* newFileSystem, const FPath* path)
{
    // The new file system gets its reference before the old one is released. If both are the same
    // object, the other order could destroy it in between.
    if (newFileSystem)
        newFileSystem->addRef();
    if (fileSystem)
        fileSystem->release();
    fileSystem = newFileSystem;
    // A null path resets the base path to an empty one instead of keeping the old one.
    basePath = path ? *path : FPath();
}

// ---- lookups ------------------------------------------------------------------

FTagNode* UIDescription::findSection(int32 kind) const
{
    return root->findSection(kind);
}

FTagNode* UIDescription::lookupEntry(int32 sectionKind, const char* name, int32 kind) const
{
    const FTagNode* section = findSection(sectionKind);
    return section ? section->lookupChild(name, kind) : nullptr;
}

FTagNode* UIDescription::linearEntry(int32 sectionKind, const char* name, int32 kind) const
{
    const FTagNode* section = findSection(sectionKind);
    return section ? section->findChild(name, kind, false) : nullptr;
}

FTagNode* UIDescription::findTemplate(const char* name) const
{
    // The lookup is not limited to one kind, so the tag is checked afterwards. A name whose entry
    // has another tag gives null, without a search for a second entry of that name.
    FTagNode* entry = lookupEntry(FTemplatesNode::kKind, name, 0);
    return entry && entry->getTagIndex() == FTagNode::kTemplate ? entry : nullptr;
}

bool UIDescription::getColor(const char* name, UColor& color) const
{
    // The target colour is written only when an entry is found, so a caller can fill in a default
    // beforehand.
    if (!name)
        return false;
    auto* entry = static_cast<FColorNode*>(linearEntry(FSchemeNode::kKind, name, FColorNode::kKind));
    if (!entry)
        return false;
    color = entry->getColor();
    return true;
}

void UIDescription::setColor(const char* name, const UColor& color)
{
    if (!name)
        return;
    auto* entry = static_cast<FColorNode*>(linearEntry(FSchemeNode::kKind, name, FColorNode::kKind));
    // A missing entry is added first and then coloured by the same line that recolours an existing
    // one. Setting a colour twice under one name therefore leaves one entry.
    if (!entry)
    {
        entry = new FColorNode(name);
        root->getScheme()->appendChild(entry);
    }
    entry->setColor(color);
}

bool UIDescription::getDefinition(const char* name, int32& value) const
{
    auto* entry = static_cast<FDefinitionNode*>(linearEntry(FDefinitionsNode::kKind, name, FDefinitionNode::kKind));
    if (!entry)
        return false;
    value = entry->getValue();
    return true;
}

FInfoNode* UIDescription::findInfoNode(const char* name) const
{
    return static_cast<FInfoNode*>(linearEntry(FHeaderNode::kKind, name, FInfoNode::kKind));
}

bool UIDescription::getInfo(const char* name, FString& text) const
{
    // An info entry wins over a bitmap entry of the same name; for a bitmap the text is its path.
    // The text stays as it was when neither exists.
    if (const FInfoNode* entry = findInfoNode(name))
    {
        text = entry->getValue();
        return true;
    }
    const auto* bitmap = static_cast<const FBitmapNode*>(linearEntry(FHeaderNode::kKind, name, FBitmapNode::kKind));
    if (!bitmap)
        return false;
    text = bitmap->getPath();
    return true;
}

bool UIDescription::setInfo(const char* name, const char* value, bool create)
{
    FHeaderNode* header = root->getHeader();
    // Only info entries are considered. If the name belongs to a bitmap entry, that entry stays,
    // and with create a new info entry is added that getInfo finds before the bitmap.
    if (auto* entry = static_cast<FInfoNode*>(header->findChild(name, FInfoNode::kKind, false)))
    {
        entry->setValue(value);
        return true;
    }
    if (!create)
        return false;
    header->appendChild(new FInfoNode(name, value));
    return true;
}

UCursor* UIDescription::getCursor(const char* name) const
{
    if (!name || !*name)
        return nullptr;
    // A skin entry hides a standard cursor of the same name. When its file gives no cursor, the
    // search goes on with the standard ones.
    if (auto* entry = static_cast<FCursorNode*>(lookupEntry(FResourcesNode::kKind, name, FCursorNode::kKind)))
        if (UCursor* cursor = loadCursorFile(entry))
            return cursor;
    // The cache keeps the standard cursors; the reference it counted for
    // this caller goes back at once, so the answer is lent like an entry's.
    UCursor* standard = UCursor::getCursorByName(name);
    if (standard)
        standard->release();
    return standard;
}

FTagNode* UIDescription::findBitmapNode(const char* name) const
{
    return lookupEntry(FResourcesNode::kKind, name, 8);
}

FTagNode* UIDescription::findShapeNode(const char* name) const
{
    return lookupEntry(FResourcesNode::kKind, name, 18);
}

FTagNode* UIDescription::findScriptNode(const char* name) const
{
    return linearEntry(27, name, FScriptNode::kKind);
}

UIScript* UIDescription::getScript(const char*) const
{
    return nullptr;
}

void UIDescription::runOnLoad()
{
    // TODO: the user-interface script context runs the skin's "onLoad"
    // script; until scripting exists there is no context and nothing runs.
}

// ---- document operations ----------------------------------------------------------

void UIDescription::merge(UIDescription* other)
{
    // Null and the description itself are turned away before any node moves, and in these cases no
    // reference is taken over. In all others the caller must not use other afterwards unless it
    // holds a further reference.
    if (!other || other == this)
        return;
    // Entries of the same name are not replaced: both stay. In the appended sections, the entries
    // already here keep their place ahead of the merged ones.
    FSkinNode& from = *other->root;
    // Only sections the other has are visited, so merging makes no empty
    // sections on either side.
    if (FTagNode* section = from.findSection(FHeaderNode::kKind))
        moveChildren(*section, *root->getHeader(), false);
    if (FTagNode* section = from.findSection(FTemplatesNode::kKind))
        moveChildren(*section, *root->getTemplates(), true);
    if (FTagNode* section = from.findSection(FResourcesNode::kKind))
        moveChildren(*section, *root->getResources(), true);
    if (FTagNode* section = from.findSection(FSchemeNode::kKind))
        moveChildren(*section, *root->getScheme(), false);
    if (FTagNode* section = from.findSection(FDefinitionsNode::kKind))
        moveChildren(*section, *root->getDefinitions(), false);
    // The caller handed over its reference; a description someone else
    // still holds lives on without the moved entries.
    other->release();
}

void UIDescription::resolveTemplates()
{
    FTagNode* templates = findSection(FTemplatesNode::kKind);
    if (!templates)
        return;
    // Only direct children with the template tag are resolved; other nodes in the section, such as
    // comments, are passed over.
    for (int32 i = 0; i < templates->countChildren(); ++i)
        if (templates->getChild(i)->getTagIndex() == FTagNode::kTemplate)
            templates->getChild(i)->resolve();
}

int32 UIDescription::collectIncludes(std::vector<std::unique_ptr<FPath>>& list) const
{
    const FTagNode* header = findSection(FHeaderNode::kKind);
    if (!header)
        return 0;
    // Conditions are put to the global builder, so the builder whose skin is being loaded has to
    // be the global one during this call. With no global builder the condition is not evaluated
    // and the include is taken.
    UIWizard* wizard = UIWizard::getGlobal();
    for (int32 i = 0; i < header->countChildren(); ++i)
    {
        const FTagNode* child = header->getChild(i);
        if (child->getTagIndex() != FIncludeNode::kKind || !*child->getName())
            continue;
        const char* condition = static_cast<const FIncludeNode*>(child)->getCondition();
        if (*condition && wizard && !wizard->evaluateCondition(condition, nullptr))
            continue;
        list.push_back(std::make_unique<FPath>(child->getName(), FPath::kFile));
    }
    // The answer is the length of the whole list, not the number added. A list that came with 2
    // paths and gained 1 gives 3, so start with an empty list to get a plain count.
    return int32(list.size());
}

int32 UIDescription::collectTranslations(std::vector<std::unique_ptr<FPath>>& list) const
{
    const FTagNode* header = findSection(FHeaderNode::kKind);
    if (!header)
        return 0;
    for (int32 i = 0; i < header->countChildren(); ++i)
    {
        const FTagNode* child = header->getChild(i);
        if (child->getTagIndex() == FTranslationsNode::kKind && *child->getName())
            list.push_back(std::make_unique<FPath>(child->getName(), FPath::kFile));
    }
    return int32(list.size());
}

// Looks at the text alone and does not touch the file system. An empty path and one that starts
// with a separator are refused, and both slashes separate parts on every platform.
bool UIDescription::isInsideSkin(const char* path)
{
    if (!path || !*path || *path == '/' || *path == '\\')
        return false;
    // No part of the path may climb out of the skin's folder.
    const char* part = path;
    while (true)
    {
        const char* end = part;
        while (*end && *end != '/' && *end != '\\')
            ++end;
        // Only a part of exactly two dots is refused. "lang/../a.xml" fails at its second part,
        // while "lang/a..b.xml" passes because the dots are inside a longer part.
        if (end - part == 2 && part[0] == '.' && part[1] == '.')
            return false;
        if (!*end)
            return true;
        part = end + 1;
    }
}

int32 UIDescription::loadTranslations()
{
    if (!fileSystem)
        return 0;
    std::vector<std::unique_ptr<FPath>> paths;
    collectTranslations(paths);
    int32 loaded = 0;
    // Each file stands alone: one that is refused, missing or unreadable is skipped and the rest
    // still load. The answer counts the files the translator accepted.
    for (const std::unique_ptr<FPath>& path : paths)
    {
        FString text;
        path->getFullPath(text);
        if (!isInsideSkin(text.text()))
            continue;
        // The size is checked before the file is opened, so the limit also bounds the buffer
        // allocated below. Zero and negative sizes are skipped as well.
        const int64 size = fileSystem->getFileSize(path.get());
        if (size <= 0 || size > kMaxTranslationFileSize)
            continue;
        FStream* stream = fileSystem->openForRead(path.get(), 0, nullptr);
        if (!stream)
            continue;
        // One byte more than the file is allocated and zeroed, so the text ends in a zero. The
        // size passed on leaves that byte out.
        std::vector<char> bytes(size_t(size) + 1, 0);
        const bool read = stream->readFully(bytes.data(), size) == size;
        // The stream is closed before the result is tested, so a short read does not leave it
        // open.
        fileSystem->closeStream(stream);
        if (!read)
            continue;
        if (UTranslator* translator = UTranslator::instance())
            if (translator->loadTranslationBuffer(bytes.data(), int32(size), false))
                ++loaded;
    }
    return loaded;
}

bool UIDescription::hasSchemeEntries() const
{
    // findSection is used here so that asking does not create an empty scheme section.
    const FTagNode* scheme = findSection(FSchemeNode::kKind);
    return scheme && scheme->countChildren() > 0;
}

void UIDescription::applyScheme(UScheme* scheme)
{
    if (!scheme)
        scheme = UScheme::getDefaultScheme();
    // The cursors are loaded even when there is neither a given nor a default scheme.
    loadSchemeCursors();
    if (scheme)
        scheme->loadFromSkin(*root->getScheme());
}

// ---- XML output -------------------------------------------------------------------

bool writeNode(FXmlWriter& writer, const FTagNode& node)
{
    // A comment node keeps its content in its name and has no attributes or children to write, so
    // it ends here.
    if (node.getTagIndex() == FTagNode::kComment)
        return writer.writeComment(node.getName());
    CmArray attributes;
    initAttributeList(attributes);
    node.writeAttributes(attributes);
    // Titles read translated go back in their source text.
    if ((skinOptions & SkinOption::kTranslate) &&
        (node.isKindOf(FTagNode::kView) || node.getTagIndex() == FCustomItemNode::kKind))
        if (UTranslator* translator = UTranslator::instance())
            for (const char* name : {"title", "tip"})
                if (const char* value = getAttributeValue(attributes, name); value && *value)
                    if (const char* original = translator->findOriginal(value))
                        setAttribute(attributes, name, original);
    const char* tag = getTagName(node.getTagIndex());
    const char* text = node.getText();
    // A text that is present but empty is not the same as none. A node without children and with a
    // null text gets a single closed tag, while one with "" gets a start and an end tag.
    const bool empty = node.countChildren() == 0 && !text;
    if (!writer.writeStartTag(tag, attributes, empty))
        return false;
    if (empty)
        return true;
    // The writer's calls report differently: writeText and endElement give 0 on success,
    // writeStartTag gives true. Keep the comparisons apart when changing this.
    if (text && *text && writer.writeText(text, 1) != 0)
        return false;
    for (int32 i = 0; i < node.countChildren(); ++i)
        if (!writeNode(writer, *node.getChild(i)))
            return false;
    return writer.endElement(tag) == 0;
}

// skinWriteLevel sets the frame. Level 0 writes the sections without a skin element and the
// templates without their section element, level 1 adds the skin element, and level 2 also writes
// the templates section as an element. The first failed write stops all further output, but
// progress still gets its end call.
bool UIDescription::writeXml(FStream& stream, UProgressHook* progress) const
{
    FXmlWriter writer(&stream, FXmlWriter::kEscapeValues | FXmlWriter::kSkipEmptyValues);
    if (progress)
        progress->begin();
    bool written = true;
    CmArray noAttributes;
    if (skinWriteLevel > 0)
        written = writer.writeStartTag("skin", noAttributes, false);
    for (int32 i = 0; written && i < root->countChildren(); ++i)
    {
        const FTagNode* child = root->getChild(i);
        if (child->getTagIndex() == FTemplatesNode::kKind && skinWriteLevel <= 1)
        {
            // Every template is followed by a "\r" and the section by one more, so two templates
            // give three.
            for (int32 t = 0; written && t < child->countChildren(); ++t)
                written = writeNode(writer, *child->getChild(t)) && stream.writeString("\r", false) == 1;
        }
        else
            written = writeNode(writer, *child);
        written = written && stream.writeString("\r", false) == 1;
    }
    if (written && skinWriteLevel > 0)
        written = writer.endElement("skin") == 0;
    if (progress)
        progress->end();
    return written;
}

bool UIDescription::saveXml(FNPath& path, UProgressHook* progress) const
{
    // The XML goes to the stream of the replacement, not straight to the path. The stream stays
    // with the replacement, so it is not closed here.
    FNFileReplacement replacement(path);
    FStream* stream = replacement.open();
    if (!stream)
        return false;
    // commit is called after a failed write too and receives false, so it learns the outcome
    // either way. Its answer, not that of writeXml, is what the caller gets.
    return replacement.commit(writeXml(*stream, progress));
}

