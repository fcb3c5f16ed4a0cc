#include "editing/GTreeView.h"

#include <algorithm>

#include "editing/GTree.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeIterator.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"

CmObject* GTreeView::clone() const
{
    return nullptr;
}

GTreeView::GTreeView(const URect& frame, GTreeInformer* informer, int32, int32, int32)
    : UView(frame), informer(informer)
{
    if (informer)
    {
        informer->addRef();
        informer->addViewer(this);
    }
}

GTreeView::~GTreeView()
{
    if (informer)
    {
        informer->removeViewer(this);
        informer->release();
    }
}

void GTreeView::select(CmObject* object, bool state)
{
    auto found = std::find(selection.begin(), selection.end(), object);
    if (state && object && found == selection.end())
        selection.push_back(object);
    else if (!state && found != selection.end())
        selection.erase(found);
}

bool GTreeView::doubleClick(CmObject* object)
{
    if (!informer || !informer->getTree())
        return false;
    GTree* tree = informer->getTree();
    GTreeIterator iterator(tree, tree->getRoot(), GTreeIterator::kDeep);
    while (GTreeEntry* entry = iterator.next())
        if (entry->getDataObject() == object)
            return informer->onEntryAction(entry, 0, 0, this, 1);
    return false;
}

void GTreeView::updateSize(bool, bool)
{
    // TODO: the tree viewer's size follows its visible entries.
}

std::vector<FString> GTreeView::getLines()
{
    std::vector<FString> lines;
    if (!informer || !informer->getTree())
        return lines;
    GTree* tree = informer->getTree();
    GTreeIterator iterator(tree, tree->getRoot(), GTreeIterator::kDeep | GTreeIterator::kExpandedOnly);
    while (!iterator.isDone())
    {
        const int32 depth = iterator.getDepth();
        GTreeEntry* entry = iterator.next();
        const char* name = tree->getEntryName(entry);
        lines.push_back(FString((std::string(size_t(depth) * 2, ' ') + (name ? name : "")).c_str()));
    }
    return lines;
}

bool GTreeView::draw(const URect&)
{
    UDrawPort port(this);
    UScheme* scheme = getScheme();
    if (scheme)
    {
        port.setBrush(UBrush(scheme->getColor(UScheme::kListBack)));
        port.fillRect(URect(0, 0, getWidth(), getHeight()));
    }
    UFont font(scheme ? scheme->getFont(UScheme::kListFont) : UFont());
    if (scheme)
        font.setColor(scheme->getColor(UScheme::kListFore));
    font.setMode(0);
    port.setFont(font);
    URect line(4, 0, getWidth(), kLineHeight);
    for (const FString& text : getLines())
    {
        port.drawString(text.text(), line, UDrawDevice::kAlignLeft, 0);
        line.offset(0, kLineHeight);
    }
    return true;
}
