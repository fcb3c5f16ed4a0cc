/*
 * Plays the component's side of the plug-in interfaces so that tests can check what a host asks
 * for and in which order. The objects append to one log given by reference, which must outlive
 * them, and public fields choose the interfaces offered and the results returned. Each
 * queryInterface clears the output, picks a face and adds a reference only on success. Reference
 * counts are recorded but never delete anything, so the test owns the objects and can compare
 * counts at the end. Component leads to Controller, which leads to parameters, sub-controllers and
 * views; EditorComponent hands out a view directly.
 */
#pragma once
// A component that describes its user interface in the skin language, as a
// module of the component registry would hand it out: its parameters (with
// or without the IValue face and IParameterConnection), its controller
// object with the optional interfaces the host asks, its resources (a PNG),
// a hosted view drawing through the draw context, and an editor view. Every
// call the host makes is logged.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/FUID.h"
#include "gui/layout/IPlugView.h"
#include "gui/values/IDrawContext.h"
#include "gui/values/IHostView.h"
#include "gui/values/IPlugController.h"
#include "gui/values/IPlugGuiProvider.h"
#include "gui/values/IValue.h"
#include "gui/values/IViewNode.h"

namespace plugfixture {

using Log = std::vector<std::string>;

// A null id matches nothing, so a query without an id fails instead of reading through null.
inline bool answers(const uint8* iid, const FUID& id)
{
    return iid && id.equals(iid);
}

// A parameter of the component: IParameter always; IValue, connection and
// flags as chosen.
class Parameter : public IValue, public IParameterConnection, public IParameterFlags
{
public:
    Parameter(Log& log, const char* name, bool withValueFace, bool withConnection, bool withFlags = false)
        : log(log), name(name), valueFace(withValueFace), connection(withConnection), flags(withFlags)
    {
    }
    virtual ~Parameter() = default;

    int32 queryInterface(const uint8* iid, void** obj) override
    {
        *obj = nullptr;
        // The class has several interface bases, so the cast goes through IValue to name one
        // IParameter base. Both ids get the same pointer that parameter() returns, and a parameter
        // without the IValue face still works through it.
        if (answers(iid, FUnknown::iid) || answers(iid, IParameter::iid))
            *obj = static_cast<IParameter*>(static_cast<IValue*>(this));
        else if (valueFace && answers(iid, IValue::iid))
            *obj = static_cast<IValue*>(this);
        else if (connection && answers(iid, IParameterConnection::iid))
            *obj = static_cast<IParameterConnection*>(this);
        else if (flags && answers(iid, IParameterFlags::iid))
            *obj = static_cast<IParameterFlags*>(this);
        if (!*obj)
            return -1;
        ++references;
        return 0;
    }
    int32 addRef() override { return ++references; }
    // Reaching zero has no effect here; whoever made the parameter also destroys it.
    int32 release() override { return --references; }
    IParameter* parameter() { return static_cast<IParameter*>(static_cast<IValue*>(this)); }

