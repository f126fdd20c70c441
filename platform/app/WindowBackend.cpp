// The SDL2 window backend and its event loop.
#include "platform/app/WindowBackend.h"

#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/GamepadInput.h"
#include "platform/app/GLView.h"
#include "platform/app/WindowFlavour.h"
#include "platform/app/Renderer.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/base/Log.h"
#include "platform/events/KeyCode.h"
#include "platform/scene/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The signal that asked the run to end, 0 while none has. SDL's own handlers would turn SIGTERM
// into an ordinary window close and the exit status would not tell a session's end from a
// player's; ours keep the signal so that the run ends the way a terminated process should.
volatile std::sig_atomic_t s_stopSignal = 0;

void requestStop(int signal) {
    s_stopSignal = signal;
}

void installStopHandlers() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
}

bool videoDriverChosen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && *driver != '\0';
}

bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

KeyCode keyCodeFor(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_F1) + (key - SDLK_F1));
    }
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::KEY_BACK;
    case SDLK_BACKSPACE: return KeyCode::KEY_BACKSPACE;
    case SDLK_TAB: return KeyCode::KEY_TAB;
    case SDLK_RETURN: return KeyCode::KEY_RETURN;
    case SDLK_KP_ENTER: return KeyCode::KEY_ENTER;
    case SDLK_SPACE: return KeyCode::KEY_SPACE;
    case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP: return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
    case SDLK_HOME: return KeyCode::KEY_HOME;
    case SDLK_END: return KeyCode::KEY_END;
    case SDLK_PAGEUP: return KeyCode::KEY_PG_UP;
    case SDLK_PAGEDOWN: return KeyCode::KEY_PG_DOWN;
    case SDLK_DELETE: return KeyCode::KEY_DELETE;
    case SDLK_INSERT: return KeyCode::KEY_INSERT;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KeyCode::KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KeyCode::KEY_CTRL;
    case SDLK_LALT:
    case SDLK_RALT: return KeyCode::KEY_ALT;
    case SDLK_MENU: return KeyCode::KEY_MENU;
    case SDLK_PAUSE: return KeyCode::KEY_PAUSE;
    case SDLK_SLASH:
    case SDLK_QUESTION: return KeyCode::KEY_QUESTION;
    default: return KeyCode::KEY_NONE;
    }
}

// Whether SDL_RENDER_DRIVER (the player's or the environment's choice) names the software
// renderer.
bool softwareRendererAsked() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && SDL_strcasecmp(driver, "software") == 0;
}

// SDL's software renderer draws into the window's surface. Unless told otherwise, SDL backs that
// surface with a texture on a GPU renderer of its own, which on a machine without a GPU means a
// software OpenGL: its start-up and shader compilation cost hundreds of milliseconds before the
// first frame, and every frame is copied twice. Plain shared-memory blits are the fast path.
// A player's own SDL_FRAMEBUFFER_ACCELERATION still wins: a hint set in the environment is not
// overridden by a normal-priority one.
SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

class WindowRun {
public:
    WindowRun(Application& app, const WindowOptions& options) : m_app(app), m_options(options) {}
    ~WindowRun();
    // Opens the window and launches the application; false when either fails.
    bool start();
    // One pass of the loop (see WindowFlavour::LoopStep): the exit status once the run is over.
    std::optional<int> step(bool mayWait);

private:
    bool open();
    void installView();
    void takeEvents(bool mayWait);
    void take(const SDL_Event& e);
    [[nodiscard]] bool releasesAnUnseenPress(const SDL_Event& e) const;
    void handle(const SDL_Event& e);
    void handleWindowEvent(const SDL_WindowEvent& e);
    void handleKey(const SDL_KeyboardEvent& e);
    void reportSize();
    void turnDevice();
    void toggleFullscreen();
    void keepOnDisplay();
    void setIcon();
    void redrawPaused(bool resized);
    void toBackground();
    void toForeground();
    [[nodiscard]] Vec2 toDesign(int x, int y) const;

