// Presenting window pixels on X11: ports draw into MIT-SHM segments when the
// server can attach them, and their pixels go through the socket otherwise.
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <cairo.h>

#include "platform/window/X11Present.h"

// Xlib's headers after every header of ours.
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace tw::platform {

namespace {

// How long a segment may stay with the server before we give up on it.
constexpr auto kCompletionTimeout = std::chrono::seconds(2);

// The handler in place while a segment is attached notes the failure of the
// attach, on the connection that attaches; the errors of every other
// connection go to the handler it stands in for.
bool gAttachFailed = false;
Display* gAttaching = nullptr;
XErrorHandler gBeforeAttach = nullptr;

int onAttachError(Display* display, XErrorEvent* error)
{
    if (display != gAttaching)
        return gBeforeAttach != nullptr ? gBeforeAttach(display, error) : 0;
    gAttachFailed = true;
    return 0;
}

// Ties a segment to the surface whose pixels it holds.
cairo_user_data_key_t gSegmentKey;

}  // namespace

// A segment a port draws into. The surface over it owns it; the presenter
// knows it (owner set) while the server has it attached on the presenter's
// connection.
struct X11Presenter::SharedImage
{
    X11Presenter* owner = nullptr;
    Window window = 0;
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    int width = 0;
    int height = 0;
    int pending = 0;  // puts the server has not finished reading
};

void X11Presenter::connect(Display* connection, Visual* connectionVisual, int connectionDepth, const bool& deadFlag)
{
    display = connection;
    visual = connectionVisual;
    depth = connectionDepth;
    dead = &deadFlag;
    int major = 0;
    int minor = 0;
    Bool pixmaps = False;
    sharedMemory = XShmQueryExtension(display) && XShmQueryVersion(display, &major, &minor, &pixmaps);
    completionType = sharedMemory ? XShmGetEventBase(display) + ShmCompletion : -1;
}

void X11Presenter::disconnect(bool live)
{
    for (auto& [window, image] : images)
    {
        if (live && display != nullptr)
            XShmDetach(display, &image->info);
        image->owner = nullptr;
        image->pending = 0;
    }
    images.clear();
    // Visuals belong to the connection.
    windowVisuals.clear();
    display = nullptr;
    sharedMemory = false;
    completionType = -1;
}

void X11Presenter::detach(SharedImage* image, bool live)
{
    if (image->owner != this)
        return;
    if (live && display != nullptr && !*dead)
        XShmDetach(display, &image->info);
    auto found = images.find(image->window);
    if (found != images.end() && found->second == image)
        images.erase(found);
    image->owner = nullptr;
    image->pending = 0;
}

void X11Presenter::surfaceGone(void* data)
{
    auto* image = static_cast<SharedImage*>(data);
    // The server reads a segment it was given before it handles the
    // detach; our mapping can go at once.
    if (image->owner != nullptr)
        image->owner->detach(image, true);
    if (image->image != nullptr)
    {
        image->image->data = nullptr;  // the segment is unmapped below
        XDestroyImage(image->image);
    }
    if (image->info.shmaddr != nullptr && image->info.shmaddr != reinterpret_cast<char*>(-1))
        shmdt(image->info.shmaddr);
    delete image;
}

void X11Presenter::forget(Window window, bool live)
{
    windowVisuals.erase(window);
    auto found = images.find(window);
    if (found != images.end())
        detach(found->second, live);
}

_cairo_surface* X11Presenter::createSurface(Window window, int width, int height)
{
    if (!sharedMemory || display == nullptr || *dead || width < 1 || height < 1)
        return nullptr;
    // The window's previous segment (of another size) is read by the server
    // before it handles the detach.
    auto found = images.find(window);
    if (found != images.end())
        detach(found->second, true);
    auto* made = new SharedImage;
    made->window = window;
    made->width = width;
    made->height = height;
    const auto [windowVisual, windowDepth] = visualOf(window);
    made->image = XShmCreateImage(display, windowVisual, unsigned(windowDepth), ZPixmap, nullptr, &made->info,
                                  unsigned(width), unsigned(height));
    // Cairo draws 32-bit words in rows of its own alignment.
    if (made->image == nullptr || made->image->bits_per_pixel != 32 || made->image->bytes_per_line % 4 != 0 ||
        made->image->bytes_per_line < cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width))
    {
        surfaceGone(made);
        return nullptr;
    }
    const size_t bytes = size_t(made->image->bytes_per_line) * size_t(height);
    made->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (made->info.shmid < 0)
    {
        surfaceGone(made);
        sharedMemory = false;  // no segments on this connection: the socket from now on
        return nullptr;
    }
    // A new segment is zero-filled: transparent pixels.
    made->info.shmaddr = static_cast<char*>(shmat(made->info.shmid, nullptr, 0));
    if (made->info.shmaddr == reinterpret_cast<char*>(-1))
    {
        shmctl(made->info.shmid, IPC_RMID, nullptr);
        made->info.shmaddr = nullptr;
        surfaceGone(made);
        sharedMemory = false;
        return nullptr;
    }
    made->image->data = made->info.shmaddr;
    made->info.readOnly = True;
    // The attach is checked once, with a round trip, when the segment is made.
    XSync(display, False);
    gAttachFailed = false;
    gAttaching = display;
    gBeforeAttach = XSetErrorHandler(onAttachError);
    const Status sent = XShmAttach(display, &made->info);
    XSync(display, False);
    XSetErrorHandler(gBeforeAttach);
    gAttaching = nullptr;
    // Both sides hold it now (or never will): nobody else can find it, and it
    // goes with the last detach, even when this process dies.
    shmctl(made->info.shmid, IPC_RMID, nullptr);
    if (!sent || gAttachFailed)
    {
        surfaceGone(made);
        sharedMemory = false;
        return nullptr;
    }
    made->owner = this;
    images[window] = made;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(made->info.shmaddr),
                                            CAIRO_FORMAT_ARGB32, width, height, made->image->bytes_per_line);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &gSegmentKey, made, surfaceGone) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        surfaceGone(made);
        return nullptr;
    }
    return surface;
}

