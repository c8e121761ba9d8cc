// The command line's --autoplay: the board of the game scene plays itself,
// as a demo in the window, or headless as a fast run that prints one JSON
// line with its outcome.
#pragma once

struct AppOptions;
namespace engine {
class World;
}

// Puts the self-playing behaviour into the loaded scene.
void startAutoplay(engine::World& world, const AppOptions& options);
// Steps the world without pause until the board is won or stuck (or
// --frames ran out), then prints the report. 0 when the board was won or
// ended without moves, 1 when the run gave up or was cut short.
int runHeadlessAutoplay(engine::World& world, const AppOptions& options);
