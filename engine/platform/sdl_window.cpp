// SDL window, event mapping and the windowed frame loop.
#include "engine/platform/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/render/draw_world.h"
#include "engine/render/render_device.h"
#include "engine/world.h"

namespace engine {

namespace {

// A fraction of full deflection. A raw reading of 6000 gives 0.18 and counts as centred, while
// 8000 gives 0.24 and passes through as it is, not rescaled.
constexpr float kStickDeadZone = 0.2f;

// One list shared by every pump in the process, built on first use.
std::vector<SDL_GameController*>& controllers() {
  static std::vector<SDL_GameController*> list;
  return list;
}

// Takes a device index, not an instance id; joysticks that SDL has no controller mapping for are
// skipped.
void openController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    log::warning(std::string("cannot open game controller: ") + SDL_GetError());
    return;
  }
  auto& list = controllers();
  // Opening a device that is already open returns the same handle. It must be listed once, or
  // updateAxes would add its stick twice.
  if (std::find(list.begin(), list.end(), gc) == list.end()) list.push_back(gc);
  log::debug(std::string("game controller: ") + (SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "?"));
}

// Takes an instance id, which stays with a device while it is connected, unlike the index
// openController takes. An id that is not in the list is ignored.
void closeController(SDL_JoystickID id) {
  auto& list = controllers();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
      SDL_GameControllerClose(*it);
      list.erase(it);
      // Must leave here: the erase has invalidated the iterator.
      return;
    }
}

// The d-pad is absent because updateAxes reads it as part of the axes; handle drops buttons that
// map to Key::None.
Key controllerButtonKey(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::JoystickButton0;
    case SDL_CONTROLLER_BUTTON_B: return Key::JoystickButton1;
    case SDL_CONTROLLER_BUTTON_X: return Key::JoystickButton2;
    case SDL_CONTROLLER_BUTTON_Y: return Key::JoystickButton3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::JoystickButton4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::JoystickButton5;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::JoystickButton6;
    case SDL_CONTROLLER_BUTTON_START: return Key::JoystickButton7;
    default: return Key::None;
  }
}

int mouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

Key keyFromSdl(int k) {
  // Relies on the letters being consecutive in Key, as they are in SDL: SDLK_c is 2 past SDLK_a
  // and becomes Key::A + 2. The digits and F1 to F12 below need the same.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
    case SDLK_APPLICATION: case SDLK_MENU: return Key::Menu;
    case SDLK_HOME: case SDLK_AC_HOME: return Key::Home;
    case SDLK_RETURN: case SDLK_RETURN2: return Key::Return;
    case SDLK_KP_ENTER: return Key::KeypadEnter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    // The equals key counts as Plus because a key event carries the unshifted symbol, and on many
    // layouts plus is Shift and equals.
    case SDLK_PLUS: case SDLK_KP_PLUS: case SDLK_EQUALS: return Key::Plus;
    case SDLK_MINUS: case SDLK_KP_MINUS: return Key::Minus;
    case SDLK_LCTRL: case SDLK_RCTRL: return Key::Control;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return Key::Shift;
    default: return Key::None;
  }
}

// Scales window points to pixels and flips y, as SDL counts from the top. With scale 2 and a
// drawing height of 2000, the point (100, 50) becomes (200, 1900).
Vec2 SdlEventPump::toPixels(float x, float y) const {
  return {x * scale_.x, static_cast<float>(drawingHeight_) - y * scale_.y};
}

