/*
 * Defines the phrase and list constants that the header only declares. The two vectors are built
 * during static initialisation, so initialisers of statics in other source files must not read
 * them.
 */
#include "game/gameplay/Constants.h"

const std::array<std::string_view, 2> Constants::kChestPhrases = {
    "Chest is available! Come and get your prize!",
    "Prize Chest awaits! Check what\u2019s inside!",
};

const std::array<std::string_view, 3> Constants::kReturnPhrases = {
    "Hit the score with Brinewick!",
    "How long can you hold out in a pool full of sharks?",
    "Are you ready to challenge dozens of hungry sharks?",
};

const std::vector<int> Constants::kGiftValuesDefaultValue = {-1, 75, 75, 50, 50, 50, 25, 25, 25, 25, 25};
const std::vector<int> Constants::kNotificationHoursDefaultValue = {24, 48, 72, 168};
