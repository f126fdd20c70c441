// The activity on the desktop, written in C++: it answers the methods the game calls on its
// Android activity. Storage lives under the writable directory, the permission is always held,
// there is no ad network (no reward is ever ready, the banner has no height), the age question
// is answered once and remembered in a small settings file, and web pages open in the desktop's
// browser. With no ad network, a rewarded video is simulated by grantReward(), which the game
// binds to a debug key.
#pragma once

#include "platform/activity/JavaRegistry.h"

#include <functional>
#include <string>

class DesktopActivity final : public JavaRegistry {
public:
    // Opens an address outside the program; true when it was handed on.
    using UrlOpener = std::function<bool(const std::string& url)>;

    static constexpr const char* kSettingsFile = "desktop-activity.cfg";
    static constexpr const char* kInternalDir = "internal";
    static constexpr const char* kExternalDir = "external";

    DesktopActivity();

    // Where a "market://details?<query>" address goes: this page followed by "?<query>".
    void setStoreWebPage(const std::string& page) { m_storeWebPage = page; }
    // Replaces the browser (SDL_OpenURL), so tests open nothing.
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }

    // The address that would be opened for a requested one: http and https as they are, a
    // market address mapped to the store page; empty when the address is refused.
    [[nodiscard]] std::string browserAddressFor(const std::string& url) const;

    // The simulated end of a rewarded video: fires the game's credit grant.
    bool grantReward();

    // What the game last asked for, for the desktop's own display and for tests.
    [[nodiscard]] bool bannerShown() const { return m_bannerShown; }
    [[nodiscard]] bool adsStarted() const { return m_adsStarted; }
    [[nodiscard]] int consentFormsShown() const { return m_formsShown; }
    [[nodiscard]] int ageBand();         // 0 until answered
    [[nodiscard]] bool firstBootDone();

private:
    void registerStorage();
    void registerAds();
    void registerConsent();
    [[nodiscard]] std::string locationUnderWritable(const char* name) const;
    void openUrl(const std::string& url) const;
    void loadSettings();
    void saveSettings() const;

    std::string m_storeWebPage = "https://play.google.com/store/apps/details";
    UrlOpener m_urlOpener;
    bool m_bannerShown = false;
    bool m_adsStarted = false;
    int m_formsShown = 0;
    bool m_settingsLoaded = false;
    int m_ageBand = 0;
    bool m_firstBootDone = false;
};
