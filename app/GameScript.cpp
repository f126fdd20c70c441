// The scripted offscreen mode; see GameScript.h and README.md.
#include "app/GameScript.h"

#include "platform/app/Director.h"
#include "platform/app/GLView.h"
#include "platform/app/Headless.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"
#include "ui/TLayer.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <typeinfo>

namespace {

struct Arity {
    int least;
    int most;  // -1: any number more
};

const std::map<std::string, Arity>& commands() {
    static const std::map<std::string, Arity> table = {
        {"tap", {2, 3}},           {"press", {1, 1}},         {"drag", {5, 5}},          {"key", {1, 1}},
        {"rotate", {0, 0}},        {"resize", {2, 2}},        {"wait", {1, 1}},
        {"shot", {1, 1}},          {"expect-screen", {1, 1}}, {"expect-node", {2, 2}},
        {"expect-text", {2, -1}},  {"expect-file", {1, 1}},   {"expect-no-file", {1, 1}},
        {"background", {0, 0}},    {"foreground", {0, 0}},    {"quit", {0, 0}},
        {"expect-ended", {0, 0}},  {"expect-colour", {3, 3}},
    };
    return table;
}

// Commands that still mean something once the game has ended.
bool worksAfterEnd(const std::string& command) {
    return command == "expect-ended" || command == "expect-file" || command == "expect-no-file" ||
           command == "shot";
}

bool parseCount(const std::string& text, int& value) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::atoi(text.c_str());
    return true;
}

// A coordinate: design points, or a percentage of the visible width or height ("50%").
bool isCoordinate(const std::string& text) {
    if (text.empty()) return false;
    const std::string number = text.back() == '%' ? text.substr(0, text.size() - 1) : text;
    char* end = nullptr;
    std::strtod(number.c_str(), &end);
    return !number.empty() && end == number.c_str() + number.size();
}

float coordinate(const std::string& text, float origin, float extent) {
    if (text.back() == '%') return origin + extent * std::strtof(text.c_str(), nullptr) / 100.0f;
    return std::strtof(text.c_str(), nullptr);
}

Vec2 point(const std::string& x, const std::string& y) {
    const Director& director = Director::instance();
    const Size size = director.getVisibleSize();
    const Vec2 origin = director.getVisibleOrigin();
    return {coordinate(x, origin.x, size.width), coordinate(y, origin.y, size.height)};
}

bool keyFor(const std::string& name, KeyCode& key) {
    if (name == "back") {
        key = KeyCode::KEY_BACK;
        return true;
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        key = static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (name[0] - 'a'));
        return true;
    }
    return false;
}

std::string checkArguments(const ScriptLine& line) {
    const std::vector<std::string>& a = line.args;
    int n = 0;
    KeyCode key = KeyCode::KEY_NONE;
    if (line.command == "tap" || line.command == "drag") {
        const std::size_t coordinates = line.command == "tap" ? 2 : 4;
        for (std::size_t i = 0; i < coordinates; ++i) {
            if (!isCoordinate(a[i])) return "'" + a[i] + "' is not a coordinate (points or a percentage)";
        }
        if (a.size() > coordinates && !parseCount(a[coordinates], n)) return "'" + a[coordinates] + "' is not a frame count";
    } else if (line.command == "expect-colour" &&
               (!isCoordinate(a[0]) || !isCoordinate(a[1]) || a[2].size() != 6 ||
                a[2].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)) {
        return "expect-colour wants X Y RRGGBB";
    } else if (line.command == "wait" && !parseCount(a[0], n)) {
        return "'" + a[0] + "' is not a frame count";
    } else if (line.command == "resize" && (!parseCount(a[0], n) || n == 0 || !parseCount(a[1], n) || n == 0)) {
        return "resize wants a width and a height in pixels";
    } else if (line.command == "key" && a[0] != "ctrl+q" && !keyFor(a[0], key)) {
        return "unknown key '" + a[0] + "' (back, ctrl+q or a letter)";
    } else if (line.command == "shot" && (a[0].size() < 5 || a[0].substr(a[0].size() - 4) != ".png")) {
        return "a shot is saved as NAME.png";
    } else if (line.command == "expect-node" && a[1] != "visible" && a[1] != "hidden" && a[1] != "absent" &&
               a[1] != "enabled" && a[1] != "disabled" && a[1] != "dimmed" && a[1] != "opaque") {
        return "expect-node wants visible, hidden, absent, enabled, disabled, dimmed or opaque";
    }
    return {};
}

