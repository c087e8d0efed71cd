/*
 * Maps names to new bots owned by the caller; a bot added to Make must also be in Names, which the
 * command line checks against.
 */
#include "sim/Bot.h"

#include "sim/GreedyBot.h"
#include "sim/IdleBot.h"

namespace sim {

std::unique_ptr<Bot> Bot::Make(const std::string& name) {
    if (name == "greedy") return std::make_unique<GreedyBot>();
    if (name == "idle") return std::make_unique<IdleBot>();
    return nullptr;
}

std::vector<std::string> Bot::Names() {
    return {"greedy", "idle"};
}

}  // namespace sim
