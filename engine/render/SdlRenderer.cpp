// The SDL2 renderer: offscreen surface or window, frame counting, PNG writing.
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/SdlPainter.h"

namespace engine {

// A drawing target in plain memory with its own renderer and painter. OpenOffscreen draws every
// frame into one; a windowed renderer makes one only when ReadPixels needs the frame back.
struct SdlRenderer::Surface {
    SDL_Surface* pixels = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;

    // Order matters: the software renderer draws into `pixels`, so it goes before the surface
    // does. The null checks let this also clean up after a Make that stopped halfway.
    ~Surface() {
        painter.reset(); // its textures belong to `renderer`
        if (renderer) SDL_DestroyRenderer(renderer);
        if (pixels) SDL_FreeSurface(pixels);
    }

    // The software renderer draws straight into the surface: no video subsystem, no display.
    static std::unique_ptr<Surface> Make(int width, int height, FontLibrary& fonts, std::string& error) {
        // Held by unique_ptr from the start, so each early return below frees whatever was already
        // made.
        auto s = std::make_unique<Surface>();
        // ARGB8888 is the layout SDL's software fills and blits have fast paths for.
        s->pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s->pixels) {
            error = std::string("cannot make a ") + std::to_string(width) + "x" + std::to_string(height) +
                    " surface: " + SDL_GetError();
            return nullptr;
        }
        s->renderer = SDL_CreateSoftwareRenderer(s->pixels);
        if (!s->renderer) {
            error = std::string("cannot make a software renderer: ") + SDL_GetError();
            return nullptr;
        }
        s->painter = std::make_unique<SdlPainter>(s->renderer, width, height, fonts);
        // The painter gets the same surface the renderer draws into, so its own CPU blending and
        // SDL's drawing land in one image.
        s->painter->SetTargetSurface(s->pixels);
        return s;
    }
};

namespace {

// Runs before any SDL object exists. It logs and fills `error` itself, with the "renderer: "
// prefix already in the text, so callers return nullptr directly instead of going through Fail.
bool SizeOk(int width, int height, std::string* error) {
    if (width > 0 && height > 0 && width <= SdlRenderer::kMaxSide && height <= SdlRenderer::kMaxSide) return true;
    std::string reason = "renderer: size " + std::to_string(width) + "x" + std::to_string(height) +
                         " is outside 1.." + std::to_string(SdlRenderer::kMaxSide);
    Log::Error(reason);
    if (error) *error = reason;
    return false;
}

// Starts SDL video on a driver that shows windows to a person. SDL falls back to its offscreen and dummy drivers
// when no display exists, and a window there would be invisible, so those run only when SDL_VIDEODRIVER asks.
bool InitDisplayVideo(std::string& reason) {
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        std::string drivers;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            std::string name = SDL_GetVideoDriver(i);
            if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
            drivers += (drivers.empty() ? "" : ",") + name;
        }
        if (drivers.empty()) {
            reason = "no display driver in this SDL build";
            return false;
        }
        // SDL tries the listed drivers in order. With x11, wayland, offscreen and dummy built in,
        // the hint becomes "x11,wayland", so a failure of both is reported instead of ending in an
        // invisible window.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // SDL counts these calls, so every success must be matched by one SDL_QuitSubSystem; a failure
    // needs none.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = std::string("no display for a window: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Logs before moving `reason` into `error`, since the string is empty or unspecified afterwards.
// `error` may be null.
std::unique_ptr<SdlRenderer> Fail(std::string reason, std::string* error) {
    Log::Error("renderer: " + reason);
    if (error) *error = std::move(reason);
    return nullptr;
}

} // namespace

// Members initialise in declaration order, so `_options` must be declared before `_fonts`, and
// `_fonts` before `_measurer`. `_shortSide` stays fixed from here on; FollowWindowSize derives
// every later frame size from it.
SdlRenderer::SdlRenderer(int width, int height, RendererOptions options)
    : _width(width), _height(height), _shortSide(std::min(width, height)), _options(std::move(options)),
      _fonts(_options.fonts), _measurer(_fonts) {}

