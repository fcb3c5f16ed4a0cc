// Presenting window pixels on X11: through MIT-SHM segments when the server
// can attach them, through the socket otherwise.
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/window/X11Present.h"

// Xlib's headers after every header of ours.
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace tw::platform {

namespace {

// How long a segment may stay with the server before we give up on it.
constexpr auto kCompletionTimeout = std::chrono::seconds(2);

// Set by the error handler that is in place while a segment is attached.
bool gAttachFailed = false;

int onAttachError(Display*, XErrorEvent*)
{
    gAttachFailed = true;
    return 0;
}

struct CompletionMatch
{
    int type;
    ShmSeg segment;
};

Bool isCompletionOf(Display*, XEvent* event, XPointer argument)
{
    const auto* match = reinterpret_cast<const CompletionMatch*>(argument);
    return event->type == match->type &&
                   reinterpret_cast<const XShmCompletionEvent*>(event)->shmseg == match->segment
               ? True
               : False;
}

}  // namespace

struct X11Presenter::SharedImage
{
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    int width = 0;
    int height = 0;
    bool busy = false;  // the server may still be reading it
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
        release(image, live);
    images.clear();
    display = nullptr;
    sharedMemory = false;
    completionType = -1;
}

void X11Presenter::release(SharedImage* image, bool live)
{
    if (image == nullptr)
        return;
    if (live && display != nullptr)
        XShmDetach(display, &image->info);
    if (image->image != nullptr)
    {
        image->image->data = nullptr;  // the segment is unmapped below
        XDestroyImage(image->image);
    }
    // Already marked for removal: the last detach frees it.
    if (image->info.shmaddr != nullptr && image->info.shmaddr != reinterpret_cast<char*>(-1))
        shmdt(image->info.shmaddr);
    delete image;
}

void X11Presenter::forget(Window window, bool live)
{
    auto found = images.find(window);
    if (found == images.end())
        return;
    release(found->second, live);
    images.erase(found);
}

X11Presenter::SharedImage* X11Presenter::imageFor(Window window, int width, int height)
{
    auto found = images.find(window);
    if (found != images.end())
    {
        if (found->second->width == width && found->second->height == height)
            return found->second;
        // A new size: the old segment goes once the server is done with it.
        waitFor(found->second);
        release(found->second, true);
        images.erase(found);
    }
    auto* made = new SharedImage;
    made->width = width;
    made->height = height;
    made->image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &made->info, unsigned(width),
                                  unsigned(height));
    if (made->image == nullptr)
    {
        delete made;
        return nullptr;
    }
    const size_t bytes = size_t(made->image->bytes_per_line) * size_t(height);
    made->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (made->info.shmid < 0)
    {
        made->info.shmaddr = nullptr;
        release(made, false);
        return nullptr;
    }
    made->info.shmaddr = static_cast<char*>(shmat(made->info.shmid, nullptr, 0));
    if (made->info.shmaddr == reinterpret_cast<char*>(-1))
    {
        shmctl(made->info.shmid, IPC_RMID, nullptr);
        made->info.shmaddr = nullptr;
        release(made, false);
        return nullptr;
    }
    made->image->data = made->info.shmaddr;
    made->info.readOnly = True;
    // The attach is checked once, with a round trip, when the segment is made.
    XSync(display, False);
    gAttachFailed = false;
    auto* previous = XSetErrorHandler(onAttachError);
    const Status sent = XShmAttach(display, &made->info);
    XSync(display, False);
    XSetErrorHandler(previous);
    // Both sides hold it now (or never will): nobody else can find it, and it
    // goes with the last detach, even when this process dies.
    shmctl(made->info.shmid, IPC_RMID, nullptr);
    if (!sent || gAttachFailed)
    {
        release(made, false);
        return nullptr;
    }
    images[window] = made;
    return made;
}

bool X11Presenter::waitFor(SharedImage* image)
{
    if (!image->busy)
        return true;
    CompletionMatch match{completionType, image->info.shmseg};
    const auto deadline = std::chrono::steady_clock::now() + kCompletionTimeout;
    while (!*dead)
    {
        XEvent event;
        if (XCheckIfEvent(display, &event, isCompletionOf, reinterpret_cast<XPointer>(&match)))
        {
            image->busy = false;
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, int(std::min<long long>(left.count(), 100)));
    }
    return false;
}

void X11Presenter::waitForCompletions()
{
    for (auto& [window, image] : images)
        waitFor(image);
}

bool X11Presenter::handleEvent(const XEvent& event)
{
    if (completionType < 0 || event.type != completionType)
        return false;
    const auto& completion = reinterpret_cast<const XShmCompletionEvent&>(event);
    for (auto& [window, image] : images)
        if (image->info.shmseg == completion.shmseg)
            image->busy = false;
    return true;
}

void X11Presenter::put(Window window, GC gc, const unsigned char* pixels, int stride, int width, int height,
                       IntRect area)
{
    area = area.intersection({0, 0, width, height});
    if (area.isEmpty() || display == nullptr || *dead)
        return;
    SharedImage* image = sharedMemory ? imageFor(window, width, height) : nullptr;
    if (sharedMemory && image == nullptr)
        sharedMemory = false;  // no segments on this connection: the socket from now on
    if (image != nullptr && !waitFor(image))
    {
        // The server kept it too long: never write into it again.
        forget(window, !*dead);
        image = nullptr;
    }
    if (image == nullptr)
    {
        putPlain(window, gc, pixels, stride, width, height, area);
        return;
    }
    const int bytesPerLine = image->image->bytes_per_line;
    const size_t rowBytes = size_t(area.width()) * 4;
    for (int32 y = area.top; y < area.bottom; ++y)
        std::memcpy(image->info.shmaddr + size_t(y) * size_t(bytesPerLine) + size_t(area.left) * 4,
                    pixels + size_t(y) * size_t(stride) + size_t(area.left) * 4, rowBytes);
    XShmPutImage(display, window, gc, image->image, area.left, area.top, area.left, area.top,
                 unsigned(area.width()), unsigned(area.height()), True);
    image->busy = true;
}

void X11Presenter::putPlain(Window window, GC gc, const unsigned char* pixels, int stride, int width, int height,
                            const IntRect& area)
{
    XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(width),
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