    // IParameter
    void getTextBuffer(char* buffer) override
    {
        log.push_back(name + " getTextBuffer");
        // At most 127 characters and a terminator are written, so the caller must supply 128
        // bytes.
        std::snprintf(buffer, 128, "%.127s", text.c_str());
    }
    void setText(const char* newText) override { log.push_back(name + " setText " + newText); }
    int32 getIntValue() override { return value; }
    void edit(int32 v) override
    {
        log.push_back(name + " edit " + std::to_string(v));
        // The number is stored as given, without holding it to the minimum and maximum, so a test
        // sees exactly what the host sent.
        value = v;
    }
    int32 getIntMin() override { return minimum; }
    int32 getIntMax() override { return maximum; }
    void setPlugTarget(FUnknown*, int32) override {}
    // IValue
    int32 getNumberType() override { return 1; }
    int32 getTag() override { return 0; }
    void enableChanges(bool state) override { log.push_back(name + " enableChanges " + (state ? "1" : "0")); }
    void setEnabled(bool) override {}
    bool isEnabled() override { return true; }
    void markEdit(bool begin) override
    {
        log.push_back(name + " markEdit " + (begin ? "1" : "0"));
        editing = begin;
    }
    bool isEditing() override { return editing; }
    void copyText(char* dst, int32* size) override
    {
        // A call without a destination only asks for the size, terminator included: "three" gives
        // 5 + 1 = 6, plus reportExtra.
        if (!dst && size) {
            *size = int32(text.size()) + 1 + reportExtra;
            return;
        }
        if (!dst)
            return;
        // One byte is kept for the terminator. A size of 4 leaves room for 3, so "three" arrives
        // as "thr"; a size of 0 or less is treated as 1 and writes only the terminator. Without a
        // size the whole text is copied, and the caller must have the room.
        const size_t room = size ? size_t(std::max<int32>(*size, 1)) - 1 : text.size();
        const size_t count = std::min(room, text.size());
        std::memcpy(dst, text.data(), count);
        dst[count] = '\0';
    }
    void setTextNotify(const char*, bool) override {}
    // The notify flag is only logged. Connected controllers hear nothing from here; that happens
    // in change.
    void setValueNotify(int32 v, bool notify) override
    {
        log.push_back(name + " setValueNotify " + std::to_string(v) + (notify ? " 1" : " 0"));
        value = v;
    }
    void setIntMin(int32 v) override
    {
        log.push_back(name + " setIntMin " + std::to_string(v));
        minimum = v;
    }
    void setIntMax(int32 v) override
    {
        log.push_back(name + " setIntMax " + std::to_string(v));
        maximum = v;
    }
    float getFloatValue() override { return float(value); }
    void setFloatValue(float, bool) override {}
    float getFloatMin() override { return float(minimum); }
    float getFloatMax() override { return float(maximum); }
    void setFloatMin(float) override {}
    void setFloatMax(float) override {}
    // A fixed answer that does not follow the value, so it can be told apart from a number worked
    // out from value and range.
    float getNormalized() override { return 0.25f; }
    void setNormalizedNotify(float x, bool notify) override
    {
        // std::to_string writes six decimals, so 0.5 appears in the log as 0.500000.
        log.push_back(name + " setNormalizedNotify " + std::to_string(x) + (notify ? " 1" : " 0"));
    }
    // IParameterConnection
    void connect(IPlugController* controller) override
    {
        log.push_back(name + " connect");
        // The pointer is kept without a reference, so a controller must disconnect before it goes
        // away. Connecting twice makes it hear each change twice.
        connected.push_back(controller);
    }
    void disconnect(IPlugController* controller) override
    {
        log.push_back(name + " disconnect");
        // Removes all entries for this controller, so one disconnect undoes repeated connects.
        std::erase(connected, controller);
    }
    // IParameterFlags
    int32 reserved1() override { return 0; }
    int32 reserved2() override { return 0; }
    void setFlag(int32 flag, bool state) override
    {
        log.push_back(name + " setFlag " + std::to_string(flag) + (state ? " 1" : " 0"));
    }

    // The component's side of a change: every connected controller hears.
    void change(int32 v)
    {
        // The value is set before the controllers are told, so one that reads it from inside the
        // call gets the new number.
        value = v;
        // The loop runs over the live list, so a controller must not connect or disconnect while
        // it is being told.
        for (IPlugController* controller : connected)
            controller->parameterChanged();
    }

    Log& log;
    std::string name;
    bool valueFace;
    bool connection;
    bool flags;
    int32 value = 3;
    int32 minimum = 0;
    int32 maximum = 10;
    bool editing = false;
    // Added to the size that copyText reports, so a test can make the parameter claim more room
    // than its text needs.
    int32 reportExtra = 0;
    std::string text = "three";
    std::vector<IPlugController*> connected;
    // Only the count is atomic. The log and the other fields have no locking.
    std::atomic<int32> references{1};
};

// The component's view: it draws a red frame filled blue, a green ellipse and
// its name through the draw context, takes clicks and reports its size.
class HostedView : public IHostedView, public IPlugView2
{
public:
    explicit HostedView(Log& log) : log(log) {}
    virtual ~HostedView() = default;

    int32 queryInterface(const uint8* iid, void** obj) override
    {
        *obj = nullptr;
        // The base interface is answered with the IHostedView side, the same pointer that
        // unknown() returns. With withEditorFaces off this is the only query that succeeds.
        if (answers(iid, FUnknown::iid))
            *obj = static_cast<IHostedView*>(this);
        else if (withEditorFaces && (answers(iid, IPlugView::iid) || answers(iid, IPlugView2::iid)))
            *obj = static_cast<IPlugView2*>(this);
        if (!*obj)
            return -1;
        ++references;
        return 0;
    }
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }
    FUnknown* unknown() { return static_cast<IHostedView*>(this); }