    Application& m_app;
    WindowOptions m_options;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<GamepadInput> m_gamepad;
    SteadyClock m_clock;
    FrameLoop m_loop;
    bool m_quit = false;
    bool m_background = false;
    bool m_mouseDown = false;
    // The frame count when the left button last went down, and the events held back behind its
    // release until a frame has run (see releasesAnUnseenPress).
    std::uint64_t m_pressFrame = 0;
    bool m_pressUnseen = false;
    std::vector<SDL_Event> m_heldBack;
    int m_pixelW = 0;
    int m_pixelH = 0;
    // The window's own size, kept while it is full screen so that leaving full screen can bring it
    // back even where the desktop does not restore it by itself.
    int m_windowedW = 0;
    int m_windowedH = 0;
};

WindowRun::~WindowRun() {
    m_gamepad.reset();
    Director::instance().reset();
    AudioPlayer::shutdown();
    m_renderer.reset();
    if (m_sdl) {
        SDL_DestroyRenderer(m_sdl);
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
    SDL_Quit();
}

bool WindowRun::open() {
    installStopHandlers();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error("SDL cannot start: %s", SDL_GetError());
        return false;
    }
    // One input path for the finger: mouse events. A touch screen's fingers arrive as synthetic
    // mouse events, and finger events are ignored, so nothing is seen twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    m_app.initGLContextAttrs();
    const GLContextAttrs attrs = GLView::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    m_window = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, m_options.width), std::max(1, m_options.height), flags);
    if (!m_window) {
        Log::error("window cannot be made: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, kMinWindowSide, kMinWindowSide);
    m_windowedW = std::max(kMinWindowSide, m_options.width);
    m_windowedH = std::max(kMinWindowSide, m_options.height);
    setIcon();
    m_sdl = softwareRendererAsked() ? nullptr
                                    : SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!m_sdl) {
        m_sdl = createSoftwareRenderer(m_window);
    }
    if (!m_sdl) {
        Log::error("renderer cannot be made: %s", SDL_GetError());
        return false;
    }
    m_renderer = std::make_unique<Renderer>(m_sdl);
    installView();
    m_gamepad = std::make_unique<GamepadInput>(
        [](KeyCode key, bool pressed) { Director::instance().getEventDispatcher().dispatchKey(key, pressed); });
    if (!m_gamepad->start()) {
        Log::info("no gamepad support: %s", SDL_GetError());
    }
    return true;
}

