// The base of every screen: one menu for its buttons, the touch (or mouse) state as plain
// numbers the per-frame code polls, the back key through the key handlers, a relative layout
// for rows and columns of buttons, a one-picture background, the maker's logo, the standard
// back button and a few fades. The global button scale lives beside it.
//
// Touch handlers only record; nothing reacts inside them. A screen calls updateMousePointer()
// at the start of its update, and when System::isLandscape() differs from m_landscape it calls
// wipe(), addMenu(), rebuilds itself and stores the new orientation.
#pragma once

#include "platform/base/RefPtr.h"
#include "platform/base/Types.h"
#include "platform/events/EventListenerMouse.h"
#include "platform/scene/Layer.h"
#include "ui/KeyFocus.h"
#include "ui/Tooltip.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EventMouse;
class Menu;
class MenuItem;
class TButton;
class TSprite;

// The scale every screen applies to its buttons; set once by the splash screen.
void setButtonScale(float scale);
[[nodiscard]] float buttonScale();
// The button scale for this screen, measured on the big menu button's unscaled size: a fifth
// of the width in landscape and two fifths in portrait, but never taller than a ninth of the
// height, so that a wide, low window still holds a column of five buttons and a back button.
[[nodiscard]] float screenButtonScale(Size bigButton);

enum MenuRelativePosition : int {
    LEFT_OF_CENTRE = 0,
    RIGHT_OF_CENTRE = 1,
};

class TLayer : public Layer {
public:
    TLayer();
    ~TLayer() override;

    // A new empty menu at (0, 0), z order 1; used after wipe().
    void addMenu();
    // Removes every child (the menu's and the layer's) and forgets the nodes they were, clears
    // the relative-layout tags and cleans the message boxes. The tag counter keeps counting.
    void wipe();
    // The rebuild on turning that a screen makes in its update: when the screen was turned or
    // resized (takeShapeChange), or the language changed since the screen was built, clears the
    // system's changed flag, wipes the layer, adds a new menu, calls `build` and stores the new
    // orientation. Returns whether the screen was rebuilt.
    bool rebuildIfTurned(const std::function<void()>& build);
    // Whether the game's language changed since the screen was built (or last asked): its words
    // are then the old language's until it rebuilds. Records the current language.
    [[nodiscard]] bool takeLanguageChange();
    // Whether the screen was turned or resized since it was built (or last asked): its layout is
    // then the old shape's until it rebuilds, as a desktop window dragged to another size needs.
    // Records the current size.
    [[nodiscard]] bool takeShapeChange();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onMouseMove(EventMouse* event);
    void onMouseDown(EventMouse* event);
    void onMouseUp(EventMouse* event);
    // Both press counters to 0, so that a press that opened a screen is not taken as a new one.
    void resetTouches();

    void update(float dt) override;
    // Tab, Shift+Tab, the arrows, Enter and Space move and press the focus over the screen's
    // menu (see KeyFocus); a key used so goes no further down.
    void onKeyPressed(KeyCode key, Event* event) override;
    // The menu the keyboard focus and the pointer's hover ring move over: the screen's own,
    // unless a screen keeps its buttons in a menu of its own.
    [[nodiscard]] virtual Menu* keyMenu() const { return m_menu; }
    // The mouse wheel (or a touchpad's two-finger scroll) over this screen, in notches: positive
    // away from the player. Screens that scroll take it; others ignore it.
    virtual void onScroll(float notches) {}
    // The keyboard focus moved onto `item`; a screen that scrolls brings it into view.
    virtual void keepInView(MenuItem* item) {}
    void updateMousePointer();
    void setMouseStyle(const std::string& frame, Vec2 anchor);
    void downFadeMousePointer();
    void upFadeMousePointer();

    // The next tag for a menu item laid out by computeRelatives.
    [[nodiscard]] int getRefAndRegisterForCompute();
    // Spaces the registered items of `menu` evenly over `fraction` of the screen height
    // (vertical) or width, from the top or left edge moved in by `margin`, or centred.
    void computeRelatives(Node* menu, bool vertical, float fraction, float margin, bool centre);
    // Places the node left or right of the screen's vertical centre line, `gap` of its width
    // away. Only x changes; any other position value changes nothing.
    void setRelativeToVerticalCentre(Node* node, int position, float gap);

    void oneTileBackground(const std::string& frame);
    void setTiledBG(const std::string& frame);
    void renderQVRLogo(bool small);
    // The standard back button, bottom centre, in the menu; the screen gives it its callback.
    void addBackButton();

    void fadeOut(Node* node, float t);
    void fadeInFromZero(Node* node, float t);
    void fadeTo(Node* node, std::uint8_t opacity, float t);

    Node* m_pointerNode = nullptr;
    TSprite* m_pointer = nullptr;
    std::string m_mouseStyle = "pointer";
    int m_touchX = 0;
    int m_touchY = 0;
    int m_presses[2] = {0, 0};
    // Counts every touch (or left-button press) that begins, so that a poller which missed
    // frames can tell a new touch from the one it last saw.
    unsigned m_touchSerial = 0;
    Menu* m_menu = nullptr;
    std::vector<int> m_relatives;
    int m_relativeCount = 0;
    TButton* m_backButton = nullptr;
    Node* m_tileNode = nullptr;
    TSprite* m_backgroundSprite = nullptr;
    TSprite* m_logo = nullptr;
    bool m_landscape = false;
    KeyFocus m_keyFocus;
    // The button under the mouse pointer, marked with a white ring (desktop hover).
    KeyFocus m_hover;
    // The tooltip of the button under the pointer, else of the one with the keyboard focus.
    Tooltip m_tooltip;

private:
    int m_builtLanguage = 0;
    Size m_builtSize;
    void recordTouch(const Touch* touch);
    void addMousePointer();
    void listenToTouches();
    void listenToMouse();
    void listenToWheel();
    void hoverAt(Vec2 point);
    void showTooltip();
    void removeEverything();

    RefPtr<EventListenerMouse> m_mouseListener;
    // The button under the mouse pointer, whether or not it has the keyboard focus too.
    RefPtr<MenuItem> m_pointedAt;
};
