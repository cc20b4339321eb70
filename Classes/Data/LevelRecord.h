#pragma once
#include "LevelModel.h"
#include "UserElement.h"

#include <string>

// The player's best result at one level: stars, score and whether it was ever won.
class LevelRecord : public UserElement {
public:
    LevelModel* levelModel() const;

    int star() const { return _star; }
    void setStar(int star) { _star = star; }
    int score() const { return _score; }
    void setScore(int score) { _score = score; }
    bool isChallenged() const { return _isChallenged; }
    void setIsChallenged(bool won) { _isChallenged = won; }
    // Shown by the result popup; never stored.
    const std::string& description() const { return _description; }
    void setDescription(const std::string& text) { _description = text; }

    std::string starKey() const;
    std::string scoreKey() const;
    std::string isChallengedKey() const;

    void load() override;
    // Writes the three values and flushes them together.
    void save() override;

private:
    int _star = 0;
    int _score = 0;
    bool _isChallenged = false;
    std::string _description;
};
