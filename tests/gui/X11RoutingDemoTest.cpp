// gui-demo's routing table on a display of its own, in a process of its own:
// a screenshot of the server's screen shows the table's rows in their
// speaker colours.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "gui/graphics/UColor.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "X11TestSupport.h"

// Runs the demo program as a child process on a private Xvfb server and judges it by the colours
// on that server's screen. The test first waits for a phrase on the child's standard output,
// passed through a pipe, then takes screenshots until two expected colours appear together. The
// last screenshot is saved as a PNG and its pixels are counted. The child is ended after the
// checks, while the server object is still alive.
extern char** environ;

namespace {

// The screen's pixels as A, R, G, B bytes.
std::vector<uint8> screenshot(Display* display, int32& width, int32& height)
{
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    width = attributes.width;
    height = attributes.height;
    XImage* image = XGetImage(display, root, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    std::vector<uint8> argb;
    // The caller gets an empty vector, in which every colour counts zero, so its loop tries again.
    if (!image)
        return argb;
    argb.reserve(size_t(width) * size_t(height) * 4);
    for (int32 y = 0; y < height; ++y)
        for (int32 x = 0; x < width; ++x) {
            // The shifts take red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7:
            // 0x336699 is stored as 255, 0x33, 0x66, 0x99.
            const unsigned long pixel = XGetPixel(image, x, y);
            argb.push_back(255);
            argb.push_back(uint8((pixel >> 16) & 0xFF));
            argb.push_back(uint8((pixel >> 8) & 0xFF));
            argb.push_back(uint8(pixel & 0xFF));
        }
    XDestroyImage(image);
    return argb;
}

int32 countPixels(const std::vector<uint8>& argb, uint32 rgb)
{
    int32 count = 0;
    // Writing the bound as i + 3 < size keeps an empty vector from wrapping the unsigned size
    // below zero. Alpha is left out of the comparison.
    for (size_t i = 0; i + 3 < argb.size(); i += 4)
        count += ((uint32(argb[i + 1]) << 16) | (uint32(argb[i + 2]) << 8) | argb[i + 3]) == rgb ? 1 : 0;
    return count;
}

}  // namespace

TEST(X11RoutingDemo, TheTableShowsItsRowsInTheirSpeakerColours)
{
    tw::test::XvfbServer server;
    if (const std::string why = server.start(); !why.empty())
        GTEST_SKIP() << why;
    std::vector<std::string> variables;
    // Both names are matched with their equals sign, so a longer name that merely starts the same
    // way is kept.
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, "TONEWRIGHT_PLATFORM=", 20) != 0 && std::strncmp(*entry, "DISPLAY=", 8) != 0)
            variables.emplace_back(*entry);
    variables.push_back("DISPLAY=" + server.displayName());
    // These pointers lead into the strings of variables, so they are taken only once that vector
    // has stopped growing; a reallocation would leave them dangling.
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on descriptor 1 survives the exec, while O_CLOEXEC closes both original pipe
    // ends in the child.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string program = TW_GUI_DEMO;
    std::string routing = "--routing";
    std::string secondsFlag = "--seconds";
    std::string seconds = "30";
    char* argv[] = {program.data(), routing.data(), secondsFlag.data(), seconds.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, read can return 0 once the child's side is gone, which
    // ends the loop below before its deadline.
    close(out[1]);
    std::string shown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The search covers all text gathered so far, so a phrase split across two reads is still
    // found.
    while (std::chrono::steady_clock::now() < deadline && shown.find("on the display") == std::string::npos) {
        pollfd wanted{out[0], POLLIN, 0};
        if (::poll(&wanted, 1, 20) <= 0)
            continue;
        char buffer[256];
        const ssize_t got = ::read(out[0], buffer, sizeof(buffer));
        if (got <= 0)
            break;
        shown.append(buffer, size_t(got));
    }
    close(out[0]);
    // A non-fatal check, so the test still reaches the screenshot and the kill.
    EXPECT_NE(shown.find("on the display"), std::string::npos) << shown;

    Display* display = XOpenDisplay(server.displayName().c_str());
    ASSERT_NE(display, nullptr);
    const uint32 lfe = UColor(13).getRGB();
    const uint32 centre = UColor(19).getRGB();
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    // The window maps and draws in its own time.
    for (int attempt = 0; attempt < 200; ++attempt) {
        pixels = screenshot(display, width, height);
        if (countPixels(pixels, lfe) > 0 && countPixels(pixels, centre) > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(display);
    std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
    tw::test::writePng(pixels, width, height, std::string(TW_DRAW_SNAPSHOT_DIR) + "/routing-demo-x11.png");
    // A row of each colour: at least a row's height times the label cell.
    EXPECT_GT(countPixels(pixels, lfe), 10 * 10);
    EXPECT_GT(countPixels(pixels, centre), 10 * 10);
    EXPECT_GT(countPixels(pixels, UColor(4).getRGB()), 2 * 10 * 10) << "the two rows labelled L";

    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
}