    void draw(IDrawContext* context, const int32* update) override
    {
        log.push_back("draw " + std::to_string(update[0]) + "," + std::to_string(update[1]) + "," +
                      std::to_string(update[2]) + "," + std::to_string(update[3]));
        // The corners are left, top, right and bottom, so this is 20 wide and 10 high. The shapes
        // are always drawn whole and in the same place; the update area is only logged.
        const int32 box[4] = {2, 2, 22, 12};
        context->setPen(0xFF0000, 1, 1.0f);
        context->setBrush(0x0000FF, 1.0f);
        context->drawRect(box, 2);
        const int32 oval[4] = {30, 2, 50, 22};
        // Only the brush changes here, so the pen set for the rectangle is still in force for the
        // ellipse.
        context->setBrush(0x00FF00, 1.0f);
        context->drawEllipse(oval, 1);
    }
    int32 onMouseDown(int32 x, int32 y, int32 modifiers) override
    {
        log.push_back("mouse " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(modifiers));
        // 0 means that the click was taken and 1 that it was not, as for the wheel below.
        return clicksHandled ? 0 : 1;
    }
    // IPlugView
    int32 attachToWindow(void*) override
    {
        log.push_back("attached");
        return 0;
    }
    int32 detach() override
    {
        log.push_back("removed");
        return 0;
    }
    int32 idle() override
    {
        log.push_back("idle");
        return 0;
    }
    int32 wheel(float distance) override
    {
        // The cast drops the fraction, so a distance of 0.5 is logged as "wheel 0".
        log.push_back("wheel " + std::to_string(int(distance)));
        return wheelHandled ? 0 : 1;
    }
    int32 keyDown(int32 character, int32 virtualKey, int32 modifiers) override
    {
        log.push_back("keyDown " + std::to_string(character) + " " + std::to_string(virtualKey) + " " +
                      std::to_string(modifiers));
        return 0;
    }
    int32 setSize(PlugViewRect* rect) override
    {
        // Only width and height are logged: a rectangle from 10,10 to 70,40 gives "size 60x30",
        // wherever it lies.
        log.push_back("size " + std::to_string(rect->right - rect->left) + "x" + std::to_string(rect->bottom - rect->top));
        return 0;
    }
    // IPlugView2
    int32 setFocus(bool gained) override
    {
        log.push_back(gained ? "focus 1" : "focus 0");
        return 0;
    }
    int32 getPreferredSize(PlugViewRect* size) override
    {
        *size = preferred;
        return 0;
    }
    // The frame is neither kept nor logged, so this view never asks its host for a new size.
    int32 setPlugFrame(IPlugFrame*) override { return 0; }
    int32 keyUp(int32 character, int32, int32) override
    {
        log.push_back("keyUp " + std::to_string(character));
        return 0;
    }

    Log& log;
    bool withEditorFaces = true;
    bool clicksHandled = true;
    bool wheelHandled = true;
    PlugViewRect preferred{0, 0, 60, 30};
    std::atomic<int32> references{1};
};

