// Template views, dialogs and windows built from the description's
// templates.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UImage.h"
#include "gui/bitmaps/UWindowShape.h"
#include "gui/controls/UControl.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/IController.h"
#include "gui/views/UBaseView.h"
#include "gui/views/UDialog.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindow.h"
#include "skin/FSkinNode.h"
#include "skin/FTemplateNode.h"
#include "skin/FTemplatesNode.h"
#include "skin/UIDescription.h"
#include "skin/UIParser.h"
#include "skin/UIWizard.h"

namespace {

std::map<std::string, UIWizard::TemplateBuilder>& templateBuilders()
{
    // A function-local static is built at first use, so a registration made while other statics
    // are still being set up finds a map.
    static std::map<std::string, UIWizard::TemplateBuilder> builders;
    return builders;
}

// A template built in code, with the caller's reference; null when none has
// that name.
UView* buildCodeTemplate(const char* templateName, IController* controller)
{
    const auto& builders = templateBuilders();
    const auto found = builders.find(templateName);
    if (found == builders.end())
        return nullptr;
    // A copy: a builder may register templates while it runs.
    const UIWizard::TemplateBuilder builder = found->second;
    return builder(controller);
}

// Ends with layout running again whatever the state was on entry, unlike fillView, which puts back
// what it found.
void fitAroundSubViews(UView* view, int32 margin)
{
    view->suspendSubViewLayout(true);
    view->sizeToContent(margin, margin);
    view->suspendSubViewLayout(false);
}

// The first control of the tree that is marked as the default button.
UControl* findDefaultButton(UView* root)
{
    // Goes depth first, so a control nested in an early sub-view is found before that sub-view's
    // later siblings. The root itself is not tested.
    for (UView* view = root->getFirstSubView(); view; view = root->getNextSubView(view))
    {
        if (view->isKindOf("UControl") && static_cast<UControl*>(view)->isDefaultButton())
            return static_cast<UControl*>(view);
        if (UControl* inner = findDefaultButton(view))
            return inner;
    }
    return nullptr;
}

}  // namespace

UScheme* UIWizard::getCurrentScheme()
{
    return UScheme::getScheme();
}

bool UIWizard::isTemplate(const FTagNode* node)
{
    if (!node || !description)
        return false;
    FSkinNode* root = description->getRoot();
    // Just direct children of the templates element count. The parent is tested for null first, so
    // that a missing parent does not equal a missing templates element.
    return root && node->getParent() && node->getParent() == root->getTemplates();
}

// Asks the description of the global wizard; templates built in code are not looked up. On false,
// style is left untouched.
bool UIWizard::findTemplateStyle(const char* templateName, uint32& style)
{
    UIWizard* wizard = getGlobal();
    UIDescription* skin = wizard && templateName ? wizard->description : nullptr;
    auto* node = skin ? static_cast<FTemplateNode*>(skin->findTemplate(templateName)) : nullptr;
    if (!node)
        return false;
    style = uint32(node->getWindowStyle());
    return true;
}

UView* UIWizard::createTemplateView(const char* templateName, IController* controller, UView* base)
{
    if (!templateName)
        return nullptr;
    // A template built in code stands in for the description's of that name.
    UView* view = buildCodeTemplate(templateName, controller);
    if (!view)
    {
        auto* node = static_cast<FTemplateNode*>(getDescription()->findTemplate(templateName));
        if (!node)
            return nullptr;
        // A UBaseView as base is refilled in place and returned itself; another kind of base gets
        // the new view as a sub-view. A template built in code does not refill a base, not even a
        // UBaseView, but is added to it.
        if (base && base->isKindOf("UBaseView"))
            return buildTemplateView(node, controller, static_cast<UBaseView*>(base));
        view = buildTemplateView(node, controller, nullptr);
    }
    if (view && base && base->addSubView(view))
        view->addRef();  // the caller keeps a reference besides the base's
    return view;
}

