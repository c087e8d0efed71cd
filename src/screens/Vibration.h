#pragma once

// The game's vibrations. Every one asks the player's setting first: "Vibro" 0 (or no key)
// means on, anything else off.
struct Vibration {
    static bool Enabled();
    // A vibration, logged, when the setting allows it.
    static void Vibrate();
};