// The component's controller object with every optional interface.
class Controller : public IPlugController,
                   public IPlugConditions,
                   public IPlugSubControllers,
                   public IPlugPersistence,
                   public IPlugCommandHandler,
                   public IPlugApplyHandler,
                   public IPlugViewNodeFactory,
                   public IPlugViewFactory
{
public:
    explicit Controller(Log& log) : log(log) {}
    virtual ~Controller() = default;

    int32 queryInterface(const uint8* iid, void** obj) override
    {
        *obj = nullptr;
        // Each base brings its own FUnknown, so one of them has to stand for the object. It is the
        // IPlugController side, as in unknown(), which keeps the identity the same for every
        // caller.
        if (answers(iid, FUnknown::iid) || answers(iid, IPlugController::iid))
            *obj = static_cast<IPlugController*>(this);
        else if (withConditions && answers(iid, IPlugConditions::iid))
            *obj = static_cast<IPlugConditions*>(this);
        else if (withSubControllers && answers(iid, IPlugSubControllers::iid))
            *obj = static_cast<IPlugSubControllers*>(this);
        else if (withPersistence && answers(iid, IPlugPersistence::iid))
            *obj = static_cast<IPlugPersistence*>(this);
        else if (answers(iid, IPlugCommandHandler::iid))
            *obj = static_cast<IPlugCommandHandler*>(this);
        else if (withApply && answers(iid, IPlugApplyHandler::iid))
            *obj = static_cast<IPlugApplyHandler*>(this);
        else if (withNodeFactory && answers(iid, IPlugViewNodeFactory::iid))
            *obj = static_cast<IPlugViewNodeFactory*>(this);
        else if (withViewFactory && answers(iid, IPlugViewFactory::iid))
            *obj = static_cast<IPlugViewFactory*>(this);
        // An interface that is switched off ends up here just like an unknown id, so the host
        // cannot tell the two apart.
        if (!*obj)
            return -1;
        ++references;
        return 0;
    }
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }
    FUnknown* unknown() { return static_cast<IPlugController*>(this); }

    int32 getParameter(const char* name, IParameter** out) override
    {
        log.push_back(std::string("getParameter ") + name);
        *out = nullptr;
        // The parameter is lent without an added reference, so the caller must not release it on
        // account of this call. getController below does add one.
        const auto found = parameters.find(name);
        if (found == parameters.end())
            return 1;
        *out = found->second;
        return 0;
    }
    int32 parameterChanged() override { return 0; }
    // Both condition interfaces answer the same conditions.
    int32 checkCondition(const char* name) override { return std::strcmp(name, "hasMeter") == 0 ? 0 : 1; }
    int32 getController(const char* name, FUnknown** out) override
    {
        log.push_back(std::string("getController ") + name);
        *out = nullptr;
        // The name is checked only when a sub-controller is set; otherwise every request fails and
        // the output stays null.
        if (!sub || std::strcmp(name, "Voice") != 0)
            return 1;
        // The reference belongs to the caller, who has to release it.
        sub->addRef();
        *out = sub;
        return 0;
    }
    void getClassID(uint8* id) override { FUID(0x0123ABCD, 0x45670000, 0x89AB0000, 0xCDEF0001).copyTo(id); }
    int32 saveState(IAttributes*) override
    {
        log.push_back("saveState");
        // Nothing is written to the attributes. The result can be set, so a test can let saving
        // fail.
        return saveResult;
    }
    int32 loadState(IAttributes*) override
    {
        log.push_back("loadState");
        return 0;
    }
    int32 interpretCommand(const char* category, const char* name, bool checkOnly) override
    {
        // The prefix tells a question from an order: with checkOnly set the entry reads "can
        // Edit|Copy", otherwise "do Edit|Copy". Both get the same result.
        log.push_back(std::string(checkOnly ? "can " : "do ") + category + "|" + name);
        return commandResult;
    }
    int32 apply() override
    {
        log.push_back("apply");
        return applyResult;
    }
    int32 createView(const char* name, int32* rect, IViewNode** inout) override
    {
        // The argument works both ways: it brings in the node that describes the view and may take
        // back a view. The node is therefore read first, before the pointer can be replaced.
        IViewNode* node = *inout;
        // A missing color shows as -1. With a width of 60, a height of 30 and no properties, an
        // entry looks like "createView Scope 60x30 title=... color=-1 props=0".
        log.push_back(std::string("createView ") + name + " " + std::to_string(rect[2] - rect[0]) + "x" +
                      std::to_string(rect[3] - rect[1]) + " title=" + node->getTitle() +
                      " color=" + std::to_string(node->getIntAttribute("color", -1)) +
                      " props=" + std::to_string(node->countProperties()));
        if (viewFor && std::strcmp(name, "Scope") == 0) {
            // The reference goes to the caller along with the pointer. What is put back is not
            // really a node, so the caller may use it only as an FUnknown and query it for more.
            // For other names the node stays in place and the result is still 0.
            viewFor->addRef();
            *inout = reinterpret_cast<IViewNode*>(viewFor);
        }
        return 0;
    }
    // IPlugViewFactory: a component view for "Scope".
    int32 createView(const char* name, int32* rect, IPlugView** out) override
    {
        // This overload differs from the one above only in its last parameter. The log uses
        // another word, createPlugView, so that the test can see which factory was asked.
        log.push_back(std::string("createPlugView ") + name + " " + std::to_string(rect[2] - rect[0]));
        *out = nullptr;
        if (!viewFor || std::strcmp(name, "Scope") != 0)
            return 1;
        void* face = nullptr;
        // A successful query already adds the reference that the caller receives, so no addRef
        // follows. A view that does not offer IPlugView makes the call fail and leaves the output
        // null.
        if (viewFor->queryInterface(IPlugView::iid.bytes(), &face) != 0)
            return 1;
        *out = static_cast<IPlugView*>(face);
        return 0;
    }

    Log& log;
    std::map<std::string, IParameter*> parameters;
    // Held without a reference, so the test must keep the object alive as long as it is set here.
    FUnknown* sub = nullptr;
    // What createView puts back for "Scope" (a host view or a component view).
    FUnknown* viewFor = nullptr;
    // Each switch hides one optional interface from queryInterface. They have to be set before the
    // host queries, since a pointer already handed out keeps working.
    bool withConditions = true;
    bool withSubControllers = true;
    bool withPersistence = true;
    bool withApply = true;
    bool withNodeFactory = true;
    // Off by default, so that "Scope" is made by the node factory unless a test chooses this way.
    bool withViewFactory = false;
    int32 commandResult = 0;
    int32 applyResult = 0;
    int32 saveResult = 0;
    std::atomic<int32> references{1};
};

