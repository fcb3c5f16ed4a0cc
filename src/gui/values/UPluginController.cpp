/*
 * Connects views made from a skin to a component's controller object, and builds whole plug-in
 * views. Lookups of values, sub-controllers and the preset controller keep what they create, so
 * asking again gives the same object; the optional interfaces are queried at each use and released
 * right after it. Building from a description reads the text, parses it with a private wizard, and
 * creates the template with a new controller whose delegate is the host's. The root view then owns
 * the wizard. Results from the component follow one convention: 0 is success.
 */
#include "gui/values/UPluginController.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "archive/FAttributes.h"
#include "archive/FPresetPool.h"
#include "commands/GAction.h"
#include "core/FHostObject.h"
#include "core/FMessage.h"
#include "core/FUnknown.h"
#include "core/IMessageReceiver.h"
#include "gui/dialogs/UPresetController.h"
#include "gui/dialogs/UPresetListValue.h"
#include "gui/layout/IPlugView.h"
#include "gui/layout/UPlugView.h"
#include "gui/values/FViewNodeWrapper.h"
#include "gui/values/IPlugController.h"
#include "gui/values/IPlugGuiProvider.h"
#include "gui/values/IValue.h"
#include "gui/values/UPlugDescriptionView.h"
#include "gui/values/UPlugFileSys.h"
#include "gui/values/UPluginValue.h"
#include "gui/views/UBaseView.h"
#include "skin/FViewNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

constinit const FUID IPlugConditions::iid(0x4C9BD1A4, 0x68FB4D77, 0x8DEDCCF9, 0x4F01415D);
constinit const FUID IPlugViewFactory::iid(0x5DB44BA4, 0xF1F741D5, 0xBD3121B9, 0x58BA994B);
constinit const FUID IPlugViewNodeFactory::iid(0x53D29FE8, 0xED00400B, 0x9E6D4DD8, 0x0444B116);
constinit const FUID IPlugSubControllers::iid(0xE9E38A1D, 0xBFA84FBF, 0xA35B5F00, 0x907B66E1);
constinit const FUID IPlugPersistence::iid(0xBA1A4637, 0x3C9F46D0, 0xA65DBA0E, 0xB85DA829);
constinit const FUID IPlugCommandHandler::iid(0x9FC17BEB, 0x3A514077, 0xA25A7726, 0xD3D3D711);
constinit const FUID IPlugApplyHandler::iid(0x4E1CA221, 0x835F4145, 0xAA605EE8, 0x1C07BE14);
constinit const FUID IPlugGuiProvider::iid(0x0466B783, 0xA08611D5, 0xBECC00A0, 0xC9A636BC);
constinit const FUID IPlugEditorProvider::iid(0xBB0E69FE, 0x9D7242C8, 0xB875F92A, 0xBE66FAAA);

