// Start-up and the app's life cycle; see AppDelegate.h.
#include "app/AppDelegate.h"

#include "app/ProgramOptions.h"
#include "services/Audio.h"
#include "services/Diagnostics.h"
#include "services/GameExit.h"
#include "services/SpriteSheets.h"
#include "app/ScreenLinks.h"
#include "app/StartupTrace.h"
#include "ui/KeyHelp.h"
#include "services/SystemANDROID.h"
#include "platform/app/Director.h"
#include "platform/app/GLView.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListenerKeyboard.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteFrameCache.h"
#include "play/LevelSave.h"
#include "progress/State.h"
#include "progress/StateSoundOptions.h"
#include "screens/HelloWorld.h"
#include "screens/SplashMenu.h"
#include "ui/Megaphone.h"
#include "ui/TLayer.h"
#include "ui/TSprite.h"
#include "ui/VantleText.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr const char* kViewName = "tackloblocks";
// The button every screen's button scale is measured on.
constexpr const char* kBigButton = "menu-button-big";
constexpr double kFrameInterval = 0.016666668;
constexpr double kLowArtMaxInches = 6.5;
constexpr float kLowArtMaxWidth = 640.0f;
// Low art is drawn at half the pixels per point, so that both folders show at the same size.
constexpr float kLowArtContentScale = 0.5f;
// Heard before any screen's key listener, so no screen can swallow the quit shortcut.
constexpr int kQuitShortcutPriority = -1;

std::unique_ptr<AppDelegate> s_application;
int s_languageOverride = ProgramOptions::kNoLanguage;

// Files every start needs, through the search paths; the sheets are checked as they load.
constexpr const char* kRequiredAssets[] = {"english_global_text.xml", "russian_global_text.xml", "level-defs.bin",
                                           "Voruvu.riv", "arial.ttf", "ping2_50.mp3"};
constexpr const char* kFonts[] = {"Voruvu.riv", "arial.ttf"};
constexpr std::size_t kLevelDefsBytes = 601 * 220;
constexpr float kProbeFontSize = 12.0f;

// TrueType, OpenType and font collections start with one of these tags.
bool looksLikeFont(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4) return false;
    const std::string tag(bytes.begin(), bytes.begin() + 4);
    return tag == std::string("\0\1\0\0", 4) || tag == "OTTO" || tag == "true" || tag == "ttcf";
}

// A missing or damaged asset folder would otherwise show as empty screens or a crash much
// later; one line naming the file tells the player (or packager) what is wrong.
void stopOnMissingAssets() {
    FileUtils& files = FileUtils::instance();
    if (!files.isDirectoryExist(files.assetRoot())) {
        halt(format("the asset folder %s is missing", files.assetRoot().c_str()));
    }
    for (const char* name : kRequiredAssets) {
        if (files.fullPathForFilename(name).empty()) {
            halt(format("the asset file %s is missing (looked under %s)", name, files.assetRoot().c_str()));
        }
    }
    // A font that cannot be opened would leave every caption empty without a word.
    for (const char* font : kFonts) {
        const std::string path = files.fullPathForFilename(font);
        std::vector<std::uint8_t> bytes;
        if (!files.getData(path, bytes) || !looksLikeFont(bytes) || !Label::createWithTTF(" ", font, kProbeFontSize)) {
            halt(format("the font file %s is broken", path.c_str()));
        }
    }
    std::vector<std::uint8_t> defs;
    const std::string defsPath = files.fullPathForFilename("level-defs.bin");
    if (!files.getData(defsPath, defs) || defs.size() != kLevelDefsBytes) {
        halt(format("the asset file %s is broken (%zu bytes, %zu expected)", defsPath.c_str(), defs.size(),
                    kLevelDefsBytes));
    }
}

// The progress state's language for this run; a first start keeps the locale's as the player's
// choice, so that it holds until they choose another in the options.
void chooseLanguage(State& state) {
    const int locale = languageOfLocale(messagesLocale());
    state.m_language = chooseStartLanguage(s_languageOverride, state.m_fileLoaded != 0, state.m_chosenLanguage, locale);
    if (!state.m_fileLoaded) state.m_chosenLanguage = static_cast<std::uint8_t>(locale);
}

void makeGlobalObjects() {
    g_state = new State();
    chooseLanguage(*g_state);
    connectSoundOptions();
    g_audio = new Audio();
    g_text = new VantleText();
    g_text->m_language = g_state->m_language;
    if (!g_text->loadTextFile("global_text") || !g_text->exists("ready")) {
        const char* file = g_text->m_language == VantleText::kRussian ? "russian_global_text.xml"
                                                                       : "english_global_text.xml";
        halt(format("the text file %s is missing or broken", FileUtils::instance().fullPathForFilename(file).c_str()));
    }
    g_megaphone = new Megaphone();
}

