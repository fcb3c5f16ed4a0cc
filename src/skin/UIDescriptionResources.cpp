// The resources of a skin description: bitmaps, film strips, sections,
// cursors, collections, shapes, animations and bitmap fonts made from their
// entries on first use and kept by them.
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/FAttributes.h"
#include "archive/FPresetList.h"
#include "archive/FPresetPool.h"
#include "archive/FXmlArchive.h"
#include "gui/bitmaps/UAnimation.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UBitmapCollection.h"
#include "gui/bitmaps/UBitmapFont.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "gui/bitmaps/UDynamicBitmap.h"
#include "gui/bitmaps/UFilmStrip.h"
#include "gui/bitmaps/UWindowShape.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"
#include "io/FFileSystem.h"
#include "io/FPath.h"
#include "io/FStream.h"
#include "skin/FAnimationNode.h"
#include "skin/FAreaNode.h"
#include "skin/FBitmapFontNode.h"
#include "skin/FBitmapNode.h"
#include "skin/FCollectionNode.h"
#include "skin/FCursorNode.h"
#include "skin/FDynamicBitmapNode.h"
#include "skin/FFilmStripNode.h"
#include "skin/FHeaderNode.h"
#include "skin/FPresetNode.h"
#include "skin/FResourcesNode.h"
#include "skin/FSchemeNode.h"
#include "skin/FSectionNode.h"
#include "skin/FShapeNode.h"
#include "skin/FSkinNode.h"
#include "skin/FThemeBitmapNode.h"
#include "skin/theme/UColorThemeBitmap.h"
#include "skin/UIDescription.h"

