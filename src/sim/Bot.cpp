/*
 * Creates a bot from its name and lists the known names. A new bot needs an entry in both Make and
 * Names, spelled the same.
 */
#include "sim/Bot.h"

#include "sim/CarefulBot.h"
#include "sim/GreedyBot.h"
#include "sim/IdleBot.h"

namespace sim {

std::unique_ptr<Bot> Bot::Make(const std::string& name) {
    if (name == "greedy") return std::make_unique<GreedyBot>();
    if (name == "careful") return std::make_unique<CarefulBot>();
    if (name == "idle") return std::make_unique<IdleBot>();
    return nullptr;
}

std::vector<std::string> Bot::Names() {
    return {"greedy", "careful", "idle"};
}

}  // namespace sim
