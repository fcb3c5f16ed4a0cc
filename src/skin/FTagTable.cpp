/*
 * Translates between element tags, kind numbers and node classes, all through one table indexed by
 * kind. To turn a tag into a node, findTagKind gives the row and createTagNode calls that row's
 * factory; getTagName goes the other way and supplies the tag when a node is written as text. A
 * row's position must equal the kind number that its class declares, or a node would be written
 * under another element's tag. Failures pass along the chain without a special case: an unfound
 * tag gives -1, for which createTagNode answers null and getTagName an empty string.
 */
#include "skin/FTagTable.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "skin/FAlignViewNode.h"
#include "skin/FAlternateViewNode.h"
#include "skin/FAnimationNode.h"
#include "skin/FAreaNode.h"
#include "skin/FBitmapDisplayNode.h"
#include "skin/FBitmapFontNode.h"
#include "skin/FBitmapNode.h"
#include "skin/FBitmapRadioButtonNode.h"
#include "skin/FBitmapScaleNode.h"
#include "skin/FBitmapTextDisplayNode.h"
#include "skin/FButtonNode.h"
#include "skin/FCheckBoxNode.h"
#include "skin/FCollectionNode.h"
#include "skin/FColorNode.h"
#include "skin/FColumnListNode.h"
#include "skin/FColumnNode.h"
#include "skin/FCommentNode.h"
#include "skin/FConditionNode.h"
#include "skin/FControlNode.h"
#include "skin/FControllerNode.h"
#include "skin/FCursorNode.h"
#include "skin/FCustomGroupNode.h"
#include "skin/FCustomItemNode.h"
#include "skin/FCustomSettingsNode.h"
#include "skin/FCustomViewNode.h"
#include "skin/FDefinitionNode.h"
#include "skin/FDefinitionsNode.h"
#include "skin/FDynamicBitmapNode.h"
#include "skin/FEditNode.h"
#include "skin/FExpandViewNode.h"
#include "skin/FExtensibleViewNode.h"
#include "skin/FFilmStripNode.h"
#include "skin/FFontNode.h"
#include "skin/FForLoopNode.h"
#include "skin/FFrameColNode.h"
#include "skin/FFrameDecorNode.h"
#include "skin/FFrameNode.h"
#include "skin/FFrameRowNode.h"
#include "skin/FGraphicsViewNode.h"
#include "skin/FHeaderNode.h"
#include "skin/FHelpButtonNode.h"
#include "skin/FHoverPadNode.h"
#include "skin/FImageNode.h"
#include "skin/FIncludeNode.h"
#include "skin/FInfoNode.h"
#include "skin/FKnobNode.h"
#include "skin/FLabelNode.h"
#include "skin/FLinkViewNode.h"
#include "skin/FListBoxNode.h"
#include "skin/FMatrixViewNode.h"
#include "skin/FMultiPaneNode.h"
#include "skin/FMutableNode.h"
#include "skin/FOptionMenuNode.h"
#include "skin/FOptionToggleNode.h"
#include "skin/FPathSelectorNode.h"
#include "skin/FPresetNode.h"
#include "skin/FProgressBarNode.h"
#include "skin/FPropertyNode.h"
#include "skin/FRackViewNode.h"
#include "skin/FRadioButtonNode.h"
#include "skin/FRadioGroupNode.h"
#include "skin/FRationalBoxNode.h"
#include "skin/FResNode.h"
#include "skin/FResourcesNode.h"
#include "skin/FRowColumnNode.h"
#include "skin/FSchemeNode.h"
#include "skin/FScriptNode.h"
#include "skin/FScriptsNode.h"
#include "skin/FScrollBarNode.h"
#include "skin/FScrollDisplayNode.h"
#include "skin/FSectionNode.h"
#include "skin/FSeparatorViewNode.h"
#include "skin/FShapeNode.h"
#include "skin/FSizeHandleNode.h"
#include "skin/FSizeNode.h"
#include "skin/FSkinNode.h"
#include "skin/FSliderNode.h"
#include "skin/FSwitchNode.h"
#include "skin/FTagNode.h"
#include "skin/FTemplateNode.h"
#include "skin/FTemplatesNode.h"
#include "skin/FTextDisplayNode.h"
#include "skin/FTextEditorNode.h"
#include "skin/FTextViewNode.h"
#include "skin/FThemeBitmapNode.h"
#include "skin/FTranslationsNode.h"
#include "skin/FUpDownBoxNode.h"
#include "skin/FValueBoxNode.h"
#include "skin/FVariantNode.h"
#include "skin/FViewNode.h"

