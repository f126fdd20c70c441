// Test art: sheets and fonts in a temporary folder.
#include "TestArt.h"

#include "platform/files/FileUtils.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TestArt::TestArt() {
    char pattern[] = "/tmp/tacklo-platform-XXXXXX";
    m_dir = mkdtemp(pattern);
    FileUtils::instance().setSearchPaths({m_dir + "/"});
}

TestArt::~TestArt() {
    FileUtils::instance().setSearchPaths({});
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

void TestArt::writeFile(const std::string& relative, const std::string& text) {
    const fs::path path = fs::path(m_dir) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string sheetPlist(const std::vector<TestFrame>& frames, int w, int h) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const TestFrame& f : frames) {
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "    <key>%s</key>\n    <dict>\n"
                      "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
                      "      <key>offset</key><string>{0,0}</string>\n"
                      "      <key>rotated</key>%s\n"
                      "      <key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>\n"
                      "      <key>sourceSize</key><string>{%d,%d}</string>\n    </dict>\n",
                      f.name.c_str(), f.x, f.y, f.w, f.h, f.rotated ? "<true/>" : "<false/>", f.w, f.h, f.w, f.h);
        xml += buf;
    }
    char meta[256];
    std::snprintf(meta, sizeof meta,
                  "  </dict>\n  <key>metadata</key>\n  <dict>\n"
                  "    <key>format</key><integer>2</integer>\n"
                  "    <key>textureFileName</key><string>sheet.png</string>\n"
                  "    <key>size</key><string>{%d,%d}</string>\n  </dict>\n</dict>\n</plist>\n",
                  w, h);
    return xml + meta;
}

void TestArt::writeSheet(const std::string& folder, int w, int h, const std::vector<TestFrame>& frames) {
    const fs::path dir = fs::path(m_dir) / folder;
    fs::create_directories(dir);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    for (const TestFrame& f : frames) {
        const SDL_Rect r{f.x, f.y, f.rotated ? f.h : f.w, f.rotated ? f.w : f.h};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, f.color.r, f.color.g, f.color.b, f.color.a));
    }
    IMG_SavePNG(s, (dir / "sheet.png").c_str());
    SDL_FreeSurface(s);
    std::ofstream(dir / "sheet.plist") << sheetPlist(frames, w, h);
}

std::string TestArt::installFont(const std::string& name) {
    const char* candidates[] = {
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
    };
    for (const char* c : candidates) {
        std::error_code ec;
        if (fs::exists(c, ec)) {
            fs::copy_file(c, fs::path(m_dir) / name, fs::copy_options::overwrite_existing, ec);
            return ec ? std::string() : name;
        }
    }
    return {};
}
