// `_spectrum`: a burst of spinning sprites that fly out from a point and fade, each particle at its own
// pace; the level end screen throws one around the medal.
#pragma once

#include <string>

class Node;
class TSprite;

class _spectrum {
public:
    static constexpr int kParticles = 32;

    struct Particle {
        TSprite* sprite = nullptr;  // a child of the layer while active
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;  // degrees, 0 straight up, clockwise
        int alpha = 0;
        bool active = false;
        int alphaStep = 0;
        int speed = 0;
    };

    // Starts `count` particles (at most 32) of `frame` at (x, y) on the layer.
    void setup(Node* layer, const std::string& frame, int count, float x, float y);
    // One frame: every active particle flies on, turns and fades; a faded one leaves the layer.
    void ServiceAndRender();
    // Stops every particle where it is.
    void reset();

    Node* m_layer = nullptr;
    Particle m_particles[kParticles];
};
