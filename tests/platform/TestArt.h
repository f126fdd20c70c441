// Small art made on the fly for the tests: a temporary folder on the search paths holding a
// sprite sheet whose frames are solid colour blocks, and the path of a TrueType font.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <vector>

struct TestFrame {
    std::string name;
    int x, y, w, h;
    Color4B color;
    bool rotated = false;
};

class TestArt {
public:
    // Creates a fresh folder and puts it first on the search paths.
    TestArt();
    ~TestArt();

    [[nodiscard]] const std::string& dir() const { return m_dir; }
    // Writes <folder>/sheet.png (texture w x h, transparent outside the frames) and
    // <folder>/sheet.plist listing the frames.
    void writeSheet(const std::string& folder, int w, int h, const std::vector<TestFrame>& frames);
    // Writes any text file under the folder.
    void writeFile(const std::string& relative, const std::string& text);
    // A font file copied into the folder as `name`; empty when the machine has no font.
    std::string installFont(const std::string& name);

private:
    std::string m_dir;
};

// The plist text for frames, as the art tool writes it.
std::string sheetPlist(const std::vector<TestFrame>& frames, int w, int h);