namespace {

// Gives each node class a function of the same type, so that one table column can hold them all. A
// class used here needs a default constructor and must derive from FTagNode, to which the new
// pointer converts. The caller owns the node and may delete it through the base pointer, because
// that destructor is virtual.
template <typename Node>
FTagNode* make()
{
    return new Node;
}

}  // namespace

// Row k names and makes the nodes of kind k; the kinds are stored in
// compiled skins, so rows never move.
const FTagTableRow kTagTable[kTagTableSize] = {
    {"unknown", &make<FTagNode>},
    {"comment", &make<FCommentNode>},
    {"skin", &make<FSkinNode>},
    {"header", &make<FHeaderNode>},
    {"info", &make<FInfoNode>},
    {"include", &make<FIncludeNode>},
    {"resources", &make<FResourcesNode>},
    {"res", &make<FResNode>},
    {"bitmap", &make<FBitmapNode>},
    {"filmstrip", &make<FFilmStripNode>},
    {"dbitmap", &make<FDynamicBitmapNode>},
    {"themebitmap", &make<FThemeBitmapNode>},
    {"collection", &make<FCollectionNode>},
    {"section", &make<FSectionNode>},
    {"cursor", &make<FCursorNode>},
    {"animation", &make<FAnimationNode>},
    {"fontresource", nullptr},
    {"bitmapfont", &make<FBitmapFontNode>},
    {"shape", &make<FShapeNode>},
    {"area", &make<FAreaNode>},
    {"preset", &make<FPresetNode>},
    {"scheme", &make<FSchemeNode>},
    {"color", &make<FColorNode>},
    {"size", &make<FSizeNode>},
    {"brush", nullptr},
    {"pen", nullptr},
    {"translations", &make<FTranslationsNode>},
    {"scripts", &make<FScriptsNode>},
    {"script", &make<FScriptNode>},
    {"definitions", &make<FDefinitionsNode>},
    {"define", &make<FDefinitionNode>},
    {"customsettings", &make<FCustomSettingsNode>},
    {"customitem", &make<FCustomItemNode>},
    {"customgroup", &make<FCustomGroupNode>},
    {"templates", &make<FTemplatesNode>},
    {"frame", &make<FFrameNode>},
    {"row", &make<FFrameRowNode>},
    {"col", &make<FFrameColNode>},
    {"font", &make<FFontNode>},
    {"variant", &make<FVariantNode>},
    {"controller", &make<FControllerNode>},
    {"separated", &make<FSeparatorViewNode>},
    {"property", &make<FPropertyNode>},
    {"for", &make<FForLoopNode>},
    {"set", &make<FConditionNode>},
    {"mutable", &make<FMutableNode>},
    {"view", &make<FViewNode>},
    {"template", &make<FTemplateNode>},
    {"control", &make<FControlNode>},
    {"align", &make<FAlignViewNode>},
    {"alternative", &make<FAlternateViewNode>},
    {"button", &make<FButtonNode>},
    {"helpbutton", &make<FHelpButtonNode>},
    {"switch", &make<FSwitchNode>},
    {"checkbox", &make<FCheckBoxNode>},
    {"radiobutton", &make<FRadioButtonNode>},
    {"radiogroup", &make<FRadioGroupNode>},
    {"scrollbar", &make<FScrollBarNode>},
    {"slider", &make<FSliderNode>},
    {"knob", &make<FKnobNode>},
    {"text", &make<FTextDisplayNode>},
    {"edit", &make<FEditNode>},
    {"valuebox", &make<FValueBoxNode>},
    {"rationalbox", &make<FRationalBoxNode>},
    {"updownbox", &make<FUpDownBoxNode>},
    {"optmenu", &make<FOptionMenuNode>},
    {"opttoggle", &make<FOptionToggleNode>},
    {"bitmaptext", &make<FBitmapTextDisplayNode>},
    {"image", &make<FImageNode>},
    {"label", &make<FLabelNode>},
    {"textview", &make<FTextViewNode>},
    {"expandable", &make<FExpandViewNode>},
    {"rowcol", &make<FRowColumnNode>},
    {"rack", &make<FRackViewNode>},
    {"bitmapscale", &make<FBitmapScaleNode>},
    {"bitmapdisplay", &make<FBitmapDisplayNode>},
    {"decor", &make<FFrameDecorNode>},
    {"multipane", &make<FMultiPaneNode>},
    {"listbox", &make<FListBoxNode>},
    {"progressbar", &make<FProgressBarNode>},
    {"bitmapradiobutton", &make<FBitmapRadioButtonNode>},
    {"graphics", &make<FGraphicsViewNode>},
    {"a", &make<FLinkViewNode>},
    {"customview", &make<FCustomViewNode>},
    {"scrolldisplay", &make<FScrollDisplayNode>},
    {"texteditor", &make<FTextEditorNode>},
    {"pathselector", &make<FPathSelectorNode>},
    {"matrix", &make<FMatrixViewNode>},
    {"columns", &make<FColumnListNode>},
    {"column", &make<FColumnNode>},
    {"extensible", &make<FExtensibleViewNode>},
    {"sizehandle", &make<FSizeHandleNode>},
    {"hoverpad", &make<FHoverPadNode>},
};

