#pragma once

// The tags the game gives its objects: which side a tile or a figure is on.
struct Tags {
    static constexpr const char* NeutralIsland = "NeutralIsland";  // a free tile
    static constexpr const char* FriendIsland = "FriendIsland";    // a tile of the player's
    static constexpr const char* EnemyIsland = "EnemyIsland";      // a tile of an enemy or boss
    static constexpr const char* Unit = "Unit";                    // a soldier on a tile
    static constexpr const char* NeutralUnit = "NeutralUnit";      // a drowning soldier
};
