// The frame-statistics overlay in the bottom-left corner: frames per second, milliseconds of
// update and drawing, draw calls and quads, in a small built-in digit font so that it needs no
// font file. Start-up switches it off.
#pragma once

class Director;
class Renderer;

class StatsOverlay {
public:
    static void draw(Renderer& renderer, const Director& director);
};
