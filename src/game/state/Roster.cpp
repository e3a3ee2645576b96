/*
 * Builds the starting character list and the colour tables by value, so each caller gets its own
 * copy.
 */
#include "game/state/Roster.h"

#include <cctype>
#include <string>

namespace roster {
namespace {

// Derives the asset names from the lower-cased name: "Pip" gives "voice_pip", "char_pip_small" and
// "char_pip_big". Renaming a character therefore also changes the assets it asks for.
CharInfo Char(std::string name, HowToGet how, PriceTier tier = PriceTier::LowPrice,
              CharAbility ability = CharAbility::None, bool fromStart = false) {
  std::string id;
  // The cast is needed because tolower is undefined for negative char values.
  for (char c : name) id += char(std::tolower(static_cast<unsigned char>(c)));
  CharInfo c;
  c.name = name;
  c.ability = ability;
  c.soundNode = "voice_" + id;
  c.openedFromStart = fromStart;
  c.howToGet = how;
  c.priceTier = tier;
  c.shopSprite = "char_" + id + "_small";
  c.bigShopSprite = "char_" + id + "_big";
  return c;
}

}  // namespace

// Entry 0 is open from the start; the random pick is last (the shop shows it first).
std::vector<CharInfo> DefaultRoster() {
  using H = HowToGet;
  using T = PriceTier;
  using A = CharAbility;
  // Positions are the characters' identities, so reordering would change which one a stored index
  // means. Only Pip sets openedFromStart; Kelpie relies on AlwaysOpen instead.
  return {
      Char("Pip", H::ForCoins, T::LowPrice, A::None, true),
      Char("Marlo", H::ForCoins, T::LowPrice),
      Char("Juniper", H::ForCoins, T::LowPrice),
      Char("Basil", H::ForCoins, T::HighPrice),
      Char("Goldie", H::ForCoins, T::HighPrice, A::DoubleCoins),
      Char("Wren", H::ForVideo),
      Char("Tansy", H::ForVideo),
      Char("Quill", H::ForVideo),
      Char("Olo", H::FromChest),
      Char("Brisket", H::FromChest),
      Char("Nimbus", H::FromChest),
      Char("Kelpie", H::AlwaysOpen),
      Char("Surprise", H::ForCoins, T::LowPrice, A::RandomChar),
  };
}

std::vector<eng::Color> DefaultWaterColors() {
  return {eng::Color::Hex(0x2EA8D8), eng::Color::Hex(0x27B8A6), eng::Color::Hex(0x4C8EDB),
          eng::Color::Hex(0x3FB27F), eng::Color::Hex(0x7A7FE0), eng::Color::Hex(0x2C9CB8)};
}

// Each entry is a lighter shade of the water colour at the same index, so reorder both tables
// together.
std::vector<eng::Color> DefaultWaveColors() {
  return {eng::Color::Hex(0x7FD6F2), eng::Color::Hex(0x74DBCC), eng::Color::Hex(0x8DB8EE),
          eng::Color::Hex(0x82D6AE), eng::Color::Hex(0xAEB2F0), eng::Color::Hex(0x6FC7DC)};
}

}  // namespace roster
