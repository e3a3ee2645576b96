#pragma once
// One playable character of the roster. Its roster index identifies it everywhere, so
// the roster's order never changes between releases.
#include <string>

enum class CharAbility : int { None = 0, DoubleCoins = 1, RandomChar = 2 };
enum class HowToGet : int { ForCoins = 0, ForVideo = 1, FromChest = 2, AlwaysOpen = 3 };
// The expensive tier is 0.
enum class PriceTier : int { HighPrice = 0, LowPrice = 1 };

struct CharInfo {
  std::string name;
  CharAbility ability = CharAbility::None;
  std::string soundNode;  // the sound bank node of its voice
  bool openedFromStart = false;
  HowToGet howToGet = HowToGet::ForCoins;
  PriceTier priceTier = PriceTier::LowPrice;
  std::string shopSprite;
  std::string bigShopSprite;
};
