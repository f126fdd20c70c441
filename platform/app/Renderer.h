// Draws the scene graph through an SDL renderer: visits the tree, sorts the drawing nodes by
// global z order (tree order breaks ties), batches textured quads, and draws into the frame or
// into a render texture. One renderer exists per backend; Renderer::current() is it.
#pragma once

#include "platform/base/Types.h"

#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
class GLView;
class Node;
class Texture2D;

class Renderer {
public:
    // Per-frame counts for the statistics overlay and the benchmarks.
    struct Stats {
        unsigned drawCalls = 0;
        unsigned quads = 0;
        unsigned nodesVisited = 0;
    };

    // On an SDL renderer (the window backend).
    explicit Renderer(SDL_Renderer* sdl);
    // On the built-in rasteriser into a memory surface (the offscreen backend).
    explicit Renderer(SDL_Surface* frame);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    [[nodiscard]] static Renderer* current();
    // Null on the built-in rasteriser.
    [[nodiscard]] SDL_Renderer* sdl() const;
    [[nodiscard]] bool isSoftware() const;

    // Clears the output and sets up the design-to-pixel mapping for a frame whose drawable
    // part is the top-left `outputWidth` x `outputHeight` pixels of the output.
    void beginFrame(const GLView& view, int outputWidth, int outputHeight);
    void renderScene(Node* root);
    void endFrame();
    [[nodiscard]] const Stats& frameStats() const;
    // The drawable output of the current frame, in pixels.
    [[nodiscard]] Size outputSize() const;

    // Draws a subtree into the current target with its parent's transform as the root; what
    // Node::visit() does.
    void visitSubtree(Node* node);

    // Render textures: everything drawn between push and pop lands in the texture, whose area is
    // `points` design units with the origin at its bottom left.
    bool pushTarget(Texture2D* texture, Size points);
    void popTarget();
    void clearTarget(Color4B color);

    // For drawing nodes: a quad given by its four corners in target pixels (bottom-left,
    // bottom-right, top-left, top-right) and texture coordinates (0..1) for each.
    // `turnedUV` marks texture coordinates that are turned against the corners (frames stored
    // rotated in their sheet); such quads avoid the software renderer's axis-aligned shortcut,
    // which would copy the texels unturned.
    void drawQuad(const Texture2D* texture, const Vec2 corners[4], const Vec2 uv[4], Color4B color,
                  bool turnedUV = false);
    // A solid rectangle in output pixels (the statistics overlay).
    void fillRect(const Rect& pixels, Color4B color);
    void flush();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
