// ScreenSize: the drawing surface size and density the UI lays out for.
#pragma once

namespace engine {

/// Set by the renderer or the app (and tests); 1080 x 1920 at 326 dpi until set. Kept by the current Application.
class ScreenSize {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static void Set(int width, int height);
    static void SetDpi(float dpi);
};

} // namespace engine
