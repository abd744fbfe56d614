#include "zelk/gameplay/randomization/GamerTagGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace ZELK {

const std::array<std::string_view, 29> GamerTagGenerator::adjectives = {
    "Sneaky",   "Epic",       "Fierce", "Legendary",  "Savage",  "Swift",      "Terrific", "Grim",
    "Electric", "Mighty",     "Funky",  "Radiant",    "Cosmic",  "Phenomenal", "Brutal",   "Glitchy",
    "Intense",  "Futuristic", "Nimble", "Vengeful",   "Wise",    "Ethereal",   "Loud",     "Shocking",
    "Gleaming", "Spirited",   "Sassy",  "Benevolent", "Haunting"};

const std::array<std::string_view, 29> GamerTagGenerator::nouns = {
    "Gamer",   "Ninja",  "Warrior", "Assassin", "Champion", "Dragon", "Penguin", "Knight",
    "Samurai", "Pirate", "Wizard",  "Viking",   "Zombie",   "Robot",  "Alien",   "Phoenix",
    "Jester",  "Hero",   "Bandit",  "Shark",    "Jaguar",   "Mantis", "Octopus", "Wolf",
    "Falcon",  "Eagle",  "Rhino",   "Scorpion", "Panther"};

namespace {

// Each eligible letter flips a coin of its own.
std::string Substitute(std::string_view word) {
    std::string out(word);
    for (char& c : out) {
        size_t at = GamerTagGenerator::lettersToReplace.find(c);
        if (at == std::string_view::npos) continue;
        if (engine::Random::Range(0, 2) == 1) c = GamerTagGenerator::numbersToReplace[at];
    }
    return out;
}

template <size_t N>
std::string Word(const std::array<std::string_view, N>& words) {
    return Substitute(words[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(N)))]);
}

std::string Adjective() { return Word(GamerTagGenerator::adjectives); }
std::string Noun() { return Word(GamerTagGenerator::nouns); }
std::string Number() { return std::to_string(engine::Random::Range(0, 100)); }

}  // namespace

std::string GamerTagGenerator::GenerateGamerTag() {
    std::string tag;
    // Each part is drawn in its own statement so the draws happen left to right.
    switch (engine::Random::Range(1, 6)) {
        case 1:
            tag = Adjective();
            tag += Noun();
            tag += Number();
            break;
        case 2:
            tag = Noun();
            tag += Number();
            break;
        case 3:
            tag = Adjective();
            tag += Number();
            break;
        case 4:
            tag = Adjective();
            tag += Noun();
            break;
        default:
            tag = Noun();
            tag += Noun();
            break;
    }
    engine::Log::Routine("Generated Gamer Tag: " + tag);
    return tag;
}

}  // namespace ZELK
