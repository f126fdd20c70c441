// A menu button made of two sprite frames (normal and pressed) with an optional caption, and
// the toolkit's entrance, exit and fade animations. Screens add TButtons to their TLayer's menu.
#pragma once

#include "platform/scene/MenuItem.h"

#include <cstdint>
#include <string>

class TButton : public MenuItemSprite {
public:
    // The caption child's name.
    static constexpr const char* kCaptionName = "label1";

    // A button on `frame`; its pressed image is frame + "-hi" when `pressedFrame` is set, else
    // the same frame. A non-empty `label` is a text-table key (the text itself when `literal`),
    // drawn as a caption shifted right by `labelOffset` button widths, in "arial.ttf" when
    // `arial` is set; the button is then named after the caption's text. Null when a frame is
    // not loaded.
    [[nodiscard]] static TButton* create(const std::string& frame, const std::string& label, bool pressedFrame,
                                         float labelOffset, bool literal, bool arial);

    // An unavailable button is dimmed but still works (pressed, it can say why it is not
    // available now).
    void setTAvail(bool available);
    [[nodiscard]] bool isTAvail() const { return m_available; }
    void changeNormalSprite(const std::string& frame);
    // Global z order of both images, and of the caption just above them.
    void setZOrder(int z);

    void fadeOut(float t);
    void fadeInFromZero(float t);
    void fadeTo(std::uint8_t opacity, float t);
    void bounceIn(int dir, float delay);
    void bounceOut(int dir, float delay);
    void flyIn(int dir, float t, float delay);
    void flyOut(int dir, float t, float delay);

    // What the button does, in a few words, shown beside it while the mouse pointer rests on it
    // or the keyboard focus is on it (empty: nothing shown).
    void setTooltip(const std::string& text) { m_tooltip = text; }
    [[nodiscard]] const std::string& tooltip() const { return m_tooltip; }

    // Free for the owning screen: a difficulty, an option state.
    int m_value = 0;

private:
    bool m_available = true;
    std::string m_tooltip;
    void addCaption(const std::string& text, float labelOffset, bool arial);
};