SdlRenderer::~SdlRenderer() {
    // Uninstalls the global measurer only if it is still this one, so a measurer installed later
    // by another renderer stays in place.
    if (&CurrentTextMeasurer() == &_measurer) SetTextMeasurer(nullptr);
    _offscreen.reset();
    // The painter's textures belong to `_windowRenderer`, so it goes first, then the renderer, its
    // window and finally the video subsystem. Both painters also refer to `_fonts`, which outlives
    // this body.
    _windowPainter.reset();
    if (_windowRenderer) SDL_DestroyRenderer(_windowRenderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlRenderer> SdlRenderer::OpenOffscreen(int width, int height, RendererOptions options,
                                                        std::string* error) {
    if (!SizeOk(width, height, error)) return nullptr;
    std::unique_ptr<SdlRenderer> r(new SdlRenderer(width, height, std::move(options)));
    std::string reason;
    r->_offscreen = Surface::Make(width, height, r->_fonts, reason);
    if (!r->_offscreen) return Fail(reason, error);
    r->_offscreen->painter->SetSpriteSource(r->_options.sprites);
    // Installed last, so a failed open never replaces the measurer in use.
    if (r->_options.installTextMeasurer) SetTextMeasurer(&r->_measurer);
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::OpenWindow(int width, int height, RendererOptions options,
                                                     std::string* error) {
    if (!SizeOk(width, height, error)) return nullptr;
    std::unique_ptr<SdlRenderer> r(new SdlRenderer(width, height, std::move(options)));
    std::string reason;
    if (!InitDisplayVideo(reason)) return Fail(reason, error);
    // Set straight after the successful start, so that every failure below still shuts video down
    // through the destructor.
    r->_videoInitialised = true;
    // A portrait 1080x1920 frame is taller than most displays: the window is scaled to fit and SDL maps the
    // frame's logical pixels (and pointer positions) onto it.
    SDL_Rect usable{0, 0, width, height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, width, height};
    // Never enlarges, and leaves a tenth of the usable area free. A 1080x1920 frame on a usable
    // 1920x1080 gives min(1, 1.6, 0.506), so a window of roughly 546x972. When the bounds are
    // unknown, the frame's own size stands in and the scale is 0.9.
    double scale = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
    int ww = std::max(1, static_cast<int>(width * scale)), wh = std::max(1, static_cast<int>(height * scale));
    r->_window = SDL_CreateWindow(r->_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // The message is built before `r` is destroyed on return, so SDL's error text is read before
    // any cleanup call can change it.
    if (!r->_window) return Fail(std::string("cannot open a window: ") + SDL_GetError(), error);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    r->_windowRenderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_ACCELERATED);
    // Without a usable GPU driver the window is still drawn, on the CPU.
    if (!r->_windowRenderer) r->_windowRenderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->_windowRenderer) return Fail(std::string("cannot draw into the window: ") + SDL_GetError(), error);
    SDL_RenderSetLogicalSize(r->_windowRenderer, width, height);
    r->_windowPainter = std::make_unique<SdlPainter>(r->_windowRenderer, width, height, r->_fonts);
    r->_windowPainter->SetSmoothScaling(true);
    r->_windowPainter->SetSpriteSource(r->_options.sprites);
    if (r->_options.installTextMeasurer) SetTextMeasurer(&r->_measurer);
    return r;
}

// Kept in `_options` as well, because painters made later, by FollowWindowSize or ReadPixels, take
// their source from there.
void SdlRenderer::SetSpriteSource(const ISpriteSource* sprites) {
    _options.sprites = sprites;
    if (_offscreen) _offscreen->painter->SetSpriteSource(sprites);
    if (_windowPainter) _windowPainter->SetSpriteSource(sprites);
}

// With a window, only its own painter is counted, not the one ReadPixels may have made. Without a
// window `_offscreen` is always set.
size_t SdlRenderer::CachedTextRuns() const {
    return _window ? _windowPainter->CachedTextRuns() : _offscreen->painter->CachedTextRuns();
}

size_t SdlRenderer::CachedStretches() const {
    return _window ? _windowPainter->CachedStretches() : _offscreen->painter->CachedStretches();
}

// World commands come first and the UI is appended, so the UI is painted over the world. With no
// world commands the UI list is moved whole instead of element by element.
void SdlRenderer::Render(SceneRuntime& scenes) {
    DrawList list;
    if (_world) _world(scenes, list);
    DrawList ui = BuildDrawList(scenes, _width, _height);
    if (list.commands.empty()) {
        list = std::move(ui);
    } else {
        list.commands.insert(list.commands.end(), std::make_move_iterator(ui.commands.begin()),
                             std::make_move_iterator(ui.commands.end()));
    }
    DrawOwned(std::move(list));
}

// With a window the list is copied, because DrawOwned keeps it for ReadPixels. DrawOwned in turn
// hands offscreen lists back here; the two test `_window` in opposite ways, so they cannot loop.
void SdlRenderer::Draw(const DrawList& list) {
    if (_window) {
        DrawOwned(DrawList(list));
        return;
    }
    _offscreen->painter->Paint(list, _options.background);
    // SDL may batch draw calls; flushing makes sure they have reached the surface before anyone
    // reads its pixels.
    SDL_RenderFlush(_offscreen->renderer);
    // AfterFrame has not counted this frame yet: for the fifth frame `_frames` is still 4 and 5 is
    // stored.
    _offscreenFrame = _frames + 1;
    _lastCommands = list.Size();
    AfterFrame();
}

void SdlRenderer::DrawOwned(DrawList&& list) {
    if (!_window) {
        Draw(list);
        return;
    }
    _windowPainter->Paint(list, _options.background);
    SDL_RenderPresent(_windowRenderer);
    _lastCommands = list.Size();
    // Must be stored before AfterFrame, whose screenshot repaints `_last` through ReadPixels. The
    // size is taken first because the move empties the list.
    _last = std::move(list);
    AfterFrame();
}

// Frames count from 1, and the equality test means the screenshot is tried once, right after its
// frame is drawn.
void SdlRenderer::AfterFrame() {
    ++_frames;
    if (!_options.screenshotPath.empty() && _frames == _options.screenshotFrame)
        _screenshotWritten = SavePng(_options.screenshotPath);
}

// Returns rows from the top, four bytes per pixel in R, G, B, A order with no padding. An empty
// result means no frame yet or a failure, which SavePng relies on.
std::vector<uint8_t> SdlRenderer::ReadPixels() {
    if (_frames == 0) return {};
    // `_offscreenFrame` names the frame the surface holds, so a second read of the same window
    // frame skips the repaint.
    if (_window && _offscreenFrame != _frames) {
        // The window's back buffer is gone after presenting; the same list drawn offscreen gives the same frame.
        if (!_offscreen) {
            std::string reason;
            _offscreen = Surface::Make(_width, _height, _fonts, reason);
            if (!_offscreen) {
                Log::Error("renderer: " + reason);
                return {};
            }
            _offscreen->painter->SetSpriteSource(_options.sprites);
        }
        _offscreen->painter->Paint(_last, _options.background);
        SDL_RenderFlush(_offscreen->renderer);
        _offscreenFrame = _frames;
    }
    SDL_Surface* s = _offscreen->pixels;
    // Widened to size_t before multiplying, so the product is not computed in int. A 1080x1920
    // frame takes 8,294,400 bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    SDL_LockSurface(s);
    // The source steps by the surface's own pitch, which may include padding; the output steps by
    // exactly `_width * 4`.
    int converted = SDL_ConvertPixels(_width, _height, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                                      rgba.data(), _width * 4);
    SDL_UnlockSurface(s);
    if (converted != 0) {
        Log::Error(std::string("renderer: cannot read the frame: ") + SDL_GetError());
        return {};
    }
    return rgba;
}

bool SdlRenderer::SavePng(const std::string& path) {
    if (_frames == 0) {
        Log::Error("renderer: no frame rendered yet, nothing to write to '" + path + "'");
        return false;
    }
    if (path.empty()) {
        Log::Error("renderer: no file name for the screenshot");
        return false;
    }
    std::vector<uint8_t> rgba = ReadPixels();
    if (rgba.empty()) return false;
    // The surface borrows `rgba`'s memory without copying it, so the vector must outlive `frame`.
    // Freeing the surface leaves the vector alone.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), _width, _height, 32, _width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
    if (!frame) {
        Log::Error(std::string("renderer: cannot wrap the frame for '") + path + "': " + SDL_GetError());
        return false;
    }
    // Written beside the target and renamed over it, so a reader never sees half a PNG.
    std::string temporary = path + ".part";
    int written = IMG_SavePNG(frame, temporary.c_str());
    SDL_FreeSurface(frame);
    std::error_code ec;
    if (written != 0) {
        Log::Error("renderer: cannot write '" + path + "': " + IMG_GetError());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is read before the cleanup below, which overwrites `ec`. Passing `ec` also
        // keeps both filesystem calls from throwing.
        Log::Error("renderer: cannot write '" + path + "': " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// Starts video just to ask, then undoes that one start. As SDL counts starts, a window already
// open keeps its video.
bool DisplayAvailable() {
    std::string reason;
    if (!InitDisplayVideo(reason)) return false;
    bool any = SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return any;
}

namespace {

// Both Enter keys become RETURN. Keys not listed give NONE, which PumpEvents drops.
KeyCode ToKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE: return KeyCode::BACKSPACE;
    case SDLK_TAB: return KeyCode::TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::RETURN;
    case SDLK_ESCAPE: return KeyCode::ESCAPE;
    case SDLK_SPACE: return KeyCode::SPACE;
    case SDLK_DELETE: return KeyCode::DELETE;
    case SDLK_LEFT: return KeyCode::LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::RIGHT_ARROW;
    case SDLK_UP: return KeyCode::UP_ARROW;
    case SDLK_DOWN: return KeyCode::DOWN_ARROW;
    case SDLK_HOME: return KeyCode::HOME;
    case SDLK_END: return KeyCode::END;
    case SDLK_a: return KeyCode::A;
    case SDLK_c: return KeyCode::C;
    case SDLK_v: return KeyCode::V;
    case SDLK_x: return KeyCode::X;
    case SDLK_z: return KeyCode::Z;
    case SDLK_LSHIFT: return KeyCode::LEFT_SHIFT;
    case SDLK_LCTRL: return KeyCode::LEFT_CONTROL;
    default: return KeyCode::NONE;
    }
}

// Spelled out because SDL numbers the middle button 2 and the right one 3, while Input gets right
// as 1 and middle as 2. Other buttons give -1 and are ignored.
int ToButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

} // namespace

// Keeps the short side and stretches the long one to the window's shape. With a short side of
// 1080, a 1600x900 window gives 1920x1080 and a 500x1000 one gives 1080x2160, if kMaxSide allows.
// Shapes beyond 3:1 are held at 3:1, so 4000x1000 gives 3240x1080; a zero size counts as 1.
void SdlRenderer::FrameForWindow(int windowWidth, int windowHeight, int shortSide, int& width, int& height) {
    const double w = std::max(1, windowWidth), h = std::max(1, windowHeight);
    const double aspect = std::clamp(w / h, 1.0 / 3.0, 3.0);
    const int longSide = std::min(kMaxSide, static_cast<int>(std::lround(shortSide * std::max(aspect, 1 / aspect))));
    width = aspect >= 1 ? longSide : shortSide;
    height = aspect >= 1 ? shortSide : longSide;
}

void SdlRenderer::FollowWindowSize() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    int width = 0, height = 0;
    FrameForWindow(ww, wh, _shortSide, width, height);
    // Resizing without changing shape ends here and keeps the painter with its caches: with a
    // short side of 1080, 800x600 and 1200x900 both give 1440x1080.
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    SDL_RenderSetLogicalSize(_windowRenderer, width, height);
    // A painter's size is set at construction, so a new one is made and its caches start empty.
    // The renderer stays, so the old painter can still release its textures.
    _windowPainter = std::make_unique<SdlPainter>(_windowRenderer, width, height, _fonts);
    _windowPainter->SetSmoothScaling(true);
    _windowPainter->SetSpriteSource(_options.sprites);
    // The screenshot surface is made again at the new size when next needed; the last frame is of the old one.
    _offscreen.reset();
    _last = {};
    _offscreenFrame = 0;
    Log::Info("renderer: the window's frame is " + std::to_string(width) + "x" + std::to_string(height));
}

// Input::BeginFrame comes before the events, so what they report belongs to the new frame. Returns
// false once closing was asked for, and on later calls too; offscreen it returns true and leaves
// Input alone.
bool SdlRenderer::PumpEvents() {
    if (!_window) return true;
    Input::BeginFrame();
    // SDL maps window positions to the logical frame; Input counts y upwards from the bottom edge.
    auto at = [&](int x, int y) { return Vector2(static_cast<float>(x), static_cast<float>(_height - y)); };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            _closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) _closed = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowWindowSize();
            break;
        case SDL_MOUSEMOTION:
            Input::SetMousePosition(at(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The position is set before the button, so a click counts where it happened even if
            // no motion event came first.
            Input::SetMousePosition(at(event.button.x, event.button.y));
            if (int b = ToButton(event.button.button); b >= 0)
                Input::SetMouseButton(b, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL:
            Input::AddScroll({event.wheel.preciseX, event.wheel.preciseY});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key repeats also arrive as SDL_KEYDOWN and are passed on as further presses.
            if (KeyCode k = ToKey(event.key.keysym.sym); k != KeyCode::NONE)
                Input::SetKey(k, event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            // Typed characters come separately from key presses, already shaped by keyboard layout
            // and input method, so ToKey needs only the keys used as controls.
            Input::AddText(event.text.text);
            break;
        default:
            break;
        }
    }
    return !_closed;
}

} // namespace engine
