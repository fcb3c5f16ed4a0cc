/*
 * Pins the element table that links tag names, kind numbers and node classes. A hand-written list
 * of expected rows is compared with what the lookup functions, the factory, isKindOf and clone
 * report for each kind. The list is kept apart from the real table on purpose of comparison: a
 * renumbered tag or a changed base class fails until the row here is changed too. Two more tests
 * cover numbers outside the table and tags that match only in part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <vector>

#include "skin/FTagTable.h"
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

// One expected element. The class is held as a pointer because a type_info object cannot be
// copied; what typeid refers to lives until the program ends, so the pointer stays valid.
struct Row
{
    // Each lookup in the test goes by this number, not by the row's position in the list.
    int32 kind;
    const char* tag;
    const std::type_info* nodeClass;  // null: no factory
    // The order inside the list has no meaning, since the test only asks whether a kind is in it.
    // It stays empty where there is no factory, as there is no node to ask.
    std::vector<int32> kinds;         // isKindOf answers true for exactly these
};

// The element table as skins and compiled skins rely on it: tag, class and
// the kinds each class is a kind of (its own, its base elements', 0).
const std::vector<Row>& rows()
{
    // Built on the first call and kept, so the returned reference stays valid. The chains show
    // inheritance that names alone do not: "matrix" is a list box (87, 78, 46, 0) and
    // "translations" is an include (26, 5, 0), whereas "helpbutton" is no button and
    // "bitmapradiobutton" no radio button, both being plain views. Kinds 16, 24 and 25 have a tag
    // but no class. A new element needs a row here with its whole chain down to 0.
    static const std::vector<Row> table = {
        {0, "unknown", &typeid(FTagNode), {0}},
        {1, "comment", &typeid(FCommentNode), {1, 0}},
        {2, "skin", &typeid(FSkinNode), {2, 0}},
        {3, "header", &typeid(FHeaderNode), {3, 0}},
        {4, "info", &typeid(FInfoNode), {4, 0}},
        {5, "include", &typeid(FIncludeNode), {5, 0}},
        {6, "resources", &typeid(FResourcesNode), {6, 0}},
        {7, "res", &typeid(FResNode), {7, 0}},
        {8, "bitmap", &typeid(FBitmapNode), {8, 7, 0}},
        {9, "filmstrip", &typeid(FFilmStripNode), {9, 8, 7, 0}},
        {10, "dbitmap", &typeid(FDynamicBitmapNode), {10, 8, 7, 0}},
        {11, "themebitmap", &typeid(FThemeBitmapNode), {11, 8, 7, 0}},
        {12, "collection", &typeid(FCollectionNode), {12, 0}},
        {13, "section", &typeid(FSectionNode), {13, 8, 7, 0}},
        {14, "cursor", &typeid(FCursorNode), {14, 7, 0}},
        {15, "animation", &typeid(FAnimationNode), {15, 0}},
        {16, "fontresource", nullptr, {}},
        {17, "bitmapfont", &typeid(FBitmapFontNode), {17, 0}},
        {18, "shape", &typeid(FShapeNode), {18, 0}},
        {19, "area", &typeid(FAreaNode), {19, 0}},
        {20, "preset", &typeid(FPresetNode), {20, 7, 0}},
        {21, "scheme", &typeid(FSchemeNode), {21, 0}},
        {22, "color", &typeid(FColorNode), {22, 0}},
        {23, "size", &typeid(FSizeNode), {23, 0}},
        {24, "brush", nullptr, {}},
        {25, "pen", nullptr, {}},
        {26, "translations", &typeid(FTranslationsNode), {26, 5, 0}},
        {27, "scripts", &typeid(FScriptsNode), {27, 0}},
        {28, "script", &typeid(FScriptNode), {28, 0}},
        {29, "definitions", &typeid(FDefinitionsNode), {29, 0}},
        {30, "define", &typeid(FDefinitionNode), {30, 0}},
        {31, "customsettings", &typeid(FCustomSettingsNode), {31, 0}},
        {32, "customitem", &typeid(FCustomItemNode), {32, 0}},
        {33, "customgroup", &typeid(FCustomGroupNode), {33, 0}},
        {34, "templates", &typeid(FTemplatesNode), {34, 0}},
        {35, "frame", &typeid(FFrameNode), {35, 0}},
        {36, "row", &typeid(FFrameRowNode), {36, 35, 0}},
        {37, "col", &typeid(FFrameColNode), {37, 35, 0}},
        {38, "font", &typeid(FFontNode), {38, 0}},
        {39, "variant", &typeid(FVariantNode), {39, 0}},
        {40, "controller", &typeid(FControllerNode), {40, 0}},
        {41, "separated", &typeid(FSeparatorViewNode), {41, 46, 0}},
        {42, "property", &typeid(FPropertyNode), {42, 0}},
        {43, "for", &typeid(FForLoopNode), {43, 0}},
        {44, "set", &typeid(FConditionNode), {44, 0}},
        {45, "mutable", &typeid(FMutableNode), {45, 0}},
        {46, "view", &typeid(FViewNode), {46, 0}},
        {47, "template", &typeid(FTemplateNode), {47, 46, 0}},
        {48, "control", &typeid(FControlNode), {48, 46, 0}},
        {49, "align", &typeid(FAlignViewNode), {49, 46, 0}},
        {50, "alternative", &typeid(FAlternateViewNode), {50, 46, 0}},
        {51, "button", &typeid(FButtonNode), {51, 46, 0}},
        {52, "helpbutton", &typeid(FHelpButtonNode), {52, 46, 0}},
        {53, "switch", &typeid(FSwitchNode), {53, 46, 0}},
        {54, "checkbox", &typeid(FCheckBoxNode), {54, 46, 0}},
        {55, "radiobutton", &typeid(FRadioButtonNode), {55, 46, 0}},
        {56, "radiogroup", &typeid(FRadioGroupNode), {56, 46, 0}},
        {57, "scrollbar", &typeid(FScrollBarNode), {57, 46, 0}},
        {58, "slider", &typeid(FSliderNode), {58, 46, 0}},
        {59, "knob", &typeid(FKnobNode), {59, 46, 0}},
        {60, "text", &typeid(FTextDisplayNode), {60, 46, 0}},
        {61, "edit", &typeid(FEditNode), {61, 60, 46, 0}},
        {62, "valuebox", &typeid(FValueBoxNode), {62, 60, 46, 0}},
        {63, "rationalbox", &typeid(FRationalBoxNode), {63, 60, 46, 0}},
        {64, "updownbox", &typeid(FUpDownBoxNode), {64, 46, 0}},
        {65, "optmenu", &typeid(FOptionMenuNode), {65, 60, 46, 0}},
        {66, "opttoggle", &typeid(FOptionToggleNode), {66, 60, 46, 0}},
        {67, "bitmaptext", &typeid(FBitmapTextDisplayNode), {67, 60, 46, 0}},
        {68, "image", &typeid(FImageNode), {68, 46, 0}},
        {69, "label", &typeid(FLabelNode), {69, 46, 0}},
        {70, "textview", &typeid(FTextViewNode), {70, 46, 0}},
        {71, "expandable", &typeid(FExpandViewNode), {71, 46, 0}},
        {72, "rowcol", &typeid(FRowColumnNode), {72, 46, 0}},
        {73, "rack", &typeid(FRackViewNode), {73, 72, 46, 0}},
        {74, "bitmapscale", &typeid(FBitmapScaleNode), {74, 46, 0}},
        {75, "bitmapdisplay", &typeid(FBitmapDisplayNode), {75, 46, 0}},
        {76, "decor", &typeid(FFrameDecorNode), {76, 46, 0}},
        {77, "multipane", &typeid(FMultiPaneNode), {77, 46, 0}},
        {78, "listbox", &typeid(FListBoxNode), {78, 46, 0}},
        {79, "progressbar", &typeid(FProgressBarNode), {79, 46, 0}},
        {80, "bitmapradiobutton", &typeid(FBitmapRadioButtonNode), {80, 46, 0}},
        {81, "graphics", &typeid(FGraphicsViewNode), {81, 46, 0}},
        {82, "a", &typeid(FLinkViewNode), {82, 46, 0}},
        {83, "customview", &typeid(FCustomViewNode), {83, 46, 0}},
        {84, "scrolldisplay", &typeid(FScrollDisplayNode), {84, 46, 0}},
        {85, "texteditor", &typeid(FTextEditorNode), {85, 46, 0}},
        {86, "pathselector", &typeid(FPathSelectorNode), {86, 46, 0}},
        {87, "matrix", &typeid(FMatrixViewNode), {87, 78, 46, 0}},
        {88, "columns", &typeid(FColumnListNode), {88, 0}},
        {89, "column", &typeid(FColumnNode), {89, 0}},
        {90, "extensible", &typeid(FExtensibleViewNode), {90, 46, 0}},
        {91, "sizehandle", &typeid(FSizeHandleNode), {91, 46, 0}},
        {92, "hoverpad", &typeid(FHoverPadNode), {92, 46, 0}},
    };
    return table;
}

}  // namespace

// Takes each row through the same steps: name from kind, kind from name, creation, exact class,
// own kind, full kind chain and clone. Both lookups are checked because each could be wrong alone,
// for example when two kinds share a tag.
TEST(FTagTable, EveryRowMakesItsClassWithItsKindChain)
{
    // The sizes must agree before the rows are compared, so an element added to the table without
    // a row here stops the test at once.
    ASSERT_EQ(rows().size(), size_t(kTagTableSize));
    for (const Row& row : rows())
    {
        // Adds the tag to each failure message in this round; otherwise the loop would not tell
        // which row failed.
        SCOPED_TRACE(row.tag);
        EXPECT_STREQ(getTagName(row.kind), row.tag);
        EXPECT_EQ(findTagKind(row.tag), row.kind);
        std::unique_ptr<FTagNode> node(createTagNode(row.kind));
        // A kind without a factory is still known by name in both directions, but creating it must
        // give null. The loop goes on with the next row, since nothing is left to check on this
        // one.
        if (!row.nodeClass)
        {
            EXPECT_EQ(node, nullptr);
            continue;
        }
        // Stops the test here, because the lines below dereference the node.
        ASSERT_NE(node, nullptr);
        const FTagNode& made = *node;
        // On a reference to a polymorphic object typeid gives the class made at run time, so a
        // factory that returns a base or derived class in place of the right one is caught, even
        // if its kind number were correct.
        EXPECT_EQ(typeid(made), *row.nodeClass);
        EXPECT_EQ(node->getTagIndex(), row.kind);
        // Every kind in the table is asked for, not just those in the chain, so a kind wrongly
        // answered with true fails as well as a missing one. For "edit" the answers to 61, 60, 46
        // and 0 must be true and the other 89 false.
        for (int32 kind = 0; kind < kTagTableSize; ++kind)
        {
            const bool expected = std::find(row.kinds.begin(), row.kinds.end(), kind) != row.kinds.end();
            EXPECT_EQ(node->isKindOf(kind), expected) << "kind " << kind;
        }
        // The copy belongs to the caller, hence the unique_ptr. It must have the same class as the
        // original; a clone that came back as its base class would lose the derived part, and this
        // is the check that notices a node class whose clone does so.
        std::unique_ptr<FTagNode> copy(node->clone());
        const FTagNode& cloned = *copy;
        EXPECT_EQ(typeid(cloned), *row.nodeClass);
    }
}

// Kinds outside the table are harmless input for both functions: the factory answers with null and
// the name lookup with an empty string.
TEST(FTagTable, KindsOutsideTheTableMakeNothing)
{
    // The values lie just below the first kind, just above the last one, which is 92, and far
    // beyond it. The -1 matters most, since findTagKind returns it for an unknown tag and its
    // result may be passed straight on to createTagNode.
    for (int32 kind : {-1, 93, 1000})
    {
        EXPECT_EQ(createTagNode(kind), nullptr) << kind;
        // The result is an empty string and not null, so a caller can compare or print it without
        // a check.
        EXPECT_STREQ(getTagName(kind), "");
    }
}

// A tag matches only as a whole and in the same case. Not found is -1 and cannot be 0, because 0
// is the kind of the "unknown" element.
TEST(FTagTable, TagsCompareExactly)
{
    EXPECT_EQ(findTagKind("button"), 51);
    EXPECT_EQ(findTagKind("Button"), -1);
    // A trailing blank is not trimmed, so a caller with untidy text has to trim it first.
    EXPECT_EQ(findTagKind("button "), -1);
    EXPECT_EQ(findTagKind(""), -1);
    // Null is accepted and treated like any tag that is not in the table.
    EXPECT_EQ(findTagKind(nullptr), -1);
}
