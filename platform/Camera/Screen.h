// Screen: the size and density of the display the game draws to, in pixels.
#pragma once

struct Screen {
    // Pixels. 1080 x 1920 (a portrait phone) after every Engine::Init until the front end sets
    // the real size.
    static int width();
    static int height();
    // Ignores (with a warning) a size that is not at least 1 x 1.
    static void SetResolution(int w, int h);
    // Dots per inch; 440 after Engine::Init.
    static float dpi();
    static void SetDpi(float dotsPerInch);
};
