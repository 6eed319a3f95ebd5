// Layers: layer numbers and a tag name kept from the toolkit; nothing in this game reads them.
#pragma once

class Layers {
public:
    Layers() = delete;

    static constexpr int PLAYER = 8;
    static constexpr int RAGDOLL = 9;
    static constexpr int PLAYER_1 = 10;
    static constexpr int PLAYER_2 = 11;
    static constexpr int POISON = 12;
    static constexpr int PLAYER_4 = 13;
    static constexpr int GROUND = 14;
    static constexpr int ARROW = 15;
    static constexpr int OPPRAGDOLL = 16;
    static constexpr int DEAD = 17;
    static constexpr int SELFWEAPON = 18;
    static constexpr int SHIELD = 19;
    static constexpr int LINE = 20;
    static constexpr const char* KATANA_TAG = "Katana";
};
