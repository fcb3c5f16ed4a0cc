/*
 * Gives compile-time names to the integers that describe an event, the values it carries and the
 * outcome of handling it. A class and a kind together pick the handlers that run, a parameter name
 * together with a type picks a value out of the event, and an EventStatus reports how it went. The
 * aliases are plain integers, so the compiler doesn't notice a class passed as a kind or a name
 * passed as a type. Equal numbers recur in different groups, and each means something only within
 * its own group.
 */
#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// The numbers the window layer and the framework's view code agree on: event
// classes and kinds, parameter names and types, result codes, window classes
// and attribute bits, window regions and parts, modifier bits. They are part
// of the framework's protocol (handlers dispatch on them, and some reach
// files), so every backend keeps them as they are and translates its own
// system's events into them.

using EventStatus = int32;
using EventClass = uint32;
using EventKind = uint32;
using EventParamName = uint32;
using EventParamType = uint32;
using EventTime = double;  // seconds on the event clock
using WindowClass = uint32;
using WindowAttributes = uint32;
using WindowRegionCode = uint16;
using WindowPartCode = int16;

// receiveNextEvent turns this into a deadline equal to the current time: it polls the backend,
// fires due timers and searches the queue once, then gives up. A matching event already queued is
// still delivered, because the search comes before the deadline check.
inline constexpr EventTime kEventDurationNoWait = 0.0;
// Any negative timeout means no deadline, so the wait ends only when a matching event turns up.
// The timer functions read negative times differently: a negative fire delay counts as 0, a
// negative interval is refused, and a negative next fire time suspends the timer.
inline constexpr EventTime kEventDurationForever = -1.0;

// --- Result codes ---
inline constexpr EventStatus noErr = 0;
inline constexpr EventStatus paramErr = -50;
// No conversion is attempted: getParameter gives this when the type or the byte count differs from
// what was set. An int32 stored as typeSInt32 can't be read as typeUInt32, although both take 4
// bytes.
inline constexpr EventStatus errCoercionFail = -1700;  // a parameter of another type
inline constexpr EventStatus menuItemNotFoundErr = -5622;
// An event can sit in the queue once at a time. Posting it again before it's taken out gives this
// and leaves the queue and the reference count as they were.
inline constexpr EventStatus eventAlreadyPostedErr = -9860;
inline constexpr EventStatus eventClassInvalidErr = -9862;
inline constexpr EventStatus eventHandlerAlreadyInstalledErr = -9866;
inline constexpr EventStatus eventInternalErr = -9868;
// Comes with the caller's buffer untouched, so a default put there beforehand survives a missing
// parameter.
inline constexpr EventStatus eventParameterNotFoundErr = -9870;
// The one status that lets a send continue: a handler returning it passes the event to the next
// handler, unless it has already called the next ones itself. Any other value, noErr or an error,
// ends the chain and becomes the result of the send. It's also the result when no handler took the
// event.
inline constexpr EventStatus eventNotHandledErr = -9874;
inline constexpr EventStatus eventLoopTimedOutErr = -9875;
inline constexpr EventStatus eventNotInQueueErr = -9877;
inline constexpr EventStatus errInvalidWindowRef = -5600;
inline constexpr EventStatus errInvalidWindowGroup = -5616;
inline constexpr EventStatus hiObjectClassHasInstancesErr = -22081;  // a class with living objects

// --- Event classes ---
inline constexpr EventClass kEventClassMouse = fourCharCode("mous");
inline constexpr EventClass kEventClassKeyboard = fourCharCode("keyb");
inline constexpr EventClass kEventClassApplication = fourCharCode("appl");
inline constexpr EventClass kEventClassCommand = fourCharCode("cmds");
inline constexpr EventClass kEventClassMenu = fourCharCode("menu");
inline constexpr EventClass kEventClassWindow = fourCharCode("wind");
inline constexpr EventClass kEventClassControl = fourCharCode("cntl");
inline constexpr EventClass kEventClassHIObject = fourCharCode("hiob");
inline constexpr EventClass kEventClassAppleEvent = fourCharCode("eppc");
inline constexpr EventClass kEventClassVolume = fourCharCode("vol ");