namespace {

// Counts the nesting of lookups that name other entries.
class DepthScope
{
public:
    // The parameter hides the member of the same name. Both refer to the caller's counter, so the
    // increment reaches it either way.
    explicit DepthScope(int32& depth) : depth(depth) { ++depth; }
    // Runs on every way out of the scope, which keeps the counter right across early returns.
    ~DepthScope() { --depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int32& depth;
};

// "charwidth": entries of a character, any text up to '=', then a number
// of the digits and '.' that follow (other characters skipped), each
// applied only when ',' or ';' ends it. A number with '.' of at most 1 is
// a fraction of the cell, any other a width in pixels (truncated).
void applyCharacterWidths(UBitmapFont& font, const char* text)
{
    // For "A=0.5,B=12;" this sets A to half the cell and B to 12 pixels. In "A=0.5,B=12" only A is
    // set, because nothing ends the second entry. A null text sets nothing.
    const char* p = text;
    while (p && *p)
    {
        // The first byte of an entry is taken as it comes, even if it is a blank, a separator or
        // '='. In "A=5; B=6;" the second entry therefore starts with the blank, and the 6 goes to
        // the blank and not to B. The cast keeps codes above 127 from turning negative.
        const auto character = uint8(*p++);
        while (*p && *p != '=')
            ++p;
        if (!*p)
            return;
        ++p;
        std::string number;
        while (*p && *p != ',' && *p != ';')
        {
            // A sign or a blank is dropped and does not end the number: "-5" reads as 5 and "1 2"
            // as 12.
            if ((*p >= '0' && *p <= '9') || *p == '.')
                number += *p;
            ++p;
        }
        if (!*p)
            return;
        ++p;
        // The point decides the meaning: "1.0" is the whole cell, "1" is one pixel, and "1.5" is
        // cut to one pixel. An entry without digits, such as "A=;", gives a width of 0.
        const double value = std::strtod(number.c_str(), nullptr);
        if (number.find('.') != std::string::npos && value <= 1.0)
            font.setCharWidthFactor(character, float(value));
        else
            font.setCharWidth(character, int32(value));
    }
}

}  // namespace

// ---- files --------------------------------------------------------------------

bool UIDescription::hasSkinFile(const char* path) const
{
    // makeDerived and makeSection use this answer to tell whether a node's path is a file of the
    // skin or the name of another entry.
    if (!fileSystem || !isInsideSkin(path))
        return false;
    FPath file(path, FPath::kFile);
    return fileSystem->fileExists(&file);
}

// The caller closes the stream through fileSystem. A stream that is not null also proves that
// fileSystem is set, so callers use it without a test of their own.
FStream* UIDescription::openSkinFile(const char* path) const
{
    if (!fileSystem || !isInsideSkin(path))
        return nullptr;
    FPath file(path, FPath::kFile);
    return fileSystem->openForRead(&file, 0, nullptr);
}

// Loads the picture once and leaves it in the node. The pointer returned is the node's and is not
// counted for the caller.
UBitmap* UIDescription::loadBitmapFile(FBitmapNode* node, bool applyMask)
{
    if (!node)
        return nullptr;
    // A bitmap already held is returned as it is; applyMask no longer changes it.
    if (node->getBitmap())
        return node->getBitmap();
    FStream* stream = openSkinFile(node->getPath());
    if (!stream)
        return nullptr;
    auto* bitmap = new UDIBitmap(stream, 32);
    // The pixels were read in the constructor, so the stream can go before they are checked.
    fileSystem->closeStream(stream);
    // A file that is no picture, or too large a one, leaves no pixels.
    if (!static_cast<const UDIBitmap*>(bitmap)->getBits())
    {
        // Drops the only reference. The node stays empty, and a later call tries the file again.
        bitmap->release();
        return nullptr;
    }
    bitmap->setDrawAlpha(node->getAlpha());
    if (applyMask && node->getMask())
        bitmap->setTransparentColor(*node->getMask());
    // The node takes its own reference, and the release below gives up the one from new, which
    // leaves the node as the owner.
    node->setBitmap(bitmap);
    bitmap->release();
    return node->getBitmap();
}

UCursor* UIDescription::loadCursorFile(FCursorNode* node) const
{
    if (!node)
        return nullptr;
    if (node->getCursor())
        return node->getCursor();
    FStream* stream = openSkinFile(node->getPath());
    if (!stream)
        return nullptr;
    auto* cursor = new UCursor(stream);
    fileSystem->closeStream(stream);
    // Only a cursor with a resource is stored. Any other goes away with the release below, and the
    // node then answers null.
    if (cursor->getResource())
        node->setCursor(cursor);
    cursor->release();
    return node->getCursor();
}

// ---- bitmaps ------------------------------------------------------------------

UBitmap* UIDescription::getBitmap(const char* name, bool applyMask)
{
    if (!name || !*name)
        return nullptr;
    // A name without an entry comes through the cast as null, which makeResource answers with
    // null.
    return makeResource(static_cast<FBitmapNode*>(findBitmapNode(name)), applyMask);
}

// Every kind of bitmap entry is made here. makeDerived and makeSection may come back through
// getBitmap when their path names another entry, so this function can be active several times at
// once.
UBitmap* UIDescription::makeResource(FBitmapNode* node, bool applyMask)
{
    if (!node)
        return nullptr;
    // Comes before the depth test, so a bitmap already made is found at any depth.
    if (node->getBitmap())
        return node->getBitmap();
    // Entries that name one another would otherwise never end.
    if (resourceDepth >= kMaxResourceDepth)
        return nullptr;
    // Take a film strip A whose path names B, while B's path names A. Neither holds a bitmap until
    // its source is made, so the calls alternate until the limit is reached. The null from there
    // passes back through all of them, and both entries stay empty.
    DepthScope scope(resourceDepth);
    switch (node->getTagIndex())
    {
    case FFilmStripNode::kKind:
    case FDynamicBitmapNode::kKind:
    case FThemeBitmapNode::kKind:
        return makeDerived(node, applyMask);
    case FSectionNode::kKind:
        return makeSection(node, applyMask);
    default:
        return loadBitmapFile(node, true);
    }
}

// Wraps a plain bitmap in a film strip, a dynamic bitmap or a theme bitmap. The path is tried as a
// file first, so a file wins over an entry of the same name.
UBitmap* UIDescription::makeDerived(FBitmapNode* node, bool applyMask)
{
    UBitmap* source = nullptr;
    const bool fromFile = hasSkinFile(node->getPath());
    // This puts the plain picture into the node for the time being; setBitmap below replaces it
    // with the derived one. A source found by name stays with its own entry and can be shared by
    // several derived bitmaps.
    if (fromFile)
        source = loadBitmapFile(node, true);
    else
        source = getBitmap(node->getPath(), applyMask);
    if (!source)
        return nullptr;
    // While the node holds the plain bitmap, the derived one takes its own
    // reference before the node lets the plain one go.
    source->addRef();
    UBitmap* derived = nullptr;
    switch (node->getTagIndex())
    {
    case FFilmStripNode::kKind: {
        const auto* strip = static_cast<const FFilmStripNode*>(node);
        derived = new UFilmStrip(source, strip->getFrameCount(), strip->getFrameAlignment(), strip->getInterval(),
                                 strip->getDefaultFrame());
        break;
    }
    case FDynamicBitmapNode::kKind: {
        const auto* dynamic = static_cast<const FDynamicBitmapNode*>(node);
        derived = new UDynamicBitmap(source, dynamic->getStyle(), URect(dynamic->getCenter()));
        break;
    }
    default:
        // The cast below needs a UDIBitmap. loadBitmapFile makes just that class, while a source
        // found by name can be of another and has to be asked. If it is another, derived stays
        // null and so does the node's bitmap.
        if (fromFile || source->isA("UDIBitmap"))
            derived = new UColorThemeBitmap(static_cast<UDIBitmap*>(source),
                                            static_cast<const FThemeBitmapNode*>(node)->getGroup());
        break;
    }
    // Gives back the reference taken above; from here the derived bitmap has to hold the source by
    // itself.
    source->release();
    node->setBitmap(derived);
    if (derived)
        derived->release();
    return node->getBitmap();
}

// Cuts a part out of a file or of another entry's bitmap. With "reference" in the node's data, a
// part of another entry stays tied to its source through UBitmapSection; otherwise it is a copy.
UBitmap* UIDescription::makeSection(FBitmapNode* node, bool applyMask)
{
    const URect part(static_cast<const FSectionNode*>(node)->getSection());
    const bool reference = node->dataContains("reference");
    UBitmap* made = nullptr;
    if (hasSkinFile(node->getPath()))
    {
        UBitmap* loaded = loadBitmapFile(node, applyMask);
        if (!loaded)
            return nullptr;
        // The node holds the whole picture only until setBitmap below, so a part of a file is a
        // copy even when the data says "reference".
        made = loaded->copyPart(part);
    }
    else
    {
        UBitmap* source = getBitmap(node->getPath(), applyMask);
        if (!source)
            return nullptr;
        made = reference ? new UBitmapSection(source, part) : source->copyPart(part);
    }
    if (made && !reference)
    {
        if (node->getMask())
            made->setTransparentColor(*node->getMask());
        // An alpha of -1 counts as not given and leaves the copy's own alpha alone.
        if (node->getAlpha() != -1 && made->isA("UDIBitmap"))
            static_cast<UDIBitmap*>(made)->setDrawAlpha(node->getAlpha());
    }
    // Also lets go of the whole picture if it was loaded into this node. If no part could be made
    // the node ends up empty, and the next call tries again.
    node->setBitmap(made);
    if (made)
        made->release();
    return node->getBitmap();
}

// Looks only at direct children of the resources, so a bitmap held by an entry inside a collection
// is not found. The search makes no bitmaps and stops at the first entry that holds this one.
bool UIDescription::releaseBitmap(UBitmap* bitmap)
{
    FTagNode* resources = findSection(FResourcesNode::kKind);
    if (!bitmap || !resources)
        return false;
    for (int32 i = 0; i < resources->countChildren(); ++i)
    {
        FTagNode* child = resources->getChild(i);
        if (child->isKindOf(FBitmapNode::kKind) && static_cast<FBitmapNode*>(child)->getBitmap() == bitmap)
        {
            static_cast<FBitmapNode*>(child)->takeBitmap();
            return true;
        }
    }
    return false;
}

UBitmap* UIDescription::getPreviewBitmap()
{
    // The preview entry sits in the header and not among the resources, hence the lookup by
    // section.
    return makeResource(static_cast<FBitmapNode*>(linearEntry(FHeaderNode::kKind, "Preview-Bitmap", FBitmapNode::kKind)),
                        true);
}

// ---- collections, shapes, animations, bitmap fonts --------------------------------

UBitmapCollection* UIDescription::getCollection(const char* name)
{
    auto* entry = static_cast<FCollectionNode*>(lookupEntry(FResourcesNode::kKind, name, FCollectionNode::kKind));
    if (!entry)
        return nullptr;
    if (entry->getCollection())
        return entry->getCollection();
    UBitmapCollection* collection = nullptr;
    for (int32 i = 0; i < entry->countChildren(); ++i)
    {
        FTagNode* child = entry->getChild(i);
        if (!child->isKindOf(FBitmapNode::kKind))
            continue;
        // Each child is made and kept like an entry of its own. One that fails is left out, and
        // the bitmaps after it close the gap.
        UBitmap* bitmap = makeResource(static_cast<FBitmapNode*>(child), true);
        if (!bitmap)
            continue;
        // This reference is for the collection, which takes it over in its constructor or in add;
        // the child node keeps its own.
        bitmap->addRef();
        if (collection)
            collection->add(bitmap);
        else
            collection = new UBitmapCollection(bitmap);
    }
    // Nothing is stored in this case, so a later call goes through the children again.
    if (!collection)
        return nullptr;
    entry->setCollection(collection);
    collection->release();
    return entry->getCollection();
}

// Puts the window shape together from the entry's areas and keeps it in the entry. An area counts
// only if its bitmap entry has a mask, because the mask colour is what UWindowShape is given to
// find the outline.
IWindowShape* UIDescription::getShape(const char* name)
{
    auto* entry = static_cast<FShapeNode*>(findShapeNode(name));
    if (!entry)
        return nullptr;
    if (entry->getShape() || entry->countChildren() == 0)
        return entry->getShape();
    auto* shape = new UComplexWindowShape;
    for (int32 i = 0; i < entry->countChildren(); ++i)
    {
        const FTagNode* child = entry->getChild(i);
        if (child->getTagIndex() != FAreaNode::kKind)
            continue;
        const auto* area = static_cast<const FAreaNode*>(child);
        auto* bitmapNode = static_cast<FBitmapNode*>(findBitmapNode(area->getBitmap()));
        if (!bitmapNode || !bitmapNode->getMask())
            continue;
        UBitmap* bitmap = makeResource(bitmapNode, false);
        if (!bitmap)
            continue;
        const UPoint offset(area->getOffset().h, area->getOffset().v);
        shape->addArea(new UWindowShape(bitmap, *bitmapNode->getMask()), area->getAttach(), &offset);
    }
    // Stored even if every area was passed over. Unlike a collection, such a shape is not tried
    // again on the next call.
    entry->setShape(shape);
    shape->release();
    return entry->getShape();
}

// Makes a new animation on each call; only the film strip behind it is kept by its entry. The
// skin's own entries come first. A name without an entry, or whose bitmap is missing or no film
// strip, goes on to UAnimation::create.
UAnimation* UIDescription::getAnimation(const char* name, CmObject* view, UBitmap* animated)
{
    const auto* entry = static_cast<const FAnimationNode*>(lookupEntry(FResourcesNode::kKind, name, FAnimationNode::kKind));
    if (entry)
    {
        UBitmap* bitmap = getBitmap(entry->getBitmapName(), true);
        if (bitmap && bitmap->isA("UFilmStrip"))
        {
            auto* animation = new UFilmStripAnimation(view, static_cast<UFilmStrip*>(bitmap));
            // The mode replaces the low byte and the high byte is kept: flags 0x0103 with mode
            // 0x0002 become 0x0102.
            animation->setFlags(uint16((animation->getFlags() & 0xFF00) | (uint16(entry->getMode()) & 0x00FF)));
            return animation;
        }
    }
    return UAnimation::create(name, view, animated);
}

UBitmapFont* UIDescription::getBitmapFont(const char* name)
{
    auto* entry = static_cast<FBitmapFontNode*>(linearEntry(FResourcesNode::kKind, name, FBitmapFontNode::kKind));
    if (!entry)
        return nullptr;
    if (entry->getBitmapFont())
        return entry->getBitmapFont();
    UBitmap* source = getBitmap(entry->getBitmap(), true);
    if (!source)
        return nullptr;
    auto* font = new UBitmapFont(source, entry->getCharacters(), entry->getColumns(), entry->getGivenWidth());
    // Follows the constructor, so that widths of single characters are applied on top of the width
    // given for the whole font.
    applyCharacterWidths(*font, entry->getCharacterWidths());
    // The entry has to make its fallback font before it can be asked for it; a font without one is
    // left as it is.
    entry->makeFallbackFont();
    if (entry->getFallbackFont())
        font->setFallbackFont(entry->getFallbackFont());
    entry->setBitmapFont(font);
    font->release();
    return entry->getBitmapFont();
}

// ---- cursors and preload ----------------------------------------------------------

void UIDescription::loadSchemeCursors()
{
    FTagNode* scheme = findSection(FSchemeNode::kKind);
    if (!scheme || !fileSystem)
        return;
    // The cursors stay in their nodes. One that fails to load does not stop the others.
    for (int32 i = 0; i < scheme->countChildren(); ++i)
        if (scheme->getChild(i)->getTagIndex() == FCursorNode::kKind)
            loadCursorFile(static_cast<FCursorNode*>(scheme->getChild(i)));
}

void UIDescription::preloadResources()
{
    ++preloadCount;
    // Entries marked "temporary" whose bitmaps are dropped again at the end.
    std::vector<FBitmapNode*> temporary;
    if (FTagNode* resources = findSection(FResourcesNode::kKind))
    {
        for (int32 i = 0; i < resources->countChildren(); ++i)
        {
            FTagNode* child = resources->getChild(i);
            if (child->isKindOf(FBitmapNode::kKind))
            {
                auto* bitmap = static_cast<FBitmapNode*>(child);
                makeResource(bitmap, true);
                if (bitmap->dataContains("temporary"))
                    temporary.push_back(bitmap);
            }
            else if (child->getTagIndex() == FCursorNode::kKind)
                loadCursorFile(static_cast<FCursorNode*>(child));
            else if (child->getTagIndex() == FBitmapFontNode::kKind)
                getBitmapFont(child->getName());
            else if (child->getTagIndex() == FCollectionNode::kKind)
                getCollection(child->getName());
        }
    }
    // Waits until the loop is done, since later entries may be made from a temporary one and would
    // have to load it again. Only the node's reference goes: a bitmap made by reference keeps its
    // source, and asking for the temporary entry again makes it anew.
    for (FBitmapNode* bitmap : temporary)
        bitmap->setBitmap(nullptr);
    // The loop above covers the resources only, and the preview is in the header.
    getPreviewBitmap();
}

// ---- presets ---------------------------------------------------------------------

void UIDescription::loadPresets()
{
    FTagNode* resources = findSection(FResourcesNode::kKind);
    FPresetPool* pool = FPresetPool::instance();
    if (!resources || !pool)
        return;
    for (int32 i = 0; i < resources->countChildren(); ++i)
    {
        if (resources->getChild(i)->getTagIndex() != FPresetNode::kKind)
            continue;
        const auto* entry = static_cast<const FPresetNode*>(resources->getChild(i));
        FPresetList* list = pool->getList(entry->getData(), FPresetList::kInPoolFile);
        // The file is opened only when its list exists, so the one test below covers both and
        // leaves no stream open.
        FStream* stream = list ? openSkinFile(entry->getPath()) : nullptr;
        if (!stream)
            continue;
        // A skin is a download: its file may build only the classes allowed
        // in presets and, once the list holds presets, only theirs.
        FString expected;
        // The class of the first preset stands for the whole list. With an empty list expected
        // stays empty, and the filter asks only whether the class is allowed in presets.
        if (list->countPresets() > 0)
            if (CmObject* first = list->getPresetObject(0))
                expected = first->getClassName();
        // The root element is named after the list: data "Color" looks for "ColorPreset".
        FString rootName(entry->getData());
        rootName.append("Preset");
        CmObject* object = nullptr;
        auto* document = new FAttributes;
        {
            // The inner block ends the archive before its stream is closed below, while the
            // document outlives it to hand out the object.
            FXmlArchive archive(stream, false);
            archive.setClassFilter([&expected](const char* className) {
                return FPresetPool::isObjectClassAllowed(className) &&
                       (expected.isEmpty() || expected.compare(className, 0) == 0);
            });
            if (archive.read(rootName.text(), *document))
                object = document->getObject("Preset", "CmObject");
        }
        // The filter judges the class names met while reading; this looks at the class of the
        // object that came out.
        if (object && !expected.isEmpty() && expected.compare(object->getClassName(), 0) != 0)
        {
            object->release();
            object = nullptr;
        }
        // The list adopts the reference getObject counted for us.
        if (object)
            list->addPreset(object, entry->getName(), (entry->getFlags() & FPresetNode::kTemporary) == 0, -1);
        document->release();
        fileSystem->closeStream(stream);
    }
}

// ---- resources made in code -------------------------------------------------------

void UIDescription::addResource(FTagNode* node)
{
    root->getResources()->addChild(node);
}

// A name already in use is left alone, so the first bitmap added under it stays.
void UIDescription::addBitmap(const char* name, UBitmap* source, const FTypes::Rect* part, bool reference)
{
    if (!name || !*name || !source || findBitmapNode(name))
        return;
    if (!part)
    {
        auto* node = new FBitmapNode(name, "");
        // The mask is taken over from the source because getShape passes over bitmap entries
        // without one.
        node->setMask(source->getTransparentColor());
        // The node takes a reference of its own; the caller keeps the one it has. With the bitmap
        // in place, makeResource never turns to the empty path.
        node->setBitmap(source);
        addResource(node);
        return;
    }
    auto* node = new FSectionNode;
    node->setName(name);
    node->setSection(*part);
    if (reference)
        node->setData("reference");
    // The same choice as in makeSection, with the source given directly instead of looked up by a
    // path.
    UBitmap* made = reference ? new UBitmapSection(source, URect(*part)) : source->copyPart(URect(*part));
    node->setBitmap(made);
    if (made)
        made->release();
    addResource(node);
}

void UIDescription::addCollection(const char* name, const std::vector<FString>& bitmapNames)
{
    if (!name || !*name || lookupEntry(FResourcesNode::kKind, name, FCollectionNode::kKind))
        return;
    auto* node = new FCollectionNode;
    node->setName(name);
    for (const FString& bitmapName : bitmapNames)
    {
        auto* child = new FBitmapNode(bitmapName.text(), "");
        // Names are resolved right away, so the bitmaps have to be added before the collection.
        child->setBitmap(getBitmap(bitmapName.text(), true));
        node->appendChild(child);
    }
    addResource(node);
}

// Only the bitmap names are recorded here. They are looked up at the first getShape, so the
// bitmaps may be added after the shape but have to be there by then.
void UIDescription::addShape(const char* name, const std::vector<ShapeArea>& areas)
{
    if (!name || !*name || findShapeNode(name))
        return;
    auto* node = new FShapeNode;
    node->setName(name);
    for (const ShapeArea& area : areas)
        node->appendChild(new FAreaNode(area.bitmap.text(), FTypes::Point(area.offsetH, area.offsetV), area.attach));
    addResource(node);
}
