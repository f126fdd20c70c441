// The application: the game derives from it and the backend calls its callbacks on the main
// thread. One instance at a time; it registers itself on construction.
#pragma once

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or null.
    [[nodiscard]] static Application* getInstance();

    // Before the view exists: the GL context attributes to ask for (GLView::setGLContextAttrs).
    virtual void initGLContextAttrs() {}
    // At launch, once the backend and its view exist. False ends the run.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app is no longer shown (focus lost, minimised, about to quit).
    virtual void applicationDidEnterBackground() = 0;
    // The app is shown again.
    virtual void applicationWillEnterForeground() = 0;
    // The drawable changed size (pixels): a resized window, a turned device.
    virtual void applicationScreenSizeChanged(int width, int height);
};
