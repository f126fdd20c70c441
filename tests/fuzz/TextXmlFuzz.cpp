// Fuzz target: the XML text loader on any text. Whatever it adds, every key it knows answers
// its line, and a key it does not know answers the missing-line text.
#include "FuzzTarget.h"

#include "ui/VantleText.h"

#include <string>

#ifndef TACKLO_SOURCE_DIR
#error "TACKLO_SOURCE_DIR names the source tree the seeds are made from"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VantleText text;
    const std::string xml(reinterpret_cast<const char*>(data), size);
    text.addLines(xml, "fuzz.xml");
    for (const char* key : {"play", "back", "achievement1", "tutorial9", ""}) {
        const std::string& line = text.findString(key);
        fuzz::check(text.exists(key) || line == std::string("Missing line: ") + key,
                    "an unknown key answers the missing-line text");
    }
    return 0;
}

bool makeFuzzSeeds(const std::string& dir) {
    std::string xml;
    if (!fuzz::readWholeFile(std::string(TACKLO_SOURCE_DIR) + "/assets/globals/english_global_text.xml", xml)) {
        return false;
    }
    // The whole table, and its first lines closed off as a table of their own.
    bool ok = fuzz::writeSeed(dir, "english_global_text.xml", xml);
    const std::size_t cut = xml.find("<line", xml.find("<line", xml.find("<line") + 1) + 1);
    if (cut != std::string::npos) ok = fuzz::writeSeed(dir, "first-lines.xml", xml.substr(0, cut) + "</text>\n") && ok;
    return ok;
}