FTagNode* createTagNode(int32 kind)
{
    // The range is tested before the table is read. Rows such as "brush" (24) and "pen" (25) have
    // a tag but no factory: findTagKind recognises them, yet no node can be made, so a caller must
    // expect null even for a kind that was found. Kind 0 is not a failure and makes a plain
    // FTagNode.
    if (kind < 0 || kind >= kTagTableSize || !kTagTable[kind].factory)
        return nullptr;
    return kTagTable[kind].factory();
}

int32 findTagKind(const char* tag)
{
    // -1 rather than 0 marks a failure, since 0 is the valid kind of the "unknown" row. The test
    // must come before the lookup, because a string_view cannot be built from a null pointer.
    if (!tag)
        return -1;
    // Every element of every skin is looked up here: an index of the table
    // by tag, the first row of a tag winning as a walk from the top would.
    static const std::unordered_map<std::string_view, int32> index = [] {
        // Built once, on the first call with a tag, and only read afterwards. The keys are views,
        // not copies; they stay valid because they point at the table's string literals, which
        // live as long as the program. A tag held in a temporary buffer could not be a key here.
        std::unordered_map<std::string_view, int32> made;
        // Going upward matters because emplace leaves an existing key alone, so of two rows with
        // the same tag the lower kind stays. A row without a tag is skipped and keeps its number.
        for (int32 kind = 0; kind < kTagTableSize; ++kind)
            if (kTagTable[kind].tag)
                made.emplace(kTagTable[kind].tag, kind);
        return made;
    }();
    // The match is exact, including case: "switch" gives 53, while "Switch" gives -1. The view
    // made from the argument serves this lookup only, so the caller's text need not outlive the
    // call.
    const auto found = index.find(std::string_view(tag));
    return found == index.end() ? -1 : found->second;
}

const char* getTagName(int32 kind)
{
    // Unlike createTagNode this needs no factory, so "pen" is answered for 25. The text belongs to
    // the table and must not be freed.
    return kind >= 0 && kind < kTagTableSize ? kTagTable[kind].tag : "";
}