void useArtFolder(const char* folder) {
    g_system->m_lowRes = std::string(folder) == "low" ? 1 : 0;
    Director::instance().setContentScaleFactor(g_system->m_lowRes ? kLowArtContentScale : 1.0f);
    FileUtils::instance().setSearchPaths({folder, "fonts", "audio", "globals", "/data"});
}

void loadFirstSheets() {
    std::vector<std::string> folders;
    if (g_system->m_mousePointer) folders.emplace_back("ui/mouse");
    folders.insert(folders.end(), {"ui/legacy", "backgrounds/splash", "backgrounds/splash-landscape"});
    loadSpriteSheetsOrStop(folders);
}

}  // namespace

AppDelegate& startApplication() {
    // The old object goes first: the platform keeps one application at a time, and the new
    // one registers itself as it is made.
    s_application.reset();
    s_application = std::make_unique<AppDelegate>();
    return *s_application;
}

void setLanguageOverride(int language) {
    s_languageOverride = language;
}

int chooseStartLanguage(int override, bool fileLoaded, int kept, int locale) {
    if (override != ProgramOptions::kNoLanguage) return override;
    return fileLoaded ? kept : locale;
}

const char* chooseArtFolder(float width, float height, float dpi) {
    const float across = width / dpi;
    const float down = height / dpi;
    const double inches = std::sqrt(static_cast<double>(across) * across + static_cast<double>(down) * down);
    return inches < kLowArtMaxInches && width < kLowArtMaxWidth ? "low" : "high";
}

void initTackloDerava() {
    Director::instance().setDisplayStats(false);
    g_system = new SystemANDROID();
    GLView* view = Director::instance().getOpenGLView();
    useArtFolder(chooseArtFolder(g_system->renderWidth(), g_system->renderHeight(), view->getDpi()));
    stopOnMissingAssets();
    makeGlobalObjects();
    setQuitHandler(quitTackloDerava);
    connectPlayToScreens();
    // Without a progress file read there is no saying which puzzle the position belongs to.
    reconcileInLevelFile(!g_state->m_fileLoaded || g_state->m_inLevel);
    loadFirstSheets();
}

void closeTackloDerava() {
    if (g_state && g_startMenu) g_state->writeStateFile();
}

void quitTackloDerava() {
    closeTackloDerava();
    Director::instance().end();
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    StartupTrace::mark("launch");
    Director& director = Director::instance();
    if (!director.getOpenGLView()) director.setOpenGLView(GLView::create(kViewName));
    director.setAnimationInterval(kFrameInterval);
    initTackloDerava();
    StartupTrace::mark("globals");
    listenForQuitShortcut();
    KeyHelp::listenToTouches();
    StartupTrace::watchFrames();
    director.runWithScene(SplashMenu::createScene());
    return true;
}

void AppDelegate::listenForQuitShortcut() {
    EventListenerKeyboard* listener = EventListenerKeyboard::create();
    auto ctrlDown = std::make_shared<bool>(false);
    listener->onKeyPressed = [ctrlDown](KeyCode key, Event* event) {
        if (key == KeyCode::KEY_CTRL) *ctrlDown = true;
        if (key == KeyCode::KEY_Q && *ctrlDown) quitTackloDerava();
        // The key help sits above every screen, so its keys are taken before any screen's.
        if (KeyHelp::handleKey(key) && event) event->stopPropagation();
    };
    listener->onKeyReleased = [ctrlDown](KeyCode key, Event* event) {
        if (key == KeyCode::KEY_CTRL) *ctrlDown = false;
        if (KeyHelp::takesRelease(key) && event) event->stopPropagation();
    };
    Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(listener, kQuitShortcutPriority);
}

void AppDelegate::applicationDidEnterBackground() {
    Director& director = Director::instance();
    director.stopAnimation();
    director.pause();
    closeTackloDerava();
}

void AppDelegate::applicationWillEnterForeground() {
    Director& director = Director::instance();
    director.startAnimation();
    director.resume();
    if (g_state) g_state->m_resumeCount += 1;
}

void AppDelegate::applicationScreenSizeChanged(int width, int height) {
    GLView* view = Director::instance().getOpenGLView();
    if (width <= 0 || height <= 0 || !view || !g_system) return;
    const Size frame = view->getFrameSize();
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    if (frame.width == w && frame.height == h) return;
    view->setFrameSize(w, h);
    const ResolutionPolicy policy = view->getResolutionPolicy();
    view->setDesignResolutionSize(w, h, policy == ResolutionPolicy::UNKNOWN ? ResolutionPolicy::SHOW_ALL : policy);
    // The screens rebuild for the new shape on their next frame, with buttons sized for it.
    if (SpriteFrameCache::instance().getSpriteFrameByName(kBigButton)) {
        if (const TSprite* big = TSprite::create(kBigButton)) setButtonScale(screenButtonScale(big->getContentSize()));
    }
    g_system->m_screenChanged = true;
}