namespace {

// An interface of a component object, released when the holder ends.
template <typename Interface>
class Face
{
public:
    explicit Face(FUnknown* unknown)
    {
        // A result other than 0 leaves the holder empty, even if something was written to found.
        void* found = nullptr;
        if (unknown && unknown->queryInterface(Interface::iid.bytes(), &found) == 0)
            face = static_cast<Interface*>(found);
    }
    ~Face()
    {
        if (face)
            face->release();
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    Interface* operator->() const { return face; }
    explicit operator bool() const { return face != nullptr; }
    Interface* get() const { return face; }
    // Hands the reference over to the caller.
    Interface* take() { return std::exchange(face, nullptr); }

private:
    Interface* face = nullptr;
};

// An FUnknown a component handed over with a reference, released at the end.
struct Held
{
    // The component fills this in through its address; if it stays null, nothing is released.
    FUnknown* object = nullptr;
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held()
    {
        if (object)
            object->release();
    }
};

const char* textOrEmpty(const char* text)
{
    return text ? text : "";
}

}  // namespace

UPluginController::UPluginController(FUnknown* controllerObject) : plugController(controllerObject)
{
    if (plugController)
        plugController->addRef();
}

// A copy shares the values, sub-controllers, preset controller and delegate with its source
// instead of duplicating them. Each shared object therefore gets one more reference, to match the
// one the destructor of the copy drops.
UPluginController::UPluginController(const UPluginController& other)
    : FController(other), IPresetStorage(), plugController(other.plugController), values(other.values),
      delegate(other.delegate), presetController(other.presetController), subControllers(other.subControllers)
{
    if (plugController)
        plugController->addRef();
    for (UPluginValue* value : values)
        value->incRef();
    if (delegate)
        delegate->addRef();
    if (presetController)
        presetController->incRef();
    for (auto& entry : subControllers)
        entry.second->incRef();
}

UPluginController::~UPluginController()
{
    for (auto& entry : subControllers)
        entry.second->release();
    subControllers.clear();
    if (plugController)
        plugController->release();
    plugController = nullptr;
    if (presetController)
        presetController->decRef();
    presetController = nullptr;
    if (delegate)
        delegate->release();
    delegate = nullptr;
    // Values go last and may outlive this controller if a copy shares them. Each holds its own
    // reference on its parameter, so it can still disconnect after the controller object was
    // released above.
    for (UPluginValue* value : values)
        value->decRef();
    values.clear();
}

CmObject* UPluginController::clone() const
{
    return new UPluginController(*this);
}

bool UPluginController::isA(const char* name) const
{
    return name && std::strcmp(name, "UPluginController") == 0;
}

bool UPluginController::isKindOf(const char* name) const
{
    return isA(name) || FController::isKindOf(name);
}

int32 UPluginController::queryInterface(const uint8* iid, void** obj)
{
    // The reference is counted in the CmObject base, so users of the storage face and users of the
    // controller share one count.
    if (obj && iid && IPresetStorage::iid.equals(iid)) {
        CmObject::addRef();
        *obj = static_cast<IPresetStorage*>(this);
        return 0;
    }
    return FController::queryInterface(iid, obj);
}

// The interface comes with a reference that the caller has to release; null means that there is no
// controller object or that it refused the query.
template <typename Interface>
Interface* UPluginController::plugAs() const
{
    void* found = nullptr;
    if (!plugController || plugController->queryInterface(Interface::iid.bytes(), &found) != 0)
        return nullptr;
    return static_cast<Interface*>(found);
}

void UPluginController::setDelegate(IController* controller)
{
    // The new reference is taken before the old one is dropped, so setting the current delegate
    // again cannot destroy it in between.
    if (controller)
        controller->addRef();
    if (delegate)
        delegate->release();
    delegate = controller;
}

// The search runs from the delegate to the values made so far and then to the component, so a
// delegate's value hides a parameter of the same name. Reusing the made values keeps one object
// per name, instead of several connected to the same parameter.
UValue* UPluginController::findValue(const char* name)
{
    if (delegate)
        if (UValue* value = delegate->findValue(name))
            return value;
    if (!plugController || !name)
        return nullptr;
    for (UPluginValue* value : values)
        if (value->getName().compare(name) == 0)
            return value;
    Face<IPlugController> component(plugController);
    IParameter* parameter = nullptr;
    if (!component || component->getParameter(name, &parameter) != 0 || !parameter)
        return nullptr;
    // A host value the component handed out comes back as itself.
    if (auto* hostValue = static_cast<UValue*>(findHostObject(parameter, "UValue")))
        return hostValue;
    // Only values made here enter the list. A host value returned above is not remembered, so the
    // next lookup of its name asks the component again.
    auto* value = new UPluginValue(parameter, name);
    values.push_back(value);
    return value;
}

bool UPluginController::checkCondition(const char* name)
{
    // Once the component has IPlugConditions, that answer is final, even a negative one; the view
    // factory is asked only when the interface is missing.
    if (IPlugConditions* conditions = plugAs<IPlugConditions>()) {
        const bool holds = conditions->checkCondition(textOrEmpty(name)) == 0;
        conditions->release();
        return holds;
    }
    if (IPlugViewFactory* factory = plugAs<IPlugViewFactory>()) {
        const bool holds = factory->checkCondition(textOrEmpty(name)) == 0;
        factory->release();
        return holds;
    }
    return false;
}

IController* UPluginController::getController(const char* name)
{
    if (!name)
        return nullptr;
    // The name "Preset" is reserved for the preset controller below, so a component's own
    // sub-controller of that name is never asked for.
    if (std::strcmp(name, "Preset") != 0) {
        for (auto& entry : subControllers)
            if (entry.first.compare(name) == 0)
                return entry.second;
        IPlugSubControllers* provider = plugAs<IPlugSubControllers>();
        if (!provider)
            return nullptr;
        // The new controller takes its own reference on the object, so the one held here can end
        // on return. A failed lookup is not stored, and the component is asked again next time.
        Held sub;
        const int32 result = provider->getController(name, &sub.object);
        provider->release();
        if (result != 0 || !sub.object)
            return nullptr;
        auto* controller = new UPluginController(sub.object);
        subControllers.emplace_back(FString(name), controller);
        return controller;
    }
    if (presetController)
        return presetController;
    IPlugPersistence* persistence = plugAs<IPlugPersistence>();
    if (!persistence)
        return nullptr;
    // The identifier's text form is the name of the list, so presets are kept apart by component
    // class. The controller passes itself as the storage, which brings saving and loading back to
    // createPresetObject and applyPresetObject.
    uint8 id[16] = {};
    persistence->getClassID(id);
    persistence->release();
    char listName[FUID::kHexTextSize];
    FUID(id).formatHex(listName);
    FPresetList* list = FPresetPool::instance()->getList(listName, 0);
    if (!list)
        return nullptr;
    presetController = new UPresetController(new UPresetListValue(this, list, static_cast<IPresetStorage*>(this)));
    return presetController;
}

// The node factory takes precedence: when it exists, the plain view factory is not called, even if
// the node factory makes nothing. The delegate gets its turn only when no view came from the
// component, and also when node is null.
UView* UPluginController::createView(FViewNode* node, UIDescription* description)
{
    IPlugViewFactory* factory = node ? plugAs<IPlugViewFactory>() : nullptr;
    IPlugViewNodeFactory* nodeFactory = node ? plugAs<IPlugViewNodeFactory>() : nullptr;
    UView* result = nullptr;
    IPlugView* plugView = nullptr;
    if (factory || nodeFactory) {
        const URect frame = node->getRect();
        int32 rect[4] = {frame.left, frame.top, frame.right, frame.bottom};
        if (nodeFactory) {
            auto* wrapper = new FViewNodeWrapper(node);
            // The wrapper goes in as the preset answer. If the component leaves it there or clears
            // it, no view was made; only a different object counts as a result.
            IViewNode* answer = wrapper;
            nodeFactory->createView(node->getName(), rect, &answer);
            if (answer && answer != wrapper) {
                if (auto* view = static_cast<UView*>(findHostObject(answer, "UView"))) {
                    // The component's reference on the host view passes to
                    // the caller.
                    result = view;
                } else {
                    // The query gives the view face a reference of its own, which take() keeps, so
                    // the component's reference on the answer can be dropped. Without such a face
                    // plugView stays null and the delegate is tried.
                    Face<IPlugView> face(answer);
                    plugView = face.take();
                    answer->release();
                }
            }
            wrapper->release();
        } else {
            factory->createView(node->getName(), rect, &plugView);
        }
        if (!result && plugView)
            result = new UPlugView(frame, node->getTitle(), plugView);
    }
    if (factory)
        factory->release();
    if (nodeFactory)
        nodeFactory->release();
    if (!result && delegate)
        result = delegate->createView(node, description);
    return result;
}

int32 UPluginController::delegateNotify(FMessage* message)
{
    return delegate ? delegate->notify(message) : 0;
}

int32 UPluginController::notify(FMessage* message)
{
    if (!message)
        return delegateNotify(message);
    // Both messages take the same path; checkOnly tells the component whether to carry the command
    // out or only to say if it would.
    const bool checkOnly = message->is("CanInterpret");
    if (checkOnly || message->is("Interpret")) {
        CmObject* object = message->getObjectAttr("Action");
        auto* action = object && object->isKindOf("GAction") ? static_cast<GAction*>(object) : nullptr;
        if (IPlugCommandHandler* handler = action ? plugAs<IPlugCommandHandler>() : nullptr) {
            // Result 0 returns 1 and result 4 returns -1, both without asking the delegate. Any
            // other result, such as 1, means the command goes on to the delegate, as it does when
            // there is no action or no handler.
            const int32 result =
                handler->interpretCommand(textOrEmpty(action->getCategory()), textOrEmpty(action->getName()), checkOnly);
            handler->release();
            if (result == 0)
                return 1;
            if (result == 4)
                return -1;
        }
        return delegateNotify(message);
    }
    // Unlike a command, an apply ends at the component once it has a handler: 4 gives -1, and
    // every other result, failures included, gives 1.
    if (message->is("modal apply") || message->is("Apply")) {
        if (IPlugApplyHandler* handler = plugAs<IPlugApplyHandler>()) {
            const int32 result = handler->apply();
            handler->release();
            return result == 4 ? -1 : 1;
        }
        return delegateNotify(message);
    }
    if (message->is("Selection Changed")) {
        // A component without a receiver falls through to the delegate at the end.
        if (IMessageReceiver* receiver = plugAs<IMessageReceiver>()) {
            receiver->notify(static_cast<IMessage*>(message));
            receiver->release();
            return 1;
        }
    }
    return delegateNotify(message);
}

CmObject* UPluginController::createPresetObject(CmObject*)
{
    IPlugPersistence* persistence = plugAs<IPlugPersistence>();
    if (!persistence)
        return nullptr;
    // The creation reference passes to the caller on success. If saving fails the attributes are
    // released, so a partly filled state is never returned as a preset.
    auto* attributes = new FAttributes;
    const int32 result = persistence->saveState(static_cast<IAttributes*>(attributes));
    persistence->release();
    if (result != 0) {
        attributes->release();
        return nullptr;
    }
    return attributes;
}

// Accepts only the kind of object createPresetObject makes; true means that the component itself
// reported 0 for loading it.
bool UPluginController::applyPresetObject(CmObject*, CmObject* object)
{
    if (!object || !object->isKindOf("FAttributes"))
        return false;
    IPlugPersistence* persistence = plugAs<IPlugPersistence>();
    if (!persistence)
        return false;
    const bool applied = persistence->loadState(static_cast<IAttributes*>(static_cast<FAttributes*>(object))) == 0;
    persistence->release();
    return applied;
}

namespace {

UView* buildFromDescription(IPlugGuiProvider* provider, int32 index, IController* delegate)
{
    // Buffers one byte longer than what they may hold, terminated after
    // every call: a component that fills them to the brim or reports a
    // size that does not fit never makes the host read past the end.
    char name[UPluginController::kTemplateNameSize + 1] = {};
    // The first call passes no text buffer and gets the name and the size; the second passes no
    // name and gets the text. A reported size of 100 allocates 101 zeroed bytes, with the byte at
    // index 100 kept for the terminator.
    int32 size = 0;
    if (provider->getDescription(index, name, nullptr, &size) != 0)
        return nullptr;
    name[UPluginController::kTemplateNameSize] = '\0';
    if (size <= 0 || size > UPluginController::kMaxDescriptionSize)
        return nullptr;
    std::unique_ptr<char[]> text(new char[size_t(size) + 1]());
    int32 room = size;
    provider->getDescription(index, nullptr, text.get(), &room);
    text[size_t(size)] = '\0';

    Held controllerObject;
    provider->getController(index, &controllerObject.object);

    // The builder of this description only: never the global one.
    auto* wizard = new UIWizard;
    // If creating the wizard made it the global one, the global is cleared again, so other users
    // do not reach a builder whose lifetime is tied to this one view.
    if (UIWizard::getGlobal() == wizard)
        UIWizard::exchangeGlobal(nullptr);
    wizard->parseDescription(text.get());
    UIDescription* description = wizard->getDescription();
    // Stays null when the provider offers no resources; the file system accepts that and then
    // opens nothing.
    void* resources = nullptr;
    provider->queryInterface(IPlugResources::iid.bytes(), &resources);
    auto* fileSystem = new UPlugFileSys(static_cast<IPlugResources*>(resources));
    description->setFileSystem(fileSystem, nullptr);
    fileSystem->release();

    // The controller takes its own references on the component's controller object and on the
    // delegate, so the caller's delegate reference is untouched and the held one can end here.
    auto* controller = new UPluginController(controllerObject.object);
    controller->setDelegate(delegate);
    // The root view keeps the builder, and with it the description and the
    // file system, for as long as the view lives.
    auto* root = new UPlugDescriptionView(wizard);
    UView* built = wizard->createTemplateView(name, controller, root);
    controller->release();
    if (built == root) {
        built->release();  // the builder's reference; the creator's is the caller's
        return root;
    }
    if (built)
        built->release();
    // This also releases the wizard, whose creation reference the root took over; releasing the
    // wizard separately here would drop it twice.
    root->release();
    return nullptr;
}

UView* buildFromEditor(IPlugEditorProvider* provider, int32 index)
{
    int32 rect[4] = {};
    if (provider->getViewRect(index, rect) != 0)
        return nullptr;
    IPlugView* plugView = nullptr;
    provider->createView(index, rect, &plugView);
    if (!plugView)
        return nullptr;
    // The difference is taken in 64 bits because the component's numbers may be extreme: from
    // -2000000000 to 2000000000 is 4000000000, which does not fit int32 and is cut to INT32_MAX. A
    // reversed rect, such as left 50 and right 20, gives 0 rather than -30.
    int32 width = int32(std::clamp<int64>(int64(rect[2]) - rect[0], 0, INT32_MAX));
    int32 height = int32(std::clamp<int64>(int64(rect[3]) - rect[1], 0, INT32_MAX));
    UPlugView::limitSize(width, height);
    // The origin is limited after the size was taken, so a left of 5000000 moves to 1000000
    // without changing the width.
    const int32 left = std::clamp<int32>(rect[0], -1000000, 1000000);
    const int32 top = std::clamp<int32>(rect[1], -1000000, 1000000);
    auto* base = new UBaseView(URect(left, top, left + width, top + height), 0, nullptr);
    // The base carries the position and the embedded view starts at 0, 0 with the same size. If it
    // cannot be added, the base is still returned, empty.
    auto* embedded = new UPlugView(URect(0, 0, width, height), "", plugView);
    if (!base->addSubView(embedded))
        embedded->release();
    return base;
}

}  // namespace

UView* UPluginController::createPlugView(FUnknown* component, int32 index, IController* delegate)
{
    if (!component)
        return nullptr;
    // A description provider is preferred, and its result is final: if building from it fails, the
    // editor is not tried. The holder keeps the provider referenced until the build has returned.
    if (Face<IPlugGuiProvider> provider(component); provider)
        return buildFromDescription(provider.get(), index, delegate);
    if (Face<IPlugEditorProvider> editor(component); editor)
        return buildFromEditor(editor.get(), index);
    return nullptr;
}