std::string demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

// The scene a player sees: the incoming one while a transition runs.
Node* shownScene() {
    Scene* running = Director::instance().getRunningScene();
    if (auto* transition = dynamic_cast<TransitionScene*>(running)) return transition->getInScene();
    return running;
}

void lastVisibleLayer(Node* node, TLayer*& found) {
    if (!node->isVisible()) return;
    if (auto* layer = dynamic_cast<TLayer*>(node)) found = layer;
    for (Node* child : node->getChildren()) lastVisibleLayer(child, found);
}

// A node by a path of names ("ready/label1"), each found depth first below the one before.
Node* findPath(const std::string& path) {
    Node* node = shownScene();
    std::stringstream parts(path);
    std::string name;
    while (node && std::getline(parts, name, '/')) node = Headless::findNode(node, name);
    return node;
}

std::string joined(const std::vector<std::string>& words, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) text += (i > from ? " " : "") + words[i];
    return text;
}

class Runner {
public:
    Runner(Headless& headless, std::string dataDir, const volatile std::sig_atomic_t* stop)
        : m_h(headless), m_dataDir(std::move(dataDir)), m_stop(stop) {}

    // Empty on success, else why the line failed.
    std::string run(const ScriptLine& line);
    [[nodiscard]] bool stopRequested() const { return m_stop && *m_stop != 0; }
    [[nodiscard]] bool ended() const { return m_quit || Director::instance().hasEnded(); }

private:
    void step(int frames);
    std::string tap(const std::vector<std::string>& a);
    std::string press(const std::string& path);
    std::string shot(const std::string& name) const;
    std::string drag(const std::vector<std::string>& a);
    std::string key(const std::string& name);
    std::string resize(int width, int height);
    std::string expectScreen(const std::string& name) const;
    std::string expectNode(const std::string& path, const std::string& state) const;
    std::string expectText(const std::string& path, const std::string& text) const;
    std::string expectFile(const std::string& name, bool present) const;
    std::string expectColour(Vec2 at, const std::string& hex) const;

    Headless& m_h;
    std::string m_dataDir;
    const volatile std::sig_atomic_t* m_stop;
    bool m_quit = false;
};

void Runner::step(int frames) {
    for (int i = 0; i < frames && !stopRequested() && !ended(); ++i) m_h.step();
}

std::string Runner::run(const ScriptLine& line) {
    const std::vector<std::string>& a = line.args;
    const std::string& c = line.command;
    if (ended() && !worksAfterEnd(c)) return "the game has already ended";
    int n = 0;
    if (c == "tap") return tap(a);
    if (c == "press") return press(a[0]);
    if (c == "drag") return drag(a);
    if (c == "key") return key(a[0]);
    if (c == "rotate") {
        const Size frame = Director::instance().getOpenGLView()->getFrameSize();
        return resize(static_cast<int>(frame.height), static_cast<int>(frame.width));
    }
    if (c == "resize") return resize(std::atoi(a[0].c_str()), std::atoi(a[1].c_str()));
    if (c == "wait" && parseCount(a[0], n)) step(n);
    if (c == "shot") return shot(a[0]);
    if (c == "expect-screen") return expectScreen(a[0]);
    if (c == "expect-node") return expectNode(a[0], a[1]);
    if (c == "expect-text") return expectText(a[0], joined(a, 1));
    if (c == "expect-colour") return expectColour(point(a[0], a[1]), a[2]);
    if (c == "expect-file") return expectFile(a[0], true);
    if (c == "expect-no-file") return expectFile(a[0], false);
    if (c == "background") m_h.enterBackground();
    if (c == "foreground") {
        m_h.enterForeground();
        step(1);
    }
    if (c == "quit") {
        // What closing the window does: the background save, then the run stops.
        m_h.enterBackground();
        m_quit = true;
    }
    if (c == "expect-ended" && !ended()) return "the game is still running";
    return {};
}

