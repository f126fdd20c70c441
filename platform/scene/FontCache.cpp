// Fonts on SDL_ttf, opened from memory.
#include "platform/scene/FontCache.h"

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

#include <SDL_ttf.h>

FontCache& FontCache::instance() {
    static FontCache* s_cache = new FontCache();
    return *s_cache;
}

const std::vector<std::uint8_t>* FontCache::bytesOf(const std::string& fontFile) {
    if (auto it = m_bytes.find(fontFile); it != m_bytes.end()) {
        return it->second.get();
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    if (!FileUtils::instance().getData(fontFile, *bytes) || bytes->empty()) {
        Log::error("font %s not found in the search paths", fontFile.c_str());
        return nullptr;
    }
    return m_bytes.emplace(fontFile, std::move(bytes)).first->second.get();
}

TTF_Font* FontCache::font(const std::string& fontFile, int pixelSize) {
    if (pixelSize <= 0) {
        return nullptr;
    }
    const auto key = std::make_pair(fontFile, pixelSize);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) {
        return it->second;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::error("the font library cannot start: %s", TTF_GetError());
        return nullptr;
    }
    const std::vector<std::uint8_t>* bytes = bytesOf(fontFile);
    if (!bytes) {
        return nullptr;
    }
    // The bytes stay alive in m_bytes for as long as the font is open.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        Log::error("font %s cannot be opened: %s", fontFile.c_str(), TTF_GetError());
        return nullptr;
    }
    m_fonts[key] = font;
    return font;
}

bool FontCache::isUsable(const std::string& fontFile) {
    if (auto it = m_usable.find(fontFile); it != m_usable.end()) {
        return it->second;
    }
    const bool usable = font(fontFile, 12) != nullptr;
    m_usable[fontFile] = usable;
    return usable;
}

void FontCache::clear() {
    for (auto& [key, font] : m_fonts) {
        TTF_CloseFont(font);
    }
    m_fonts.clear();
    m_bytes.clear();
    m_usable.clear();
}
