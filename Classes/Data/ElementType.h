#pragma once

// The kinds of configured element. The numbers are part of the stored record keys
// ("ue7_12_star"), so they never change; 2 and 6 are unnamed kinds without data.
enum ElementType : int {
    ElementTypeItem = 0,
    ElementTypeSkill = 1,
    ElementTypePlayMode = 3,
    ElementTypeMap = 4,
    ElementTypeDifficulty = 5,
    ElementTypeLevel = 7,
};

// The fixed eids of the items.
enum ItemEid : int {
    ItemEidCannon = 1,
    ItemEidLaser = 2,
    ItemEidShuffle = 3,
    ItemEidLifePack = 11,
};