std::string Runner::tap(const std::vector<std::string>& a) {
    int hold = 1;
    if (a.size() > 2 && !parseCount(a[2], hold)) hold = 1;
    m_h.tap(point(a[0], a[1]), hold);
    return {};
}

std::string Runner::press(const std::string& path) {
    Node* node = findPath(path);
    if (!node) return "no node " + path;
    if (!node->isVisibleInTree()) return path + " is hidden";
    const Size size = node->getContentSize();
    const Vec2 middle = node->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
    // A player cannot touch what lies beyond the screen's edge.
    const Director& director = Director::instance();
    const Vec2 origin = director.getVisibleOrigin();
    const Size visible = director.getVisibleSize();
    if (middle.x < origin.x || middle.y < origin.y || middle.x > origin.x + visible.width ||
        middle.y > origin.y + visible.height) {
        return path + " lies off the screen";
    }
    m_h.tap(middle);
    return {};
}

std::string Runner::shot(const std::string& name) const {
    // "{size}" in the name becomes the screen's size, so one script can shoot every size.
    std::string file = name;
    const Size size = Director::instance().getVisibleSize();
    const std::string tag = std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
    for (std::size_t at = file.find("{size}"); at != std::string::npos; at = file.find("{size}")) file.replace(at, 6, tag);
    return m_h.savePng(file) ? std::string() : "cannot save " + file;
}

std::string Runner::drag(const std::vector<std::string>& a) {
    const Vec2 from = point(a[0], a[1]);
    const Vec2 to = point(a[2], a[3]);
    int frames = 1;
    if (!parseCount(a[4], frames) || frames < 1) frames = 1;
    m_h.touchBegan(from);
    m_h.step();
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        m_h.touchMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        m_h.step();
    }
    m_h.touchEnded(to);
    m_h.step();
    return {};
}

std::string Runner::key(const std::string& name) {
    if (name == "ctrl+q") {
        m_h.keyPressed(KeyCode::KEY_CTRL);
        m_h.keyPressed(KeyCode::KEY_Q);
        m_h.step();
        m_h.keyReleased(KeyCode::KEY_Q);
        m_h.keyReleased(KeyCode::KEY_CTRL);
        step(1);
        return {};
    }
    KeyCode code = KeyCode::KEY_NONE;
    if (!keyFor(name, code)) return "unknown key " + name;
    m_h.pressKey(code);
    return {};
}

std::string Runner::resize(int width, int height) {
    if (!m_h.resize(width, height)) return "the offscreen surface cannot take " + std::to_string(width) + "x" + std::to_string(height);
    step(1);
    return {};
}

std::string Runner::expectScreen(const std::string& name) const {
    const std::string shown = frontScreenName();
    if (shown == name) return {};
    return "expected the screen " + name + ", but " + (shown.empty() ? "no screen is shown" : shown + " is shown");
}