// --- Event kinds ---
// Mouse.
inline constexpr EventKind kEventMouseDown = 1;
// Kind numbers are unique only within a class: 2 is a mouse-up here, a key repeat for the keyboard
// class and a deactivation for the application class. Compare class and kind together, as handlers
// do with an EventTypeSpec.
inline constexpr EventKind kEventMouseUp = 2;
inline constexpr EventKind kEventMouseMoved = 5;
inline constexpr EventKind kEventMouseDragged = 6;
inline constexpr EventKind kEventMouseEntered = 8;
inline constexpr EventKind kEventMouseExited = 9;
inline constexpr EventKind kEventMouseWheelMoved = 10;
// Keyboard.
inline constexpr EventKind kEventRawKeyDown = 1;
inline constexpr EventKind kEventRawKeyRepeat = 2;
inline constexpr EventKind kEventRawKeyUp = 3;
inline constexpr EventKind kEventRawKeyModifiersChanged = 4;
// Application.
inline constexpr EventKind kEventAppActivated = 1;
inline constexpr EventKind kEventAppDeactivated = 2;
inline constexpr EventKind kEventAppQuit = 3;
// Command.
inline constexpr EventKind kEventCommandProcess = 1;
// Apple event (a message from another process).
inline constexpr EventKind kEventAppleEvent = 1;
// Menu.
inline constexpr EventKind kEventMenuBeginTracking = 1;
inline constexpr EventKind kEventMenuEndTracking = 2;
inline constexpr EventKind kEventMenuOpening = 4;
inline constexpr EventKind kEventMenuMatchKey = 7;
// Volume.
inline constexpr EventKind kEventVolumeMounted = 1;
inline constexpr EventKind kEventVolumeUnmounted = 2;
// Window.
inline constexpr EventKind kEventWindowUpdate = 1;
inline constexpr EventKind kEventWindowDrawContent = 2;
inline constexpr EventKind kEventWindowActivated = 5;
inline constexpr EventKind kEventWindowDeactivated = 6;
inline constexpr EventKind kEventWindowGetClickActivation = 7;
inline constexpr EventKind kEventWindowShown = 24;
inline constexpr EventKind kEventWindowHidden = 25;
inline constexpr EventKind kEventWindowBoundsChanging = 26;
inline constexpr EventKind kEventWindowBoundsChanged = 27;
inline constexpr EventKind kEventWindowResizeStarted = 28;
inline constexpr EventKind kEventWindowResizeCompleted = 29;
inline constexpr EventKind kEventWindowDragStarted = 30;
inline constexpr EventKind kEventWindowDragCompleted = 31;
inline constexpr EventKind kEventWindowClickDragRgn = 32;
inline constexpr EventKind kEventWindowClickResizeRgn = 33;
inline constexpr EventKind kEventWindowClickCollapseRgn = 34;
inline constexpr EventKind kEventWindowClickCloseRgn = 35;
inline constexpr EventKind kEventWindowClickZoomRgn = 36;
inline constexpr EventKind kEventWindowCollapse = 66;
inline constexpr EventKind kEventWindowCollapsed = 67;
inline constexpr EventKind kEventWindowExpand = 69;
inline constexpr EventKind kEventWindowExpanded = 70;
inline constexpr EventKind kEventWindowClose = 72;
inline constexpr EventKind kEventWindowClosed = 73;
inline constexpr EventKind kEventWindowZoom = 75;
inline constexpr EventKind kEventWindowZoomed = 76;
inline constexpr EventKind kEventWindowGetMinimumSize = 81;
inline constexpr EventKind kEventWindowGetMaximumSize = 82;
inline constexpr EventKind kEventWindowHandleContentClick = 85;
inline constexpr EventKind kEventWindowCollapsing = 86;
inline constexpr EventKind kEventWindowGetRegion = 1002;
// Control (native views).
inline constexpr EventKind kEventControlHitTest = 3;
inline constexpr EventKind kEventControlDraw = 4;
inline constexpr EventKind kEventControlGetClickActivation = 17;
inline constexpr EventKind kEventControlTrack = 51;
inline constexpr EventKind kEventControlDragEnter = 18;
inline constexpr EventKind kEventControlDragWithin = 19;
inline constexpr EventKind kEventControlDragLeave = 20;
inline constexpr EventKind kEventControlDragReceive = 21;
inline constexpr EventKind kEventControlGetPartRegion = 101;
inline constexpr EventKind kEventControlBoundsChanged = 154;
// To a view when a sub-view joined it (kEventParamControlSubControl).
inline constexpr EventKind kEventControlAddedSubControl = 152;
// To a view when a sub-view is about to leave it (kEventParamControlSubControl);
// the sub-view is still there and alive while the handlers run.
inline constexpr EventKind kEventControlRemovingSubControl = 153;
inline constexpr EventKind kEventControlInitialize = 1000;
// Object life of native views made from a registered class.
inline constexpr EventKind kEventHIObjectConstruct = 1;
inline constexpr EventKind kEventHIObjectInitialize = 2;
inline constexpr EventKind kEventHIObjectDestruct = 3;