// Stops a template that contains itself, directly or through others: its node is still in
// templatesBuilding when it comes up again, so the inner call returns null instead of recursing
// without end. The list works as a stack, with one push and one pop per build.
UBaseView* UIWizard::buildTemplateView(FTemplateNode* node, IController* controller, UBaseView* base)
{
    if (!node || std::find(templatesBuilding.begin(), templatesBuilding.end(), node) != templatesBuilding.end())
        return nullptr;
    templatesBuilding.push_back(node);
    UBaseView* view = fillTemplateView(node, controller, base);
    templatesBuilding.pop_back();
    return view;
}

UBaseView* UIWizard::fillTemplateView(FTemplateNode* node, IController* controller, UBaseView* base)
{
    URect frame = node->getRect();
    UBaseView* view = base;
    if (view)
    {
        // The caller gets a reference of its own to the reused base, just as it would own a new
        // view.
        view->addRef();
        while (UView* sub = view->getFirstSubView())
            if (view->removeSubView(sub))
                sub->release();
        view->setName(node->getTitle());
        view->setFrame(frame, false);
    }
    else
    {
        view = new UBaseView(frame, 0, node->getTitle());
        view->setStateKey(node->getName());
    }
    IController* used = controller;
    // A data name without a matching sub-controller falls back to the caller's controller.
    if (*node->getData() && controller)
        if (IController* sub = controller->getController(node->getData()))
            used = sub;
    view->setWindowStyle(uint32(node->getWindowStyle()));
    const URect& limits = node->getSizeLimit();
    if (limits != URect(0, 0, 0, 0))
        view->setSizeLimits(limits);
    UScheme* scheme = findSchemeClass(node->getSchemeName());
    // Made current before the children are built; the view itself is given the scheme near the
    // end.
    if (scheme)
        UScheme::setCurrentScheme(scheme);
    UIDescription* skin = getDescription();
    if (*node->getShapeName())
        node->setShape(skin->getShape(node->getShapeName()));

    UView* content = view;
    if (*node->getBackground())
        if (UBitmap* bitmap = skin->getBitmap(node->getBackground()))
        {
            const int32 mode = node->getBackgroundStyle();
            UImage* image = UImage::create(URect(0, 0, bitmap->getWidth(), bitmap->getHeight()), bitmap, mode);
            if (mode != 0)
                image->setSizeMode(UView::kAttachAll);
            view->addSubView(image);
            // The window takes the picture's size.
            const URect& at = view->getFrame();
            // Keeps the corner and takes the bitmap's size: a rect at 10, 20 with a 320 by 200
            // picture becomes 10, 20, 330, 220. The frame is then read again so that the later
            // tests for an empty rect see the new size.
            view->setFrame(URect(at.left, at.top, at.left + bitmap->getWidth(), at.top + bitmap->getHeight()), false);
            frame = view->getFrame();
            // A transparent colour gives the window its shape from the picture, unless the
            // template names a shape, which comes first.
            if (bitmap->hasTransparentColor() && !*node->getShapeName())
            {
                auto* shape = new UWindowShape(bitmap, *bitmap->getTransparentColor());
                node->setShape(shape);
                shape->release();
            }
            content = image;
        }
    if (content != view)
        fillView(content, node, used, false);
    else
        fillView(view, node, used, frame.isEmpty());
    if (frame.isEmpty())
    {
        if (content != view)
            fitAroundSubViews(view, 0);
        // An empty rect can still give a position, as frame keeps the template's own values: 40,
        // 30, 40, 30 is sized to its content and then moved to 40, 30. Both coordinates must be
        // above zero for this.
        if (frame.left > 0 && frame.top > 0)
        {
            URect moved(view->getFrame());
            moved.moveTo(UPoint(frame.left, frame.top));
            view->setFrame(moved, false);
        }
    }
    if (node->getAttach() != 0)
        view->setSizeMode(uint32(node->getAttach()));
    // A reused base keeps the controller it has.
    if (!base)
        view->setController(used);
    if (scheme)
        view->setScheme(scheme);
    // Called last, so the controller meets the view with its content, size and scheme in place.
    if (used)
        used->onViewsCreated(view, node);
    return view;
}