void WindowRun::setIcon() {
    if (m_options.iconFile.empty()) {
        return;
    }
    SDL_Surface* icon = IMG_Load(m_options.iconFile.c_str());
    if (!icon) {
        Log::info("the window has no icon: %s", IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(m_window, icon);
    SDL_FreeSurface(icon);
}

void WindowRun::installView() {
    Director& director = Director::instance();
    director.reset();
    SDL_GetRendererOutputSize(m_sdl, &m_pixelW, &m_pixelH);
    GLView* view = GLView::create(m_options.title);
    view->updateFrameSize(static_cast<float>(m_pixelW), static_cast<float>(m_pixelH));
    if (const float dpi = WindowFlavour::screenDpi(m_window); dpi > 0.0f) {
        view->setDpi(dpi);
    }
    // The game asks for a frame size in pixels; the window is sized in screen points.
    view->setFrameSizeHandler([this](int w, int h) {
        int winW = 0;
        int winH = 0;
        SDL_GetWindowSize(m_window, &winW, &winH);
        if (w == m_pixelW && h == m_pixelH) {
            return;
        }
        const float ratio = m_pixelW > 0 ? static_cast<float>(winW) / static_cast<float>(m_pixelW) : 1.0f;
        SDL_SetWindowSize(m_window, static_cast<int>(w * ratio), static_cast<int>(h * ratio));
    });
    director.setOpenGLView(view);
    director.setClock(&m_clock);
    director.setOutputSizeHandler([this](int& w, int& h) { SDL_GetRendererOutputSize(m_sdl, &w, &h); });
    director.setPresentHandler([this] { SDL_RenderPresent(m_sdl); });
}

bool WindowRun::start() {
    if (!open()) {
        return false;
    }
    if (!m_app.applicationDidFinishLaunching()) {
        return false;
    }
    // A page about to be hidden or closed gets no further pass of the loop: it saves at once.
    WindowFlavour::onLeaving([this] { toBackground(); });
    // The loop has not started, so its first tick draws the first frame at once rather than
    // one interval after launching.
    m_loop.setInterval(Director::instance().getAnimationInterval());
    return true;
}

std::optional<int> WindowRun::step(bool mayWait) {
    Director& director = Director::instance();
    if (m_quit || director.hasEnded()) {
        return 0;
    }
    if (s_stopSignal != 0) {
        toBackground();
        return 128 + s_stopSignal;
    }
    takeEvents(mayWait && (!director.isAnimating() || m_background));
    if (!director.isAnimating()) {
        m_loop.reset(m_clock.nowMicros());
        return std::nullopt;
    }
    m_loop.setInterval(director.getAnimationInterval());
    const int due = m_loop.framesDue(m_clock.nowMicros());
    // Catching up runs the updates for every owed frame but draws only the last.
    for (int i = 0; i < due && !director.hasEnded(); ++i) {
        director.runFrame(static_cast<float>(director.getAnimationInterval()), i == due - 1);
    }
    if (due == 0 && mayWait) {
        SDL_Delay(static_cast<Uint32>(std::min<std::int64_t>(m_loop.microsUntilNextFrame(m_clock.nowMicros()) / 1000, 10)));
    }
    return std::nullopt;
}

// In the background nothing is drawn; `wait` waits for events instead of spinning.
void WindowRun::takeEvents(bool wait) {
    Director& director = Director::instance();
    if (m_pressUnseen && (director.getTotalFrames() != m_pressFrame || m_background)) {
        m_pressUnseen = false;
        std::vector<SDL_Event> held;
        held.swap(m_heldBack);
        for (const SDL_Event& e : held) {
            take(e);
        }
    }
    SDL_Event e;
    if (wait && m_heldBack.empty() ? SDL_WaitEventTimeout(&e, 100) : SDL_PollEvent(&e)) {
        take(e);
        while (SDL_PollEvent(&e)) {
            take(e);
        }
    }
}

void WindowRun::take(const SDL_Event& e) {
    // Events keep their order: once one waits, those after it wait behind it.
    if (!m_heldBack.empty() || releasesAnUnseenPress(e)) {
        m_heldBack.push_back(e);
        return;
    }
    handle(e);
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
        m_pressFrame = Director::instance().getTotalFrames();
        m_pressUnseen = true;
    }
}

// A press and its release taken between two frames would come and go unseen by the screens that
// look at the finger once a frame (the play screen's buttons, the main menu's trophy strip): a
// quick click, or a touchpad's tap, which sends both at once, did nothing there. Such a release
// waits until a frame has run with the button down.
bool WindowRun::releasesAnUnseenPress(const SDL_Event& e) const {
    return e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && m_pressUnseen &&
           Director::instance().getTotalFrames() == m_pressFrame && !m_background;
}

Vec2 WindowRun::toDesign(int x, int y) const {
    // Mouse positions come in window points; the view works in drawable pixels.
    int winW = 0;
    int winH = 0;
    SDL_GetWindowSize(m_window, &winW, &winH);
    const float kx = winW > 0 ? static_cast<float>(m_pixelW) / static_cast<float>(winW) : 1.0f;
    const float ky = winH > 0 ? static_cast<float>(m_pixelH) / static_cast<float>(winH) : 1.0f;
    const GLView* view = Director::instance().getOpenGLView();
    const Size frame = view->getFrameSize();
    // If the game keeps a frame size other than the drawable, the drawing is scaled to fit.
    const float fx = m_pixelW > 0 ? frame.width / static_cast<float>(m_pixelW) : 1.0f;
    const float fy = m_pixelH > 0 ? frame.height / static_cast<float>(m_pixelH) : 1.0f;
    return view->frameToDesign({x * kx * fx, y * ky * fy});
}

void WindowRun::handle(const SDL_Event& e) {
    if (m_gamepad && m_gamepad->handle(e)) {
        return;
    }
    EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
    switch (e.type) {
    case SDL_QUIT:
        toBackground();
        m_quit = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(e.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(e.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const Vec2 p = toDesign(e.button.x, e.button.y);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : (e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
        if (button == 0) {
            m_mouseDown = down;
            dispatcher.dispatchTouch(down ? EventTouch::Phase::Began : EventTouch::Phase::Ended, 0, p);
        }
        dispatcher.dispatchMouse(down ? EventMouse::Kind::Down : EventMouse::Kind::Up, p, button);
        break;
    }
    case SDL_MOUSEMOTION: {
        const Vec2 p = toDesign(e.motion.x, e.motion.y);
        if (m_mouseDown) {
            dispatcher.dispatchTouch(EventTouch::Phase::Moved, 0, p);
        }
        dispatcher.dispatchMouse(EventMouse::Kind::Move, p, -1);
        break;
    }
    case SDL_MOUSEWHEEL: {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        dispatcher.dispatchMouse(EventMouse::Kind::Scroll, toDesign(x, y), -1,
                                 {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
        break;
    }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        Texture2D::restoreAllRenderTargets();
        break;
    default:
        break;
    }
}

void WindowRun::handleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        reportSize();
        redrawPaused(true);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        redrawPaused(false);
        break;
    default:
        if (WindowFlavour::meansBackground(e)) {
            toBackground();
        } else if (WindowFlavour::meansForeground(e)) {
            toForeground();
        }
        break;
    }
}

void WindowRun::handleKey(const SDL_KeyboardEvent& e) {
    const bool down = e.type == SDL_KEYDOWN;
    if (e.keysym.sym == SDLK_F9 || e.keysym.sym == SDLK_F11) {
        if (down && !e.repeat) {
            if (e.keysym.sym == SDLK_F9) {
                turnDevice();
            } else {
                toggleFullscreen();
            }
        }
        return;
    }
    if (e.repeat) {
        return;
    }
    const KeyCode key = keyCodeFor(e.keysym.sym);
    if (key != KeyCode::KEY_NONE) {
        Director::instance().getEventDispatcher().dispatchKey(key, down);
    }
}

void WindowRun::turnDevice() {
    if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        return;  // a full screen has the display's shape; there is nothing to turn
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    SDL_SetWindowSize(m_window, h, w);
    m_windowedW = h;
    m_windowedH = w;
    keepOnDisplay();
}

// A tall window turned on its side can reach past the display's edge (or the other way round),
// leaving its controls out of reach: bring it back inside the usable area, shrunk if it must be.
void WindowRun::keepOnDisplay() {
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(m_window), &area) != 0 || area.w <= 0 || area.h <= 0) {
        return;
    }
    // The frame the window manager draws around the window counts too.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) == 0) {
        area = {area.x + left, area.y + top, area.w - left - right, area.h - top - bottom};
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    if (w > area.w || h > area.h) {
        const float fit = std::min(static_cast<float>(area.w) / static_cast<float>(w),
                                   static_cast<float>(area.h) / static_cast<float>(h));
        w = std::max(kMinWindowSide, static_cast<int>(static_cast<float>(w) * fit));
        h = std::max(kMinWindowSide, static_cast<int>(static_cast<float>(h) * fit));
        SDL_SetWindowSize(m_window, w, h);
        m_windowedW = w;
        m_windowedH = h;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    const int keptX = std::clamp(x, area.x, std::max(area.x, area.x + area.w - w));
    const int keptY = std::clamp(y, area.y, std::max(area.y, area.y + area.h - h));
    if (keptX != x || keptY != y) {
        SDL_SetWindowPosition(m_window, keptX, keptY);
    }
}

void WindowRun::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        SDL_GetWindowSize(m_window, &m_windowedW, &m_windowedH);
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(m_window, 0);
    SDL_SetWindowSize(m_window, m_windowedW, m_windowedH);
    keepOnDisplay();
}

// In the background the loop draws nothing, but the desktop may still show the window (a click on
// another one, a resize of an unfocused window): draw what the game shows, without advancing it.
// A new size also needs the screen laid out for it, or the old layout shows with a band of
// nothing beside it.
void WindowRun::redrawPaused(bool resized) {
    Director& director = Director::instance();
    if (!(m_background || !director.isAnimating()) || director.hasEnded()) {
        return;
    }
    const bool wasPaused = director.isPaused();
    director.pause();
    if (resized) {
        director.relayoutPaused();
    } else {
        director.runFrame(0.0f, true);
    }
    if (!wasPaused) {
        director.resume();
    }
}

void WindowRun::reportSize() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_sdl, &w, &h);
    if (w <= 0 || h <= 0 || (w == m_pixelW && h == m_pixelH)) {
        return;
    }
    m_pixelW = w;
    m_pixelH = h;
    // The game decides what a new size means (frame size and design resolution); the view only
    // follows by itself when the game does not handle it.
    GLView* view = Director::instance().getOpenGLView();
    const Size before = view->getFrameSize();
    m_app.applicationScreenSizeChanged(w, h);
    if (view->getFrameSize() == before && view->getResolutionPolicy() == ResolutionPolicy::UNKNOWN) {
        view->updateFrameSize(static_cast<float>(w), static_cast<float>(h));
    }
}