// --- Parameter names ---
inline constexpr EventParamName kEventParamDirectObject = fourCharCode("----");
// The code "wind" is also the window event class and typeWindowRef. That's no clash, because an
// event compares names with names and types with types, and its class is held in a field of its
// own.
inline constexpr EventParamName kEventParamWindowRef = fourCharCode("wind");
inline constexpr EventParamName kEventParamMouseLocation = fourCharCode("mloc");
inline constexpr EventParamName kEventParamWindowMouseLocation = fourCharCode("wmou");
inline constexpr EventParamName kEventParamMouseButton = fourCharCode("mbtn");
inline constexpr EventParamName kEventParamClickCount = fourCharCode("ccnt");
inline constexpr EventParamName kEventParamMouseWheelAxis = fourCharCode("mwax");
inline constexpr EventParamName kEventParamMouseWheelDelta = fourCharCode("mwdl");
inline constexpr EventParamName kEventParamKeyModifiers = fourCharCode("kmod");
inline constexpr EventParamName kEventParamKeyCode = fourCharCode("kcod");
inline constexpr EventParamName kEventParamKeyMacCharCodes = fourCharCode("kchr");
// Which bits it holds depends on the event: window bounds events use the kWindowBoundsChange bits,
// view bounds events the kControlBoundsChange bits.
inline constexpr EventParamName kEventParamAttributes = fourCharCode("attr");
inline constexpr EventParamName kEventParamOriginalBounds = fourCharCode("orgb");
inline constexpr EventParamName kEventParamPreviousBounds = fourCharCode("prvb");
inline constexpr EventParamName kEventParamCurrentBounds = fourCharCode("crct");
inline constexpr EventParamName kEventParamDimensions = fourCharCode("mnds");
inline constexpr EventParamName kEventParamWindowPartCode = fourCharCode("wpar");
inline constexpr EventParamName kEventParamWindowRegionCode = fourCharCode("wshp");
inline constexpr EventParamName kEventParamClickActivation = fourCharCode("clac");
inline constexpr EventParamName kEventParamControlPart = fourCharCode("cprt");
inline constexpr EventParamName kEventParamCGContextRef = fourCharCode("cntx");
inline constexpr EventParamName kEventParamRgnHandle = fourCharCode("rgnh");
inline constexpr EventParamName kEventParamControlRegion = fourCharCode("crgn");
inline constexpr EventParamName kEventParamControlSubControl = fourCharCode("csub");  // typeHIObjectRef
inline constexpr EventParamName kEventParamControlWouldAcceptDrop = fourCharCode("cldg");
inline constexpr EventParamName kEventParamDragRef = fourCharCode("drag");
inline constexpr EventParamName kEventParamHIObjectInstance = fourCharCode("hioi");
// The headless backend's destination of a user drag or resize (a ShortRect
// of the new content bounds); other backends track the pointer instead.
inline constexpr EventParamName kEventParamUserBounds = fourCharCode("twUB");