std::string Runner::expectNode(const std::string& path, const std::string& state) const {
    Node* node = findPath(path);
    if (state == "absent") return node ? path + " is there" : std::string();
    if (!node) return "no node " + path;
    const bool shown = node->isVisibleInTree() && node->getOpacity() > 0;
    if (state == "visible") return shown ? std::string() : path + " is hidden";
    if (state == "hidden") return shown ? path + " is visible" : std::string();
    if (state == "dimmed" || state == "opaque") {
        if (!shown) return path + " is hidden";
        const int opacity = node->getOpacity();
        if ((state == "dimmed") == (opacity < 255)) return {};
        return path + " has opacity " + std::to_string(opacity);
    }
    auto* item = dynamic_cast<MenuItem*>(node);
    if (!item) return path + " is not a button";
    const bool enabled = item->isEnabled();
    if (state == "enabled") return enabled ? std::string() : path + " is disabled";
    return enabled ? path + " is enabled" : std::string();
}

std::string Runner::expectText(const std::string& path, const std::string& text) const {
    auto* label = dynamic_cast<Label*>(findPath(path));
    if (!label) return "no label " + path;
    if (label->getString() == text) return {};
    return path + " reads '" + label->getString() + "', not '" + text + "'";
}

std::string Runner::expectColour(Vec2 at, const std::string& hex) const {
    // Near enough: scaling and blending move a colour by a few steps.
    constexpr int kTolerance = 40;
    const long rgb = std::strtol(hex.c_str(), nullptr, 16);
    const int want[3] = {static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                         static_cast<int>(rgb & 0xff)};
    const Color4B got = m_h.pixelAt(at);
    const int have[3] = {got.r, got.g, got.b};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(want[i] - have[i]) > kTolerance) {
            char text[8];
            std::snprintf(text, sizeof text, "%02x%02x%02x", have[0], have[1], have[2]);
            return "the colour at " + std::to_string(static_cast<int>(at.x)) + " " +
                   std::to_string(static_cast<int>(at.y)) + " is " + text + ", not " + hex;
        }
    }
    return {};
}

std::string Runner::expectFile(const std::string& name, bool present) const {
    const bool there = FileUtils::instance().isFileExist(m_dataDir + name);
    if (there == present) return {};
    return name + (present ? " was not written" : " exists");
}

}  // namespace

std::vector<ScriptLine> parseScript(const std::string& text, std::string& error) {
    std::vector<ScriptLine> lines;
    std::istringstream input(text);
    std::string raw;
    int number = 0;
    while (std::getline(input, raw)) {
        ++number;
        std::istringstream words(raw);
        ScriptLine line;
        line.number = number;
        if (!(words >> line.command) || line.command[0] == '#') continue;
        for (std::string word; words >> word;) line.args.push_back(word);
        const auto found = commands().find(line.command);
        if (found == commands().end()) {
            error = "line " + std::to_string(number) + ": unknown command '" + line.command + "'";
            return {};
        }
        const Arity arity = found->second;
        const int count = static_cast<int>(line.args.size());
        if (count < arity.least || (arity.most >= 0 && count > arity.most)) {
            error = "line " + std::to_string(number) + ": wrong number of arguments for " + line.command;
            return {};
        }
        if (const std::string why = checkArguments(line); !why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return {};
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

ScriptOutcome runScript(Headless& headless, const std::vector<ScriptLine>& lines, const std::string& dataDir,
                        const volatile std::sig_atomic_t* stopRequest) {
    Runner runner(headless, dataDir, stopRequest);
    ScriptOutcome outcome;
    for (const ScriptLine& line : lines) {
        outcome.line = line.number;
        if (runner.stopRequested()) break;
        outcome.message = runner.run(line);
        if (!outcome.message.empty()) {
            outcome.ok = false;
            return outcome;
        }
    }
    if (runner.stopRequested()) {
        headless.enterBackground();
        outcome.ok = false;
        outcome.terminated = true;
        outcome.message = "terminated; progress saved as on going to the background";
    }
    return outcome;
}

std::string frontScreenName() {
    Node* scene = shownScene();
    if (!scene) return {};
    TLayer* front = nullptr;
    lastVisibleLayer(scene, front);
    return front ? demangled(typeid(*front).name()) : std::string();
}
