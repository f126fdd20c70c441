// The text table the game loads: it parses, has one line for every key the code asks for and
// none twice, and each text fits the way its screen shows it.
#include "Inventory.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <set>
#include <string>

namespace {

std::string textPath()
{
    return Inventory::assetDir() + "/globals/english_global_text.xml";
}

// Every "line" under the root, in file order, as (id, ascii); ids may repeat here.
std::vector<std::pair<std::string, std::string>> textLines(tinyxml2::XMLDocument& doc)
{
    std::vector<std::pair<std::string, std::string>> lines;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("text");
    for (const auto* line = root ? root->FirstChildElement("line") : nullptr; line; line = line->NextSiblingElement("line")) {
        const char* id = line->Attribute("id");
        const char* ascii = line->Attribute("ascii");
        lines.emplace_back(id ? id : "", ascii ? ascii : std::string("\x01missing"));
    }
    return lines;
}

class TextAssets : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Inventory::assetDir().empty()) << "TACKLO_ASSET_DIR is not set";
        ASSERT_EQ(m_doc.LoadFile(textPath().c_str()), tinyxml2::XML_SUCCESS) << m_doc.ErrorStr();
        m_lines = textLines(m_doc);
        for (const auto& [id, text] : m_lines)
            m_texts[id] = text;
    }

    tinyxml2::XMLDocument m_doc;
    std::vector<std::pair<std::string, std::string>> m_lines;
    std::map<std::string, std::string> m_texts;
};

TEST_F(TextAssets, EveryLineHasAnIdAndATextAndNoIdRepeats)
{
    ASSERT_FALSE(m_lines.empty()) << "no \"line\" elements under the root \"text\"";
    std::set<std::string> seen;
    for (const auto& [id, text] : m_lines) {
        EXPECT_FALSE(id.empty()) << "a line without an id";
        EXPECT_NE(text, "\x01missing") << id << " has no ascii attribute";
        EXPECT_FALSE(text.empty()) << id << " is empty";
        // A repeated id silently replaces the earlier line when the game loads the file.
        EXPECT_TRUE(seen.insert(id).second) << id << " appears twice";
    }
}

TEST_F(TextAssets, EveryKeyTheCodeUsesIsPresentAndFitsWhereItIsShown)
{
    const Inventory keys("texts.txt");
    ASSERT_TRUE(keys.ok());
    for (const auto& entry : keys.entries()) {
        ASSERT_EQ(entry.size(), 2u) << "malformed inventory line for " << entry[0];
        const std::string& key = entry[0];
        const std::string& kind = entry[1];
        SCOPED_TRACE(key);
        const auto it = m_texts.find(key);
        ASSERT_NE(it, m_texts.end()) << "missing from the text file";
        const std::string& text = it->second;
        if (kind == "caption") {
            // Above 19 characters a button drops its caption to a smaller size.
            EXPECT_LE(text.size(), 19u) << '"' << text << '"';
        } else if (kind == "prefix") {
            // The number follows directly; without a trailing blank it runs into the word.
            EXPECT_EQ(text.back(), ' ') << '"' << text << '"';
        } else {
            EXPECT_TRUE(kind == "title" || kind == "message") << "unknown kind " << kind;
        }
    }
}

TEST_F(TextAssets, TheFileHasNoKeyTheInventoryDoesNotKnow)
{
    std::set<std::string> known;
    for (const std::string& key : Inventory("texts.txt").column(0))
        known.insert(key);
    for (const auto& [id, text] : m_lines)
        EXPECT_TRUE(known.count(id)) << id << " is in the text file but in no inventory entry";
}

TEST_F(TextAssets, EveryCharacterHasAGlyphInTheDisplayFont)
{
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont((Inventory::assetDir() + "/fonts/Voruvu.riv").c_str(), 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (const auto& [id, text] : m_lines) {
        for (unsigned char c : text) {
            // The file is plain ASCII: anything else would need decoding and might have no glyph.
            EXPECT_LT(c, 0x80) << id;
            if (c >= 0x20 && c < 0x80) {
                EXPECT_TRUE(TTF_GlyphIsProvided(font, c)) << id << ": no glyph for '" << c << "'";
            }
        }
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

} // namespace
