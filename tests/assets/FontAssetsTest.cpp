// Both fonts the code opens load under their names, are two different faces, and travel with
// their licences.
#include "Inventory.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

TEST(FontAssets, EveryInventoryFontLoadsAndRendersWithItsLicence)
{
    ASSERT_FALSE(Inventory::assetDir().empty()) << "TACKLO_ASSET_DIR is not set";
    const Inventory fonts("fonts.txt");
    ASSERT_TRUE(fonts.ok());
    ASSERT_FALSE(fonts.entries().empty());
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    std::set<std::string> families;
    for (const std::string& name : fonts.column(0)) {
        SCOPED_TRACE(name);
        const std::string path = Inventory::assetDir() + "/fonts/" + name;
        TTF_Font* font = TTF_OpenFont(path.c_str(), 32);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        int w = 0;
        int h = 0;
        EXPECT_EQ(TTF_SizeUTF8(font, "Tacklo Blocks 123", &w, &h), 0);
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Play", SDL_Color{255, 255, 255, 255});
        EXPECT_NE(text, nullptr) << TTF_GetError();
        SDL_FreeSurface(text);
        const char* family = TTF_FontFaceFamilyName(font);
        families.insert(family ? family : "");
        TTF_CloseFont(font);
        EXPECT_GT(std::filesystem::file_size(path + ".copyright"), 0u);
    }
    // The display face and the plain face are meant to look different.
    EXPECT_EQ(families.size(), fonts.entries().size());
    TTF_Quit();
}

} // namespace
