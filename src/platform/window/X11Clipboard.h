#pragma once
#include <string>

#include "platform/window/ClipboardBackend.h"

// Xlib's headers define None, True, Status and the like as macros: include
// this header after every other header of ours.
#include <X11/Xlib.h>

namespace tw::platform {

// The CLIPBOARD selection on the X11 backend's connection, served from the
// main loop: the backend hands every event it takes from the queue to
// handleX11ClipboardEvent first, which takes the selection events
// (requests, loss of ownership, answers) and the property changes of
// incremental transfers. Main thread only.
bool handleX11ClipboardEvent(Display* display, XEvent& event);

// What another client's answer property holds, judged from its type (an INCR
// announcement or not), format and data as XGetWindowProperty gives them
// (32-bit items as longs) with `after` bytes left unread: 8-bit data become
// bytes, 32-bit data their first number (an INCR announcement may carry none:
// 0, the size unknown). False for any other format, for 32-bit data without a
// number that announces nothing, and for data not read whole.
bool decodeX11SelectionProperty(bool incremental, int format, const unsigned char* data, unsigned long count,
                                unsigned long after, std::string& bytes, long& number);
// The STRING target's text (Latin-1) as UTF-8.
std::string x11Latin1ToUtf8(const std::string& latin1);

}  // namespace tw::platform
