// Sprite-sheet property lists on tinyxml2.
#include "platform/scene/SpriteSheetParser.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using tinyxml2::XMLElement;

// Reads exactly `count` numbers from text like "{{1,2},{3,4}}": braces, commas and blanks
// separate the numbers and nothing else may appear.
bool readNumbers(const std::string& text, float* out, int count) {
    // Nesting is not checked, only the numbers and how many there are: with count 4,
    // "{{1,2},{3,4}}" and "1,2,3,4" both give 1, 2, 3, 4.
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const double value = std::strtod(p, &end);
        // Tested after the conversion: a number beyond the float range is finite as a double
        // but infinite as a float.
        const float converted = static_cast<float>(value);
        // Three ways to fail: no number starts here (strtod left end at p, which would also loop
        // forever), there are more numbers than out has room for, or the value is infinite or NaN.
        // The count test must come before the store below, since out holds exactly count floats.
        if (end == p || found >= count || !std::isfinite(converted)) {
            return false;
        }
        out[found++] = converted;
        p = end;
    }
    // Too few numbers is a failure as well, and out is then partly written, so callers use it only
    // on true.
    return found == count;
}

// Gives "" for a null element and for one without text, so callers can compare or parse the result
// without a null test. The text belongs to the XML document and lives no longer than it does.
const char* textOf(const XMLElement* e) {
    const char* t = e ? e->GetText() : nullptr;
    return t ? t : "";
}

// The value element that follows <key>name</key> in a plist <dict>, or null.
const XMLElement* dictValue(const XMLElement* dict, const char* name) {
    for (const XMLElement* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        if (std::strcmp(textOf(key), name) == 0) {
            // May be null when the key comes last, or another <key> when the value was left out.
            // Callers therefore test the element's name before using it. With a repeated key the
            // first one wins.
            return key->NextSiblingElement();
        }
    }
    return nullptr;
}

bool isNamed(const XMLElement* e, const char* name) {
    return e && std::strcmp(e->Name(), name) == 0;
}

// Fills one frame from its dictionary. Only "frame" is required; the other entries fall back to
// defaults when absent, but an entry that is present and unreadable fails the frame, and with it
// the sheet.
bool readFrame(const std::string& name, const XMLElement* dict, int format, SheetFrame& frame, std::string& error) {
    frame.name = name;
    const XMLElement* rectValue = dictValue(dict, "frame");
    if (!isNamed(rectValue, "string") || !SpriteSheetParser::parseRect(textOf(rectValue), frame.rect)) {
        error = "frame \"" + name + "\" has no readable rectangle";
        return false;
    }
    // A width or height of 0 is refused, while an origin of 0 is fine: "{{0,0},{16,16}}" passes
    // and "{{0,0},{0,16}}" does not.
    if (frame.rect.size.width <= 0 || frame.rect.size.height <= 0 || frame.rect.origin.x < 0 ||
        frame.rect.origin.y < 0) {
        error = "frame \"" + name + "\" has an empty or negative rectangle";
        return false;
    }
    if (const XMLElement* offset = dictValue(dict, "offset")) {
        if (!isNamed(offset, "string") || !SpriteSheetParser::parsePoint(textOf(offset), frame.offset)) {
            error = "frame \"" + name + "\" has an unreadable offset";
            return false;
        }
    }
    frame.rotated = false;
    // The flag is read for format 2 only; in a format 1 sheet a "rotated" entry is ignored and the
    // frame stays upright.
    if (format == 2) {
        if (const XMLElement* rotated = dictValue(dict, "rotated")) {
            if (isNamed(rotated, "true")) {
                frame.rotated = true;
            } else if (!isNamed(rotated, "false")) {
                error = "frame \"" + name + "\" has a rotated flag that is neither true nor false";
                return false;
            }
        }
    }
    // Without a sourceSize entry the frame counts as untrimmed, so its full size is the
    // rectangle's own.
    frame.sourceSize = frame.rect.size;
    if (const XMLElement* source = dictValue(dict, "sourceSize")) {
        Vec2 size;
        if (!isNamed(source, "string") || !SpriteSheetParser::parsePoint(textOf(source), size) || size.x <= 0 ||
            size.y <= 0) {
            error = "frame \"" + name + "\" has an unreadable source size";
            return false;
        }
        frame.sourceSize = {size.x, size.y};
    }
    return true;
}

// Metadata is optional: without it the format is 2 and the texture name and size stay empty. A
// format that is present must be the integer 1 or 2, because readFrame chooses by it how to treat
// rotation.
bool readMetadata(const XMLElement* root, SheetData& out, int& format, std::string& error) {
    format = 2;
    const XMLElement* meta = dictValue(root, "metadata");
    if (!meta) {
        return true;
    }
    if (!isNamed(meta, "dict")) {
        error = "metadata is not a dictionary";
        return false;
    }
    if (const XMLElement* f = dictValue(meta, "format")) {
        if (!isNamed(f, "integer") || f->QueryIntText(&format) != tinyxml2::XML_SUCCESS) {
            error = "format is not an integer";
            return false;
        }
        if (format != 1 && format != 2) {
            error = "format " + std::to_string(format) + " is not supported (1 or 2)";
            return false;
        }
    }
    if (const XMLElement* t = dictValue(meta, "textureFileName")) {
        out.textureFileName = textOf(t);
    }
    if (const XMLElement* s = dictValue(meta, "size")) {
        Vec2 size;
        // The size is only informative here, so an unreadable one leaves textureSize at 0 x 0 and
        // does not fail the sheet.
        if (SpriteSheetParser::parsePoint(textOf(s), size)) {
            out.textureSize = {size.x, size.y};
        }
    }
    return true;
}

}  // namespace

bool SpriteSheetParser::parsePoint(const std::string& text, Vec2& out) {
    float v[2];
    if (!readNumbers(text, v, 2)) {
        return false;
    }
    out = {v[0], v[1]};
    return true;
}

bool SpriteSheetParser::parseRect(const std::string& text, Rect& out) {
    float v[4];
    if (!readNumbers(text, v, 4)) {
        return false;
    }
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

// Metadata is read before the frames because its format is passed to each of them. The first error
// ends the parse; out may then hold the frames read so far, so only a true result makes it usable.
// An empty "frames" dictionary succeeds with no frames.
bool SpriteSheetParser::parse(const std::string& xml, SheetData& out, std::string& error) {
    out = {};
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not well-formed XML: ") + doc.ErrorStr();
        return false;
    }
    const XMLElement* plist = doc.FirstChildElement("plist");
    const XMLElement* root = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!root) {
        error = "no <plist><dict> at the top";
        return false;
    }
    int format = 2;
    if (!readMetadata(root, out, format, error)) {
        return false;
    }
    const XMLElement* frames = dictValue(root, "frames");
    if (!isNamed(frames, "dict")) {
        error = "no \"frames\" dictionary";
        return false;
    }
    // Keys and values alternate as siblings. Each pass takes a key and the element after it, and
    // anything else in a key's place is an error.
    for (const XMLElement* key = frames->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (!isNamed(key, "key")) {
            error = std::string("unexpected <") + key->Name() + "> among the frames";
            return false;
        }
        const XMLElement* value = key->NextSiblingElement();
        const std::string name = textOf(key);
        if (name.empty() || !isNamed(value, "dict")) {
            error = "frame \"" + name + "\" is not a named dictionary";
            return false;
        }
        SheetFrame frame;
        if (!readFrame(name, value, format, frame, error)) {
            return false;
        }
        out.frames.push_back(std::move(frame));
        // Steps onto the value, so that the loop's own step lands on the next key.
        key = value;
    }
    return true;
}
