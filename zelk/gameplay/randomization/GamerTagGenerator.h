#pragma once
#include <array>
#include <string>
#include <string_view>

namespace ZELK {

// Made-up player names: an adjective, a noun and a number in some combination, with some lower-case
// letters written as digits. Draws come from the engine's global generator.
class GamerTagGenerator {
public:
    static const std::array<std::string_view, 29> adjectives;
    static const std::array<std::string_view, 29> nouns;
    // Pairwise by position: lettersToReplace[i] may become numbersToReplace[i].
    static constexpr std::string_view lettersToReplace = "aeios";
    static constexpr std::string_view numbersToReplace = "43105";

    static std::string GenerateGamerTag();
};

}  // namespace ZELK
