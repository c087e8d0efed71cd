/*
 * Checks loaded level settings and returns the problems as lines of text, after those the reader
 * found. For each stage it compares the cells of the game area with the placements the stage may
 * ask for, counts the cells outside the camera's view if a view is given, and builds the templates
 * of two pools to see what they are. Stages the reader already faulted are skipped, and the check
 * goes on after a problem so that one run reports them together.
 */
#include "levels/AssetChecker.h"

#include <spdlog/fmt/fmt.h>

#include <map>

#include "engine/look/Camera.h"
#include "engine/world/World.h"
#include "levels/Generator.h"
#include "world/GenericIsland.h"
#include "world/Unit.h"

namespace Varn::GeneratorNameSpace {

namespace {

struct Kind {
    bool tile = false;
    bool unit = false;
};

// What each named template builds, found by building it once in a world of its own.
class TemplateKinds {
  public:
    // Kinds are kept by template address, so a template that several pools share is built only
    // once. The trial copy is destroyed as soon as its behaviours are known, so copies do not pile
    // up in the world.
    Kind Of(const engine::Template& tmpl) {
        auto it = kinds_.find(&tmpl);
        if (it != kinds_.end()) return it->second;
        engine::SceneObject& o = world_.Copy(tmpl, nullptr, engine::Vec3{0.0f});
        const Kind kind{o.GetBehaviour<IslandsNamespace::GenericIsland>() != nullptr,
                        o.GetBehaviour<UnitNamespace::Unit>() != nullptr};
        world_.Destroy(o);
        return kinds_[&tmpl] = kind;
    }

  private:
    engine::World world_;
    std::map<const engine::Template*, Kind> kinds_;
};

// An empty pool is a problem only if `needed` is set, while the items a pool does hold are checked
// either way.
void CheckPool(const Utility::Bag<const engine::Template*>& bag, bool needed, bool wantTile,
               const std::string& where, TemplateKinds& kinds, std::vector<std::string>& out) {
    if (needed && bag.list.empty()) out.push_back(fmt::format("{}: is empty", where));
    for (size_t i = 0; i < bag.list.size(); ++i) {
        const engine::Template* t = bag.list[i].Item;
        if (!t) continue;  // the reader named it already
        const Kind kind = kinds.Of(*t);
        if (wantTile && !kind.tile)
            out.push_back(
                fmt::format("{}.list[{}].Item: {} is not an island tile", where, i, t->name));
        if (!wantTile && !kind.unit)
            out.push_back(
                fmt::format("{}.list[{}].Item: {} is not a drowning unit", where, i, t->name));
    }
}

// A problem belongs to the stage if it starts with the stage's name and then a dot or colon; that
// mark keeps "Stage1" from matching "Stage10".
bool ReadWithProblems(const std::vector<std::string>& problems, const std::string& stage) {
    for (const std::string& p : problems)
        if (p.rfind(stage + ".", 0) == 0 || p.rfind(stage + ":", 0) == 0) return true;
    return false;
}

}  // namespace

// The debris count is widened before multiplying, so the product is not limited to the int range.
// Four debris of size 3 take 12 cells; with size 0 or 1 they take 4.
long long AssetChecker::Placements(const StageSetting& s) {
    const long long debris = s.DebrisSize >= 2
                                 ? static_cast<long long>(s.DebrisCount) * s.DebrisSize
                                 : static_cast<long long>(s.DebrisCount);
    return debris + s.DrowersCount + static_cast<long long>(s.Chests) + s.Mines;
}

// Tests each cell with the generator's own view test and cell positions, so the count follows the
// same rules as the generator.
int AssetChecker::CellsOutsideView(int gameArea, const ViewCheck& view) {
    engine::World world;
    world.SetScreenSize(view.screen);
    engine::SceneObject& o = world.CreateObject("Camera");
    o.GetTransform().SetPosition(view.position);
    o.GetTransform().SetEulerAngles(view.eulerAngles);
    auto& camera = o.AddBehaviour<engine::Camera>();
    camera.fieldOfView = view.fieldOfView;
    int outside = 0;
    for (int x = 0; x < gameArea; ++x) {
        for (int y = 0; y < gameArea; ++y) {
            if (!Generator::InExtendedView(camera, Generator::CellPosition(x, y, gameArea)))
                ++outside;
        }
    }
    return outside;
}

std::optional<std::string> AssetChecker::TooFewLevels(size_t levels) {
    if (levels >= MinimumLevels) return std::nullopt;
    return fmt::format("{}: {} level{}; the game needs at least {}", SettingsReader::IndexFile,
                       levels, levels == 1 ? "" : "s", MinimumLevels);
}

std::vector<std::string> AssetChecker::CheckLevels(const SettingsReader::Loaded& loaded,
                                                   const std::optional<ViewCheck>& view) {
    std::vector<std::string> out = loaded.problems;
    if (auto few = TooFewLevels(loaded.levels.size())) out.push_back(std::move(*few));
    TemplateKinds kinds;
    for (size_t l = 0; l < loaded.levels.size(); ++l) {
        for (int i = 0; i < 5; ++i) {
            const StageSetting& s = loaded.levels[l].GetStage(i);
            // Has to match how the reader names a stage, since ReadWithProblems compares it with
            // the start of the reader's lines; i = 0 is Stage1.
            const std::string where = fmt::format("{}: Stage{}", loaded.files[l], i + 1);
            // A stage the reader found fault with keeps defaults; checking those adds noise.
            if (ReadWithProblems(loaded.problems, where)) continue;
            const long long cells = static_cast<long long>(s.GameArea) * s.GameArea;
            const long long placements = Placements(s);
            // At least one cell must stay free: a GameArea of 5 gives 25 cells, so 25 placements
            // are reported and 24 pass.
            if (placements >= cells) {
                out.push_back(
                    fmt::format("{}.GameArea: {} gives {} cells, too few for up to {} placements",
                                where, s.GameArea, cells, placements));
            } else if (view && (s.EnemesCount > 0 || s.BossSize > 0)) {
                // Enough cells outside the view that the enemies and the boss find one soon,
                // even if every other placement took an outside cell.
                const long long outside = CellsOutsideView(s.GameArea, *view);
                // The margin is a tenth of the cells but at least 1: 400 cells and 30 placements
                // want 30 + 40 = 70, while for 9 cells the tenth rounds down to 0 and becomes 1.
                const long long wanted = placements + std::max(1LL, cells / 10);
                if (outside < wanted)
                    out.push_back(fmt::format(
                        "{}.GameArea: {} leaves {} cells outside the camera's extended view; the "
                        "enemies and the boss need {} with up to {} placements",
                        where, s.GameArea, outside, wanted, placements));
            }
            // Enemy or boss settings make the Debris pool necessary even in a stage with no debris
            // of its own.
            const bool tilesNeeded = s.DebrisCount > 0 || s.EnemySize > 0 || s.BossSize > 0;
            CheckPool(s.Debris, tilesNeeded, true, where + ".Debris", kinds, out);
            const bool unitsNeeded = s.DrowersCount > 0 || s.EnemesCount > 0 || s.BossInfluence > 0;
            CheckPool(s.Drowers, unitsNeeded, false, where + ".Drowers", kinds, out);
        }
    }
    return out;
}

std::vector<std::string> AssetChecker::Check(const std::optional<ViewCheck>& view,
                                             const std::string& index) {
    return CheckLevels(SettingsReader::LoadAll(index), view);
}

}  // namespace Varn::GeneratorNameSpace
