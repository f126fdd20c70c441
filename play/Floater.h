// A reward text ("+ 1 credit!") that rises from where something was found and fades away. The
// play screen keeps five of them, the shop its own.
#pragma once

class Node;
class TLabel;

class Floater {
public:
    // Frames of the quick first rise, and the rise and fade per frame after it.
    static constexpr int kRiseFrames = 30;
    static constexpr float kFastRise = 2.0f;
    static constexpr float kSlowRise = 0.5f;
    static constexpr float kFadeStep = 0.005f;

    // Starts the floater at (x, y) with text row `textIndex` of the compiled message table; its
    // label is added to `node`, which must outlive it or see end() first.
    void init(float x, float y, int textIndex, Node* node);
    // One frame: rise, fade, and leave `node` once faded.
    void serviveAndRender(Node* node);
    // Removes the label at once; the floater is inactive.
    void end();

    bool m_active = false;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_alpha = 0.0f;
    int m_textIndex = 0;
    int m_frames = 0;
    TLabel* m_label = nullptr;  // a child of the node given to init while active
};