// --- Parameter types ---
inline constexpr EventParamType typeBoolean = fourCharCode("bool");     // bool
// The length varies, and getParameter wants the exact byte count that was set, so the reader has
// to know it beforehand. A terminating zero is there only if the sender counted it in.
inline constexpr EventParamType typeChar = fourCharCode("TEXT");        // char bytes
inline constexpr EventParamType typeSInt16 = fourCharCode("shor");      // int16
inline constexpr EventParamType typeSInt32 = fourCharCode("long");      // int32
inline constexpr EventParamType typeUInt32 = fourCharCode("magn");      // uint32
inline constexpr EventParamType typeFloat = fourCharCode("sing");       // float
// The event copies the pointer's bytes, not what it points to, and takes no hold on the target.
// This goes for the other pointer types below too: the object must stay alive as long as the
// event, or a copy of it, may be read.
inline constexpr EventParamType typeVoidPtr = fourCharCode("void");     // void*
inline constexpr EventParamType typeQDPoint = fourCharCode("QDpt");     // ShortPoint
inline constexpr EventParamType typeQDRectangle = fourCharCode("qdrt"); // ShortRect
inline constexpr EventParamType typeHIPoint = fourCharCode("hipt");     // FloatPoint
inline constexpr EventParamType typeHIRect = fourCharCode("hirc");      // FloatRect
inline constexpr EventParamType typeMouseButton = fourCharCode("mbtn"); // uint16
inline constexpr EventParamType typeMouseWheelAxis = fourCharCode("mwax");  // uint16
inline constexpr EventParamType typeWindowRef = fourCharCode("wind");   // WindowRef
inline constexpr EventParamType typeWindowPartCode = fourCharCode("wpar");  // WindowPartCode
inline constexpr EventParamType typeWindowRegionCode = fourCharCode("wshp");  // WindowRegionCode
inline constexpr EventParamType typeClickActivationResult = fourCharCode("clac");  // uint32
inline constexpr EventParamType typeControlPartCode = fourCharCode("cprt");  // int16
inline constexpr EventParamType typeCGContextRef = fourCharCode("cntx"); // void* (the draw layer's context)
inline constexpr EventParamType typeQDRgnHandle = fourCharCode("rgnh"); // PixelRegion*
inline constexpr EventParamType typeDragRef = fourCharCode("drag");     // void* (the drag layer's drag)
inline constexpr EventParamType typeHIObjectRef = fourCharCode("hobr"); // NativeView*
inline constexpr EventParamType typeHICommand = fourCharCode("hcmd");   // CommandRecord
inline constexpr EventParamType typeMenuRef = fourCharCode("menu");     // NativeMenu* (MenuWindows.h)
inline constexpr EventParamType typeFSVolumeRefNum = fourCharCode("voln");  // int16

// --- Mouse buttons, wheel axes, modifier bits ---
inline constexpr uint16 kEventMouseButtonPrimary = 1;
inline constexpr uint16 kEventMouseButtonSecondary = 2;
inline constexpr uint16 kEventMouseButtonTertiary = 3;
// Axes count from 0, while buttons count from 1. A variable left at 0 reads as the X axis, so
// check that kEventParamMouseWheelAxis was really found before using the value.
inline constexpr uint16 kEventMouseWheelAxisX = 0;
inline constexpr uint16 kEventMouseWheelAxisY = 1;

