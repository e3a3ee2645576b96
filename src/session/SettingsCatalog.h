#pragma once

namespace brinewick {
// Defines every setting the game knows, with its built-in default.
void DefineSettings();
}
