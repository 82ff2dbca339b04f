#pragma once

namespace Plugins::RecommendedGamesBlock::Scripts {

// What the game calls on the block.
class IRecommendedGamesService {
public:
    virtual ~IRecommendedGamesService() = default;

    virtual bool IsInitialized() const = 0;
    virtual bool IsReady() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void NextGame() = 0;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