// One bit each, combined with or: command and shift together give 0x100 | 0x200 = 0x300. Test with
// and, not with equality, since alphaLock (0x400) may be set alongside and would make it 0x700.
inline constexpr uint32 cmdKey = 0x100;
inline constexpr uint32 shiftKey = 0x200;
inline constexpr uint32 alphaLock = 0x400;
inline constexpr uint32 optionKey = 0x800;
inline constexpr uint32 controlKey = 0x1000;
// The right-hand keys have bits of their own. A test for shiftKey alone doesn't see 0x2000, so
// code that accepts either bit has to test shiftKey | rightShiftKey, which is 0x2200.
inline constexpr uint32 rightShiftKey = 0x2000;
inline constexpr uint32 rightOptionKey = 0x4000;
inline constexpr uint32 rightControlKey = 0x8000;

// --- Commands ---
inline constexpr uint32 kHICommandFromMenu = 1;
// What a typeHICommand parameter carries. Events copy it as raw bytes (4 + 4 + 2 + 2 = 12), so it
// has to stay trivially copyable: a string or smart pointer member would be copied without its
// constructor. Sender and reader need the same layout; a changed size is refused on reading, but
// swapped fields of equal size go unnoticed.
struct CommandRecord
{
    uint32 attributes = 0;  // kHICommandFromMenu when chosen from a menu
    uint32 commandId = 0;
    int16 menuId = 0;
    uint16 menuItemIndex = 0;
};

// --- Click activation answers ---
inline constexpr uint32 kDoNotActivateAndIgnoreClick = 0;
// The answers are built from two bits: 1 handles the click, 2 activates. So 3 does both, 0 does
// neither, and answer & 2 tells whether to activate.
inline constexpr uint32 kDoNotActivateAndHandleClick = 1;
inline constexpr uint32 kActivateAndIgnoreClick = 2;
inline constexpr uint32 kActivateAndHandleClick = 3;

// --- Window classes ---
inline constexpr WindowClass kAlertWindowClass = 1;
// Classes are plain numbers, not bits: kModalWindowClass is 3, which isn't a mix of 1 and 2, so
// compare with ==. Some numbers in between, such as 7 and 9, have no name here.
inline constexpr WindowClass kMovableAlertWindowClass = 2;
inline constexpr WindowClass kModalWindowClass = 3;
inline constexpr WindowClass kMovableModalWindowClass = 4;
inline constexpr WindowClass kFloatingWindowClass = 5;
inline constexpr WindowClass kDocumentWindowClass = 6;
inline constexpr WindowClass kUtilityWindowClass = 8;
inline constexpr WindowClass kHelpWindowClass = 10;
inline constexpr WindowClass kSheetWindowClass = 11;
inline constexpr WindowClass kToolbarWindowClass = 12;
inline constexpr WindowClass kPlainWindowClass = 13;
inline constexpr WindowClass kOverlayWindowClass = 14;
inline constexpr WindowClass kSheetAlertWindowClass = 15;
inline constexpr WindowClass kAltPlainWindowClass = 16;
inline constexpr WindowClass kSimpleWindowClass = 18;
inline constexpr WindowClass kDrawerWindowClass = 20;