void WindowRun::toBackground() {
    if (m_background) {
        return;
    }
    m_background = true;
    m_mouseDown = false;
    Director::instance().getEventDispatcher().cancelAllTouches();
    Director::instance().getEventDispatcher().forgetHeldKeys();
    m_app.applicationDidEnterBackground();
}

void WindowRun::toForeground() {
    if (!m_background) {
        return;
    }
    m_background = false;
    m_app.applicationWillEnterForeground();
    m_loop.reset(m_clock.nowMicros());
}

}  // namespace

int runWindowed(Application& app, const WindowOptions& options) {
    auto run = std::make_shared<WindowRun>(app, options);
    if (!run->start()) {
        return 1;
    }
    WindowRun* running = run.get();
    return WindowFlavour::drive(std::move(run), [running](bool mayWait) { return running->step(mayWait); });
}

bool displayAvailable() {
    if (WindowFlavour::showsInPage() || videoDriverChosen()) {
        return true;
    }
    // Checked before SDL starts: trying the drivers in turn would print the Wayland library's
    // complaints about a missing runtime directory before the one line the player needs.
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
        return false;
    }
    installStopHandlers();
    // A display that is named but slow to answer (a busy X server) also makes SDL fall back to
    // its offscreen driver: under a loaded Xvfb one start in about a hundred did, and ran unseen.
    // Such a display gets a few more tries before the start gives up.
    constexpr int kAttempts = 5;
    constexpr Uint32 kRetryMs = 200;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (attempt > 1) {
            SDL_Delay(kRetryMs);
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            continue;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver != nullptr && SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) {
            return true;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return false;
}

bool usableDisplaySize(int& width, int& height) {
    installStopHandlers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    SDL_Rect area{};
    const bool known = SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0;
    // Video stays started: the window opened next would start it again, which costs a second
    // connection to the display. runWindowed's SDL_Quit ends it.
    if (known) {
        width = area.w;
        height = area.h;
    }
    return known;
}

void showErrorBox(const std::string& title, const std::string& text) {
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
        return;
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}
