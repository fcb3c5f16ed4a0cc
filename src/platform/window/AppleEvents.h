#pragma once
#include <string>
#include <vector>

#include "platform/window/EventManager.h"

namespace tw::platform {

// Requests from outside the program, delivered as events of the class
// kEventClassAppleEvent (kind kEventAppleEvent) through the event queue to
// the application target, where processAppleEvent hands each to the handler
// installed for its event class and id. Sources on this platform: the
// command line and a second start of the application ('odoc'), the stop
// signals SIGTERM and SIGINT ('quit' with the reason kQuitReasonStopSignal),
// the display server's screen changes ('cnfg'), and the application menu's
// Preferences item ('pref'). Posting works from any thread; handlers run on
// the main thread.
inline constexpr uint32 kCoreEventClass = fourCharCode("aevt");
inline constexpr uint32 kAEOpenApplication = fourCharCode("oapp");
inline constexpr uint32 kAEOpenDocuments = fourCharCode("odoc");
inline constexpr uint32 kAEPrintDocuments = fourCharCode("pdoc");
inline constexpr uint32 kAEQuitApplication = fourCharCode("quit");
inline constexpr uint32 kAEShowPreferences = fourCharCode("pref");
inline constexpr uint32 kAEDisplayConfiguration = fourCharCode("cnfg");

inline constexpr EventParamName kEventParamAEEventClass = fourCharCode("evcl");
inline constexpr EventParamName kEventParamAEEventID = fourCharCode("evid");
inline constexpr EventParamName kEventParamAEQuitReason = fourCharCode("why?");
inline constexpr EventParamType typeType = fourCharCode("type");
// The documents of 'odoc' and 'pdoc': UTF-8 paths, each ended by a NUL,
// as the direct object.
inline constexpr EventParamType typePathList = fourCharCode("pths");

inline constexpr uint32 kQuitReasonStopSignal = fourCharCode("stop");

inline constexpr EventStatus errAEEventNotHandled = -1708;
inline constexpr EventStatus errAEDescNotFound = -1701;
inline constexpr EventStatus userCanceledErr = -128;

using AppleEventHandler = EventStatus (*)(EventRef event, void* userData);

// One handler per (class, id); a second install replaces the first.
EventStatus installAppleEventHandler(uint32 eventClass, uint32 eventId, AppleEventHandler handler, void* userData);
EventStatus removeAppleEventHandler(uint32 eventClass, uint32 eventId);
bool hasAppleEventHandler(uint32 eventClass, uint32 eventId);
// The handler's answer, errAEEventNotHandled without one.
EventStatus processAppleEvent(EventRef event);

EventRef createAppleEvent(uint32 eventClass, uint32 eventId);
uint32 getAppleEventClass(EventRef event);
uint32 getAppleEventId(EventRef event);
void setAppleEventPaths(EventRef event, const std::vector<std::string>& paths);
// False when the event has no path list.
bool getAppleEventPaths(EventRef event, std::vector<std::string>& paths);
// Builds and posts one; any thread.
void postAppleEvent(uint32 eventClass, uint32 eventId, const std::vector<std::string>* paths = nullptr,
                    uint32 quitReason = 0);

// From now on each stop signal (StopSignals.h, installed by the program)
// posts a 'quit' event with kQuitReasonStopSignal, which also ends a wait
// of the event loop. Ends with stopWatchingStopSignals.
void watchStopSignals();
void stopWatchingStopSignals();
// The displays changed: a 'cnfg' event follows.
void postDisplayConfigurationChanged();

}  // namespace tw::platform