// --- Window attribute bits ---
inline constexpr WindowAttributes kWindowNoAttributes = 0;
inline constexpr WindowAttributes kWindowCloseBoxAttribute = 1u << 0;
inline constexpr WindowAttributes kWindowHorizontalZoomAttribute = 1u << 1;
inline constexpr WindowAttributes kWindowVerticalZoomAttribute = 1u << 2;
// Two bits, 2 | 4 = 6, so a plain attributes & kWindowFullZoomAttribute is already true when just
// one direction is set. To ask for both, compare the masked value with the constant itself.
inline constexpr WindowAttributes kWindowFullZoomAttribute = (1u << 1) | (1u << 2);
inline constexpr WindowAttributes kWindowCollapseBoxAttribute = 1u << 3;
inline constexpr WindowAttributes kWindowResizableAttribute = 1u << 4;
inline constexpr WindowAttributes kWindowNoTitleBarAttribute = 1u << 9;
inline constexpr WindowAttributes kWindowDoesNotCycleAttribute = 1u << 15;
inline constexpr WindowAttributes kWindowNoActivatesAttribute = 1u << 17;
inline constexpr WindowAttributes kWindowCompositingAttribute = 1u << 19;
inline constexpr WindowAttributes kWindowNoShadowAttribute = 1u << 21;
inline constexpr WindowAttributes kWindowAsyncDragAttribute = 1u << 23;
inline constexpr WindowAttributes kWindowHideOnSuspendAttribute = 1u << 24;
inline constexpr WindowAttributes kWindowStandardHandlerAttribute = 1u << 25;
inline constexpr WindowAttributes kWindowLiveResizeAttribute = 1u << 28;
inline constexpr WindowAttributes kWindowIgnoreClicksAttribute = 1u << 29;

// --- Window regions and parts ---
inline constexpr WindowRegionCode kWindowTitleBarRgn = 0;
// Region codes start at 0 for the title bar, so 0 can't stand for no region; the part codes below
// do keep 0 for no window.
inline constexpr WindowRegionCode kWindowStructureRgn = 32;
inline constexpr WindowRegionCode kWindowContentRgn = 33;
inline constexpr WindowRegionCode kWindowOpaqueRgn = 35;

inline constexpr WindowPartCode inNoWindow = 0;
inline constexpr WindowPartCode inMenuBar = 1;
inline constexpr WindowPartCode inContent = 3;
inline constexpr WindowPartCode inDrag = 4;
inline constexpr WindowPartCode inGrow = 5;
inline constexpr WindowPartCode inGoAway = 6;
inline constexpr WindowPartCode inZoomIn = 7;
inline constexpr WindowPartCode inZoomOut = 8;
inline constexpr WindowPartCode inCollapseBox = 11;

// --- Bounds change attributes (kEventParamAttributes of bounds events) ---
inline constexpr uint32 kWindowBoundsChangeUserDrag = 1u << 0;
// Cause and effect are separate bits and can be set together: a user resize that also moves the
// origin is 2 | 4 | 8 = 14. Test each bit on its own instead of comparing the whole value.
inline constexpr uint32 kWindowBoundsChangeUserResize = 1u << 1;
inline constexpr uint32 kWindowBoundsChangeSizeChanged = 1u << 2;
inline constexpr uint32 kWindowBoundsChangeOriginChanged = 1u << 3;
inline constexpr uint32 kWindowBoundsChangeZoom = 1u << 4;
// Of a view's bounds events (kEventControlBoundsChanged).
inline constexpr uint32 kControlBoundsChangeSizeChanged = 1u << 2;
inline constexpr uint32 kControlBoundsChangePositionChanged = 1u << 3;

// --- Window group attributes ---
inline constexpr uint32 kWindowGroupAttrSelectAsLayer = 1u << 0;
inline constexpr uint32 kWindowGroupAttrMoveTogether = 1u << 1;
inline constexpr uint32 kWindowGroupAttrLayerTogether = 1u << 2;
inline constexpr uint32 kWindowGroupAttrSharedActivation = 1u << 3;
inline constexpr uint32 kWindowGroupAttrHideOnCollapse = 1u << 4;

// --- Native view layout bindings ---
inline constexpr uint16 kHILayoutBindNone = 0;
// The value tells only which end of an axis is meant: top and left are both 1, bottom and right
// both 2. The axis has to come from where the value is kept, so horizontal and vertical bindings
// need separate fields, and one value can't express top and right together.
inline constexpr uint16 kHILayoutBindTop = 1;
inline constexpr uint16 kHILayoutBindLeft = 1;
inline constexpr uint16 kHILayoutBindBottom = 2;
inline constexpr uint16 kHILayoutBindRight = 2;

}  // namespace tw::platform