bool SdlEventPump::handle(const SDL_Event& e) {
  Input& in = world_.input();
  switch (e.type) {
    case SDL_QUIT:
      world_.quit();
      break;
    case SDL_MOUSEMOTION:
      in.pointerMoved(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = mouseButtonIndex(e.button.button);
      Vec2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (b < 0) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) in.pointerPressed(b, p, e.button.clicks);
      else in.pointerReleased(b, p);
      break;
    }
    case SDL_MOUSEWHEEL:
      // preciseY carries fractions of a wheel step; the whole-step value stands in when it is
      // zero.
      in.scrolled(e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions come normalised to the window.
      Vec2 p{e.tfinger.x * world_.screen().width(), (1.0f - e.tfinger.y) * world_.screen().height()};
      // The position above is scaled by the screen's pixel size, so toPixels is not needed: y 0.25
      // on a screen 1000 high gives 750.
      int id = static_cast<int>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) in.touchBegan(id, p);
      else if (e.type == SDL_FINGERMOTION) in.touchMoved(id, p);
      else in.touchEnded(id, p);
      break;
    }
    case SDL_KEYDOWN: {
      Key k = keyFromSdl(e.key.keysym.sym);
      if (k == Key::None) break;
      if (e.key.repeat) {
        // Held Backspace keeps deleting in text fields; other keys fire once.
        if (k == Key::Backspace) {
          in.keyReleased(k);
          in.keyPressed(k);
        }
        break;
      }
      in.keyPressed(k);
      // F11 reaches the input as a key press too. Repeats have already left above, so holding it
      // asks for one toggle only.
      return k == Key::F11;
    }
    case SDL_KEYUP: {
      Key k = keyFromSdl(e.key.keysym.sym);
      if (k != Key::None) in.keyReleased(k);
      break;
    }
    case SDL_TEXTINPUT:
      in.textEntered(e.text.text);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device "which" is a device index; for a removed one it is the instance id,
      // hence the two different lookups.
      openController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      closeController(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Key k = controllerButtonKey(e.cbutton.button);
      if (k == Key::None) break;
      if (e.type == SDL_CONTROLLERBUTTONDOWN) in.keyPressed(k);
      else in.keyReleased(k);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: world_.notifyFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: world_.notifyFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: world_.notifyPause(true); break;
        case SDL_WINDOWEVENT_RESTORED: world_.notifyPause(false); break;
        default: break;
      }
      break;
    default:
      break;
  }
  return false;
}

// Sums the left stick and d-pad of all open controllers, then clamps: stick 0.6 plus d-pad right
// gives 1.6, reported as 1. Opposite pushes cancel. With no controller open both axes are set to
// 0, so unplugging one cannot leave an axis stuck.
void SdlEventPump::updateAxes() {
  float h = 0, v = 0;
  for (SDL_GameController* gc : controllers()) {
    float sx = SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
    float sy = -SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;  // up is positive
    if (std::fabs(sx) < kStickDeadZone) sx = 0;
    if (std::fabs(sy) < kStickDeadZone) sy = 0;
    sx += SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
          SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    sy += SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_DPAD_UP) -
          SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    h += sx;
    v += sy;
  }
  // The arrow keys are added by Input itself.
  world_.input().setAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
  world_.input().setAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
}

void SdlEventPump::closeControllers() {
  for (SDL_GameController* gc : controllers()) SDL_GameControllerClose(gc);
  controllers().clear();
}

namespace {

// Everything one windowed run holds, kept off the stack: in the browser the loop outlives
// the call that set it up (the browser calls frame() once per animation frame).
struct WindowSession {
  WindowSession(World& w, const WindowOptions& o, SDL_Window* win, std::unique_ptr<SdlRenderDevice> d)
      : world(w), options(o), window(win), device(std::move(d)), pump(w) {}
  // The order matters: controllers are closed while their subsystem still runs, and the device
  // goes before the window it draws into. Left to the member destructors, the device would outlive
  // the window.
  ~WindowSession() {
    pump.closeControllers();
    SDL_StopTextInput();
    device.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  }

  // Compares the window's size in points with the device's in pixels: 1400 points drawn as 2800
  // pixels give scale 2. A side reported as 0 falls back to scale 1 instead of dividing by zero.
  void refreshScreen() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    int dw = device->width(), dh = device->height();
    world.screen().setSize(dw, dh);
    pump.setPixelScale({ww > 0 ? static_cast<float>(dw) / ww : 1.0f, wh > 0 ? static_cast<float>(dh) / wh : 1.0f}, dh);
  }

