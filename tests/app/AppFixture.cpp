// The app tests' common set-up.
#include "AppFixture.h"

#include "app/PlatformLink.h"
#include "platform/activity/JavaCall.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/files/FileUtils.h"

#include <cstdlib>
#include <filesystem>

void AppFixture::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tacklo-app-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern + "/";
    FileUtils::instance().setWritablePathOverride(m_dir + "data");
    m_recorder = &AudioPlayer::useRecorder();
    PlatformLink::setClockMicros(5'000'000);
    PlatformLink::setVisibleArea(720.0f, 1280.0f);
    g_soundOptions = &m_options;
    JavaCall::setBackend(nullptr);
    makeSystem();
}

void AppFixture::TearDown() {
    g_system = nullptr;
    g_soundOptions = nullptr;
    m_system.reset();
    JavaCall::setBackend(nullptr);
    AudioPlayer::shutdown();
    FileUtils::instance().setWritablePathOverride("");
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

void AppFixture::useActivity(std::unique_ptr<JavaBackend> backend) {
    JavaCall::setBackend(backend ? std::move(backend) : std::make_unique<JavaRegistry>());
    makeSystem();
}

void AppFixture::makeSystem() {
    m_system = std::make_unique<SystemANDROID>();
    g_system = m_system.get();
}
