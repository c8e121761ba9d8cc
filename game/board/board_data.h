// The layout holders: BoardData carries one board's layout document (and the
// picture for its level button); BoardsData lists the boards in level order,
// so the board of level N is element N - 1. Boards is the same list under
// another name that nothing reads. Values are set by the scene builders.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/render/sprite.h"

class BoardData : public engine::Behaviour {
public:
    engine::Sprite thumbnailSprite;
    std::string xmlTextData;
    // Measured difficulty 1 to 5 (assets/layouts/ratings.txt); 0 when the board has none.
    int difficultyRating = 0;
};

class BoardsData : public engine::Behaviour {
public:
    std::vector<engine::Weak<BoardData>> boardsData;

    // The board of a level counted from 1; null outside the list.
    BoardData* boardOfLevel(int level) const {
        if (level < 1 || level > static_cast<int>(boardsData.size())) return nullptr;
        return boardsData[level - 1].get();
    }
};

class Boards : public engine::Behaviour {
public:
    std::vector<engine::Weak<BoardData>> boardsData;
};
