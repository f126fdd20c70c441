// The window backend for players: an SDL2 window with a renderer (accelerated when available,
// crisp on HiDPI displays), the fixed-step frame loop, and desktop input mapped to the device's:
// the left mouse button is the single touch, Escape and the Android back key are the back key,
// resizing the window changes the screen size (wider than tall is landscape), F9 swaps width and
// height to turn the device, F11 toggles fullscreen, losing focus or minimising is going to the
// background, and closing the window goes to the background and ends the run.
#pragma once

#include <string>

class Application;

struct WindowOptions {
    std::string title = "Tacklo Blocks";
    int width = 540;  // window size in screen points
    int height = 960;
    bool fullscreen = false;
};

// Runs the application until the director ends or the window closes. Returns the process exit
// status: 0 after a normal end, 1 when the window or renderer could not be made or launching
// failed.
int runWindowed(Application& app, const WindowOptions& options);

// The usable area of the main display in screen points (without panels and docks); false when
// it cannot be had (no display). It leaves SDL's video started for the window that follows.
[[nodiscard]] bool usableDisplaySize(int& width, int& height);
