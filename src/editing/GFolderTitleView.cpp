/*
 * Draws a title line that names the folder open in a folder viewer. The title is registered as a
 * dependent of that viewer, so a change the viewer announces reaches update, which has updateTitle
 * fetch the path, store it as the view's name and redraw. draw then puts the stored name behind
 * the translated label without asking the tree. The viewer is held by a counted reference from
 * constructor to destructor.
 */
#include "editing/GFolderTitleView.h"

#include "editing/GFolderViewer.h"
#include "editing/GTree.h"
#include "frame/UTranslator.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"

namespace {

// The path's separator: a backslash.
constexpr char kPathSeparator = 92;
// The part left of it stays when the path changes.
constexpr int32 kTitleTextLeft = 50;
// The scheme's standard element behind the title.
constexpr int32 kTitleElement = 3;

}  // namespace

CmObject* GFolderTitleView::clone() const
{
    // A copy would release the viewer once more than it was referenced.
    return nullptr;
}

GFolderTitleView::GFolderTitleView(const URect& frame, GFolderViewer* folderViewer)
    : UView(frame, nullptr), viewer(folderViewer)
{
    syncBounds();
    if (viewer)
    {
        viewer->addRef();
        viewer->addDependent(this);
        updateTitle();
    }
}

GFolderTitleView::~GFolderTitleView()
{
    if (viewer)
    {
        // The link is cut before the release, which may destroy the viewer.
        viewer->removeDependent(this);
        viewer->release();
        viewer = nullptr;
    }
}

void GFolderTitleView::syncBounds()
{
    // Leaves room for the edge that drawBackground paints in frame coordinates: a frame of 200 by
    // 20 gets the bounds (2, 2, 199, 18).
    setBounds(URect(2, 2, getFrame().getWidth() - 1, getFrame().getHeight() - 2));
}

void GFolderTitleView::updateTitle()
{
    GTreeEntry* folder = viewer ? viewer->getFolder() : nullptr;
    GTree* tree = viewer ? viewer->getTree() : nullptr;
    if (!folder || !tree)
        return;
    FString path;
    if (!tree->getPath(folder, path, kPathSeparator, nullptr))
        return;
    setName(path.text());
    if (isVisible())
        redraw(URect(kTitleTextLeft, 0, getWidth(), getHeight()));
}

void GFolderTitleView::update(CmObject* subject, int32 message)
{
    // The subject is compared by address, so the casts lead to the CmObject base of the viewer's
    // GViewer part.
    if (viewer && subject == static_cast<CmObject*>(static_cast<GViewer*>(viewer)))
    {
        updateTitle();
        return;
    }
    UView::update(subject, message);
}

bool GFolderTitleView::draw(const URect& updateRect)
{
    {
        // The inner block ends the port's life before UView::draw runs.
        UDrawPort port(this);
        port.setBrush(getBackColor());
        port.fillRect(updateRect);
        UScheme* scheme = getScheme();
        URect text;
        getLocalRect(text);
        if (scheme)
        {
            text.left += scheme->getMetric(UScheme::kMargin);
            UFont font(scheme->getFont(UScheme::kLabelFont));
            font.setColor(UColor(0));
            port.setFont(font);
        }
        const char* label = "Viewing: ";
        const char* translated = UTranslator::instance() ? UTranslator::instance()->lookup(label) : nullptr;
        FString title(translated ? translated : label);
        title.append(getName().text());
        port.drawString(title.text(), text, UDrawDevice::kAlignLeft, 0);
    }
    return UView::draw(updateRect);
}

bool GFolderTitleView::drawBackground(const URect&)
{
    UScheme* scheme = getScheme();
    if (!scheme)
        return true;
    UDrawPort port(this);
    port.enterFrameCoordinates();
    scheme->drawElement(port, URect(1, 1, getFrame().getWidth(), getFrame().getHeight() - 1), kTitleElement, nullptr);
    return true;
}
