#pragma once
#include <cstdint>

namespace tw::platform {

// The application asks for the user's attention (its icon in the task bar
// or dock marked) while it is in the background, and ends the request. The
// requests are recorded for every backend; on X11 the application's windows
// get the state _NET_WM_STATE_DEMANDS_ATTENTION (through the window manager,
// or on the windows themselves where none runs). Main thread.
void requestUserAttention(bool on);
// True while a request is up.
bool isUserAttentionRequested();
// Requests made since start (or since resetUserAttention).
uint32_t countUserAttentionRequests();
void resetUserAttention();

}  // namespace tw::platform
