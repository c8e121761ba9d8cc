// The game's class-wide values in one list: every static that lives from
// one scene to the next (progress switches, dialog and consent flags, the
// event bus, singleton handles, counters of visits, test hooks) and the
// value it starts the process with. The test world resets them before every
// test, so no test sees what another one left, whatever the order.
//
// A new class-wide value goes into this list with its initial value; a value
// that an object can own instead does not become class-wide at all.
#pragma once

// Puts every class-wide value of the game back to its value at start-up.
// Not during a frame step: live scene objects may still hold on to them.
void resetClassWideState();
