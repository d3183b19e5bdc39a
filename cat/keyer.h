// What the radio's CW keyer can send: letters, digits, the space and the CW punctuation. A
// keyer memory holds 50 characters, its closing "}" among them.
#pragma once

#include <string_view>

namespace Yaesu::Commands::FT891 {

inline constexpr int keyerMemoryCapacity = 50;
// The radio keys CW text only from a keyer memory: the memory other programs' text goes
// through, when the operator allows it.
inline constexpr int programsKeyerMemory = 5;

constexpr bool KeyableCharacter(char c) {
    constexpr std::string_view punctuation = " .,?/=-'():\"+@";
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || punctuation.find(c) != std::string_view::npos;
}

} // namespace Yaesu::Commands::FT891