  // One frame: events -> input and screen facts, the world's step, drawing. False once
  // the run is over.
  bool frame() {
    // With maxFrames 3 the fourth call returns false; with 0 nothing is drawn at all.
    if (world.quitRequested() || (options.maxFrames >= 0 && frames >= options.maxFrames)) return false;
    ++frames;
    // Comes before the event pump, so that what the events report belongs to the frame just
    // opened.
    world.input().beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (pump.handle(e)) {
        // The mask includes the plain fullscreen bit, so either kind of fullscreen switches back
        // to a window.
        bool isFull = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window, isFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
    }
    refreshScreen();  // resizes and fullscreen changes reach the game before its frame
    pump.updateAxes();
    // A quit that arrived with these events ends the run without another step or picture; one
    // raised inside the step is noticed at the next call.
    if (world.quitRequested()) return false;
    // dt is the measured length of the previous frame, as this one is not over yet.
    world.step(dt);
    drawWorld(world, *device);
    device->present();
#ifdef __EMSCRIPTEN__
    // The page shows which scene runs (<body data-scene="...">), for its own tests and styles.
    if (world.currentSceneName() != publishedScene) {
      publishedScene = world.currentSceneName();
      EM_ASM({ document.body.dataset.scene = UTF8ToString($0); }, publishedScene.c_str());
    }
#else
    // Honour the target frame rate when vsync alone does not hold us to it (the browser
    // paces its animation frames itself).
    int target = world.clock().targetFrameRate();
    // A target of zero or less means no limit. At 60 the budget is 16.7 ms; after 5 ms of work the
    // loop sleeps 11 ms, the fraction being cut off. Remainders of 1 ms or less are not slept,
    // since SDL_Delay counts whole milliseconds.
    if (target > 0) {
      double budget = 1.0 / target;
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
      if (spent < budget - 0.001) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
#endif
    // Read after the sleep, so dt covers the whole frame, waiting included.
    Uint64 now = SDL_GetPerformanceCounter();
    dt = static_cast<float>(static_cast<double>(now - last) / freq);
    last = now;
    return true;
  }

  World& world;
  // A copy, so that frame() does not depend on the caller's object staying alive.
  const WindowOptions options;
  SDL_Window* window;
  std::unique_ptr<SdlRenderDevice> device;
  SdlEventPump pump;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  // The first frame has no predecessor to measure, so it steps by the clock's fixed delta.
  float dt = world.clock().fixedFrameDelta();
  long frames = 0;
  std::string publishedScene;
};

}  // namespace

// Sets up the subsystems, window and device in turn. Until the session exists, each failure undoes
// by hand what was already made; from then on the session's destructor does it.
int runWindowed(World& world, const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log::error(std::string("cannot start the video system: ") + SDL_GetError());
    return 1;
  }
  // Controllers are optional: without the subsystem the game runs on keys and pointer.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::warning(std::string("no game controller support: ") + SDL_GetError());
  } else {
    // SDL's own controller database, plus the game's mappings when it ships some.
    const std::string extra = assetPath("gamecontrollerdb.txt");
    // A missing mappings file is skipped silently. The 1 passed with the stream makes SDL close
    // it, whether or not the reading succeeds.
    if (SDL_RWops* f = SDL_RWFromFile(extra.c_str(), "rb")) {
      if (SDL_GameControllerAddMappingsFromRW(f, 1) < 0)
        log::warning("cannot read controller mappings " + extra + ": " + SDL_GetError());
    }
  }

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(1, options.width), std::max(1, options.height), flags);
  if (!window) {
    log::error(std::string("cannot create the game window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    return 1;
  }
  std::string why;
  auto device = SdlRenderDevice::forWindow(window, options.vsync, options.forceSoftwareRenderer, &why);
  if (!device) {
    log::error("cannot draw into the game window: " + why);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    return 1;
  }
  log::debug("drawing with " + device->describe());
  // SDL_TEXTINPUT events, which handle passes on as typed text, come only while text input is on;
  // the session turns it off.
  SDL_StartTextInput();

  // Takes over the device and the window; the raw window pointer below stays valid as long as the
  // session lives.
  auto session = std::make_unique<WindowSession>(world, options, window, std::move(device));
  // Opens what is already plugged in; a device announced again by an added event is still listed
  // once.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
  float ddpi = 0;
  // Where the platform cannot tell the density, the screen keeps the value it had.
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    world.screen().setDpi(ddpi);
  // Needed before the first frame: frame() handles events before its own refresh, and without this
  // they would be converted with scale 1 and a drawing height of 0.
  session->refreshScreen();

#ifdef __EMSCRIPTEN__
  // The browser owns the loop; the call does not return (simulate_infinite_loop) and the
  // session lives on the heap until the game quits.
  emscripten_set_main_loop_arg(
      [](void* s) {
        auto* running = static_cast<WindowSession*>(s);
        if (running->frame()) return;
        // Cancelled before the delete, so the browser does not call frame() on a freed session.
        emscripten_cancel_main_loop();
        delete running;
      },
      session.release(), 0, 1);
#else
  while (session->frame()) {
  }
#endif
  // Leaving the function destroys the session, which closes the window and the subsystems.
  return 0;
}

}  // namespace engine