// The component itself: its description, its controller and its resources.
class Component : public IPlugGuiProvider, public IPlugResources
{
public:
    Component(Log& log, Controller& controller) : log(log), controller(controller) {}
    virtual ~Component() = default;

    int32 queryInterface(const uint8* iid, void** obj) override
    {
        *obj = nullptr;
        if (answers(iid, FUnknown::iid) || answers(iid, IPlugGuiProvider::iid))
            *obj = static_cast<IPlugGuiProvider*>(this);
        else if (answers(iid, IPlugResources::iid))
            *obj = static_cast<IPlugResources*>(this);
        if (!*obj)
            return -1;
        ++references;
        return 0;
    }
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }
    FUnknown* unknown() { return static_cast<IPlugGuiProvider*>(this); }

    int32 getController(int32, FUnknown** out) override
    {
        // A reference is added for the caller. The index is ignored, so every index gives the same
        // controller.
        controller.addRef();
        *out = controller.unknown();
        return 0;
    }
    int32 getDescription(int32 index, char* name, char* text, int32* size) override
    {
        // There is a single description, at index 0; any other index fails, which ends a host's
        // search through them.
        if (index != 0)
            return 1;
        // Name and text are optional, so a host can ask for the name and size first, make room,
        // and then call again for the text.
        if (name) {
            std::memset(name, 'T', 128);  // no terminator: the host's buffer must hold it
            // The terminator is copied along when it fits: "Main" fills 5 bytes and leaves 123
            // letters T behind it. A name of 128 characters or more fills the field and has no
            // terminator.
            std::memcpy(name, templateName.c_str(), std::min<size_t>(templateName.size() + 1, 128));
            // The size is written only together with the name. It is the length plus the
            // terminator unless reportedSize is set, which lets a test report a wrong size.
            if (size)
                *size = reportedSize ? reportedSize : int32(description.size()) + 1;
        }
        // The whole description and its terminator are copied without regard to size, so the
        // buffer must hold that many bytes even when reportedSize claims fewer.
        if (text)
            std::memcpy(text, description.c_str(), description.size() + 1);
        return 0;
    }
    // IPlugResources
    int32 reserved1() override { return 0; }
    int32 reserved2() override { return 0; }
    int32 readResource(const char* path, void* buffer, int32* size) override
    {
        log.push_back(std::string("readResource ") + path + (buffer ? " data" : " size"));
        const auto found = resources.find(path);
        if (found == resources.end())
            return 1;
        // Without a buffer the call reports the size in bytes. With one, size is read as the room
        // available and the smaller of the two lengths is copied, so size must not be null in
        // either case.
        if (!buffer)
            *size = int32(found->second.size());
        else
            std::memcpy(buffer, found->second.data(), std::min<size_t>(size_t(*size), found->second.size()));
        return 0;
    }

    Log& log;
    Controller& controller;
    std::string templateName = "Main";
    std::string description;
    int32 reportedSize = 0;
    // The strings hold raw bytes. Their own length is used, so zero bytes inside a picture do not
    // cut it short.
    std::map<std::string, std::string> resources;
    std::atomic<int32> references{1};
};

// A component that makes its own editor view.
class EditorComponent : public IPlugEditorProvider
{
public:
    explicit EditorComponent(HostedView& view) : view(view) {}
    virtual ~EditorComponent() = default;

    int32 queryInterface(const uint8* iid, void** obj) override
    {
        *obj = nullptr;
        // There is one face only, so the id is checked first and the rest of the function is the
        // success path.
        if (!answers(iid, FUnknown::iid) && !answers(iid, IPlugEditorProvider::iid))
            return -1;
        *obj = static_cast<IPlugEditorProvider*>(this);
        ++references;
        return 0;
    }
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }
    FUnknown* unknown() { return static_cast<IPlugEditorProvider*>(this); }

    int32 getViewRect(int32, int32* rect) override
    {
        // Copies all four numbers, so the caller's array must have room for four; the default is
        // 120 wide and 80 high.
        std::copy(std::begin(viewRect), std::end(viewRect), rect);
        return 0;
    }
    int32 createView(int32, int32*, IPlugView** out) override
    {
        // The same view is handed out on every call, each time with a new reference for the
        // caller. The requested rectangle is ignored.
        view.addRef();
        *out = static_cast<IPlugView2*>(&view);
        return 0;
    }

    // Kept as a plain reference, so the view must outlive this component.
    HostedView& view;
    int32 viewRect[4] = {10, 20, 130, 100};
    std::atomic<int32> references{1};
};

}  // namespace plugfixture
