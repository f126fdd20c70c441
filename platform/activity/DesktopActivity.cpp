// The desktop activity's answers.
#include "platform/activity/DesktopActivity.h"

#include "platform/activity/ActivityHooks.h"
#include "platform/activity/JavaCall.h"
#include "platform/files/FileUtils.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

constexpr const char* kMarketDetails = "market://details?";

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The settings file's lines as `key=value` pairs, spaces around either trimmed. A file edited by
// hand may end its lines in CR LF (Windows) or CR alone and begin with a byte-order mark; each
// reads the same as the file the game writes.
std::vector<std::pair<std::string, std::string>> settingLines(const std::string& text) {
    constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
    const std::size_t start = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t at = start; at < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        const std::string line = text.substr(at, end - at);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            pairs.emplace_back(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
        }
        at = end + 1;
    }
    return pairs;
}

// Spaces and control characters are never part of a well-formed address; refusing them keeps
// a crafted string from reaching the browser's command line as something else.
bool plainAddress(const std::string& url) {
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            return false;
        }
    }
    return true;
}

bool sdlOpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "cannot open %s: %s", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

DesktopActivity::DesktopActivity() : m_urlOpener(sdlOpenUrl) {
    registerStorage();
    registerAds();
    registerConsent();
    registerVoidString(JavaCall::kActivityClass, "openURL", [this](const std::string& url) { openUrl(url); });
}

void DesktopActivity::registerStorage() {
    const std::string activity = JavaCall::kActivityClass;
    registerString(activity, "getInternalFileLocation", [this] { return locationUnderWritable(kInternalDir); });
    registerString(activity, "getExternalFileLocation", [this] { return locationUnderWritable(kExternalDir); });
    // The desktop has no storage permission to ask for: it is always held.
    registerVoid(activity, "askExternalPermission", [] {});
    registerBoolean(activity, "hasExternalPermission", [] { return true; });
    registerBoolean(activity, "answeredExternalPermission", [] { return true; });
}

void DesktopActivity::registerAds() {
    const std::string activity = JavaCall::kActivityClass;
    registerVoid(activity, "initAds", [this] { m_adsStarted = true; });
    registerVoid(activity, "showRewardVideo", [] {
        SDL_Log("no ad network on the desktop: no rewarded video to show");
    });
    registerBoolean(activity, "rewardReady", [] { return false; });
    registerVoid(activity, "showBanner", [this] { m_bannerShown = true; });
    registerVoid(activity, "hideBanner", [this] { m_bannerShown = false; });
    registerInt(activity, "getBannerHeight", [] { return 0; });
}

void DesktopActivity::registerConsent() {
    const std::string activity = JavaCall::kActivityClass;
    // Without an ad network nobody needs a consent form before ads; the age is still asked once.
    registerBoolean(activity, "isEU", [] { return false; });
    registerBoolean(activity, "isCMPAvailable", [] { return false; });
    registerVoid(activity, "loadForm", [this] { ++m_formsShown; });
    registerBoolean(activity, "needsAgeSet", [this] { return ageBand() == 0; });
    registerVoidInt(activity, "ageSet_TriggerCMP", [this](int band) {
        if (band < 1 || band > 3) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "age band %d ignored", band);
            return;
        }
        loadSettings();
        m_ageBand = band;
        ++m_formsShown;
        saveSettings();
    });
    registerVoid(activity, "setFirstBoot", [this] {
        loadSettings();
        m_firstBootDone = true;
        saveSettings();
    });
}

std::string DesktopActivity::locationUnderWritable(const char* name) const {
    FileUtils& files = FileUtils::instance();
    const std::string writable = files.writablePath();
    if (writable.empty()) {
        return {};
    }
    const std::string dir = writable + name;
    if (!files.createDirectory(dir)) {
        return {};
    }
    return dir;
}

std::string DesktopActivity::browserAddressFor(const std::string& url) const {
    if (!plainAddress(url)) {
        return {};
    }
    if (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) {
        return url;
    }
    if (startsWithNoCase(url, kMarketDetails) && url.size() > std::string(kMarketDetails).size() &&
        !m_storeWebPage.empty()) {
        return m_storeWebPage + "?" + url.substr(std::string(kMarketDetails).size());
    }
    return {};
}

void DesktopActivity::openUrl(const std::string& url) const {
    const std::string address = browserAddressFor(url);
    if (address.empty()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "refusing to open the address %s", url.c_str());
        return;
    }
    if (m_urlOpener) {
        m_urlOpener(address);
    }
}

bool DesktopActivity::grantReward() {
    return ActivityHooks::creditBoost();
}

int DesktopActivity::ageBand() {
    loadSettings();
    return m_ageBand;
}

bool DesktopActivity::firstBootDone() {
    loadSettings();
    return m_firstBootDone;
}

// The settings are read on first need rather than at construction, because the writable
// directory can still be pointed elsewhere (a command-line option) after the activity exists.
void DesktopActivity::loadSettings() {
    if (m_settingsLoaded) {
        return;
    }
    m_settingsLoaded = true;
    FileUtils& files = FileUtils::instance();
    const std::string writable = files.writablePath();
    std::string text;
    if (writable.empty() || !files.isFileExist(writable + kSettingsFile) ||
        !files.getString(writable + kSettingsFile, text)) {
        return;
    }
    for (const auto& [key, value] : settingLines(text)) {
        if (key == "ageBand" && (value == "1" || value == "2" || value == "3")) {
            m_ageBand = value[0] - '0';
        } else if (key == "firstBootDone" && value == "1") {
            m_firstBootDone = true;
        }
    }
}

void DesktopActivity::saveSettings() const {
    FileUtils& files = FileUtils::instance();
    const std::string writable = files.writablePath();
    if (writable.empty()) {
        return;
    }
    const std::string text = "ageBand=" + std::to_string(m_ageBand) + "\nfirstBootDone=" +
                             std::to_string(m_firstBootDone ? 1 : 0) + "\n";
    if (!files.writeDataSafely(writable + kSettingsFile, text.data(), text.size())) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "the desktop activity's settings were not saved");
    }
}