void UIWizard::fitViewIntoWindow(UView* view, UWindow* window, int32 margin)
{
    if (!view || !window)
        return;
    // A negative margin asks for the standard one, from the window's scheme or, without one, from
    // the default metric.
    if (margin < 0)
    {
        UScheme* scheme = window->getScheme();
        margin = scheme ? scheme->getMetric(UScheme::kMargin) : UScheme::getDefaultMetric(UScheme::kMargin);
    }
    URect placed(view->getFrame());
    placed.moveTo(UPoint(margin, margin));
    view->setFrame(placed, false);
    window->addSubView(view);
    fitAroundSubViews(window, margin);
    // Read after the fit, so the fitted size becomes the minimum; the maximum is the largest
    // int32, which leaves the window free to grow.
    window->setSizeLimits(URect(window->getWidth(), window->getHeight(), 2147483647, 2147483647));
}

bool UIWizard::runTemplateDialog(const char* templateName, IController* controller, uint32 style,
                                 const char* title, int32 margin)
{
    // Building may make the template's own scheme current, so both ways out put the remembered one
    // back. The dialog scheme is set first so that the view is built under it.
    UScheme* remembered = UScheme::getCurrentScheme();
    UScheme::setCurrentScheme(UDialog::getDialogScheme());
    auto* node = templateName ? static_cast<FTemplateNode*>(getDescription()->findTemplate(templateName)) : nullptr;
    UBaseView* view = node ? buildTemplateView(node, controller, nullptr) : nullptr;
    if (!view)
    {
        UScheme::setCurrentScheme(remembered);
        return false;
    }
    const FString dialogTitle(title ? title : view->getName().text());
    auto* dialog = new UModalDialog(URect(0, 0, 100, 100), style, dialogTitle.text());
    fitViewIntoWindow(view, dialog, margin);
    if (UControl* button = findDefaultButton(dialog))
        dialog->setDefaultButton(button);
    dialog->setController(controller);
    dialog->setStateKey(templateName);
    dialog->moveOnScreen();
    dialog->runModal();
    // The dialog puts back the scheme it found when it goes.
    dialog->release();
    UScheme::setCurrentScheme(remembered);
    // True says that the dialog ran, not how it was answered.
    return true;
}

bool UIWizard::runModalDialog(const char* templateName, IController* controller, uint32 style, const char* title)
{
    return UModalDialog::runTemplate(templateName, controller, style, title, this);
}

// Returns as soon as the window is shown, without waiting for it to close; the result tells just
// whether the template could be built. Without a title the window takes the view's name, which is
// the template's title.
bool UIWizard::openTemplateWindow(const char* templateName, IController* controller, uint32 style,
                                  const char* title, int32 margin)
{
    UScheme::setCurrentScheme(UScheme::getDefaultScheme());
    auto* node = templateName ? static_cast<FTemplateNode*>(getDescription()->findTemplate(templateName)) : nullptr;
    UBaseView* view = node ? buildTemplateView(node, controller, nullptr) : nullptr;
    if (!view)
        return false;
    auto* window = new UDocWindow(URect(0, 0, 100, 100), style, title ? title : view->getName().text());
    fitViewIntoWindow(view, window, margin);
    window->setController(controller);
    window->setStateKey(templateName);
    window->moveOnScreen();
    window->show();
    return true;
}

void UIWizard::registerTemplate(const char* templateName, TemplateBuilder builder)
{
    if (!templateName)
        return;
    // Registering a name again replaces its builder, and an empty builder removes the name, so
    // createTemplateView turns to the description for it again.
    if (builder)
        templateBuilders()[templateName] = std::move(builder);
    else
        templateBuilders().erase(templateName);
}