bool X11Presenter::waitFor(SharedImage* image)
{
    const auto deadline = std::chrono::steady_clock::now() + kCompletionTimeout;
    while (image->pending > 0 && image->owner == this && !*dead)
    {
        // Completions already read first, then whatever the socket holds.
        XEvent event;
        if (XCheckTypedEvent(display, completionType, &event))
        {
            handleEvent(event);
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // Sleeps until the server writes.
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, int(std::min<long long>(left.count(), 100)));
    }
    return true;
}

void X11Presenter::waitUntilRead(Window window)
{
    auto found = images.find(window);
    if (found == images.end() || found->second->pending == 0)
        return;
    // The server kept it too long: it is not given the segment again, and
    // the pixels go through the socket.
    if (!waitFor(found->second))
        detach(found->second, true);
}

void X11Presenter::waitForCompletions()
{
    std::vector<SharedImage*> waiting;
    for (auto& [window, image] : images)
        waiting.push_back(image);
    for (SharedImage* image : waiting)
        if (image->owner == this && !waitFor(image))
            detach(image, true);
}

void X11Presenter::moveTo(Window from, Window to)
{
    if (auto found = images.find(from); found != images.end())
    {
        SharedImage* image = found->second;
        images.erase(found);
        image->window = to;
        images[to] = image;
    }
    if (auto found = windowVisuals.find(from); found != windowVisuals.end())
    {
        windowVisuals[to] = found->second;
        windowVisuals.erase(from);
    }
}

bool X11Presenter::handleEvent(const XEvent& event)
{
    if (completionType < 0 || event.type != completionType)
        return false;
    const auto& completion = reinterpret_cast<const XShmCompletionEvent&>(event);
    for (auto& [window, image] : images)
        if (image->info.shmseg == completion.shmseg && image->pending > 0)
            --image->pending;
    return true;
}

void X11Presenter::put(Window window, GC gc, const unsigned char* pixels, int stride, int width, int height,
                       IntRect area)
{
    area = area.intersection({0, 0, width, height});
    if (area.isEmpty() || display == nullptr || *dead)
        return;
    auto found = images.find(window);
    const SharedImage* shared = found != images.end() ? found->second : nullptr;
    if (shared == nullptr || pixels != reinterpret_cast<const unsigned char*>(shared->info.shmaddr) ||
        width != shared->width || height != shared->height || stride != shared->image->bytes_per_line)
    {
        putPlain(window, gc, pixels, stride, width, height, area);
        return;
    }
    // The server reads the pixels where the port drew them.
    XShmPutImage(display, window, gc, shared->image, area.left, area.top, area.left, area.top,
                 unsigned(area.width()), unsigned(area.height()), True);
    ++found->second->pending;
}

void X11Presenter::putPlain(Window window, GC gc, const unsigned char* pixels, int stride, int width, int height,
                            const IntRect& area)
{
    const auto [windowVisual, windowDepth] = visualOf(window);
    XImage* image = XCreateImage(display, windowVisual, unsigned(windowDepth), ZPixmap, 0, nullptr, unsigned(width),
                                 unsigned(height), 32, stride);
    if (image == nullptr)
        return;
    image->byte_order = LSBFirst;
    image->data = const_cast<char*>(reinterpret_cast<const char*>(pixels));
    XPutImage(display, window, gc, image, area.left, area.top, area.left, area.top, unsigned(area.width()),
              unsigned(area.height()));
    image->data = nullptr;  // the caller owns the bytes
    XDestroyImage(image);
}

}  // namespace tw::platform
