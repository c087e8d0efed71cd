/*
 * Turns JSON text into level settings while gathering problems instead of stopping at the first.
 * LoadAll reads the index, then each level file it names; ReadLevel and ReadIndex parse one file
 * and hand the result to a Reader. The Reader walks the objects through tables that pair a field
 * name with a function, and each function checks the value and stores it in the setting. All of
 * them append to one shared problem list, whose growth also tells a step whether the reading
 * before it went well. Results come back even when problems were found, so a caller has to look at
 * the list before relying on them.
 */
#include "levels/SettingsReader.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "engine/base/Json.h"

namespace Varn::GeneratorNameSpace {

namespace {

using nlohmann::json;

// Words for the problem messages only. Whole numbers, signed or unsigned, fall to the default
// case.
const char* KindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "a list";
        case json::value_t::string:
            return "a text";
        case json::value_t::boolean:
            return "true or false";
        case json::value_t::number_float:
            return "a fraction";
        default:
            return "a number";
    }
}

// Where the problems go while one file is read.
class Reader {
  public:
    // The list is held by reference and must outlive the reader; the file name is the reader's
    // own.
    Reader(std::string file, std::vector<std::string>& problems)
        : file_(std::move(file)), problems_(problems) {}

    // An empty field means the problem concerns the file's top level, and the message then leaves
    // the field part out.
    void Problem(const std::string& field, const std::string& what) {
        problems_.push_back(field.empty() ? fmt::format("{}: {}", file_, what)
                                          : fmt::format("{}: {}: {}", file_, field, what));
    }

    // The members of `object` each read by its reader; a missing member or one no reader
    // knows is a problem.
    using Members = std::map<std::string, std::function<void(const json&, const std::string&)>>;
    // Unknown keys are reported first, then the known members are read in the map's sorted key
    // order, not in the order of the file or of the table. A reader function must therefore not
    // count on another field having been read before it.
    void ReadObject(const json& object, const std::string& path, const Members& members) {
        // One problem stands for the whole value: no member is read, so its fields keep their
        // defaults and are not each reported as missing.
        if (!object.is_object()) {
            Problem(path, fmt::format("must be an object, not {}", KindOf(object)));
            return;
        }
        for (const auto& [key, value] : object.items())
            if (!members.count(key)) Problem(Join(path, key), "is not a known field");
        for (const auto& [key, read] : members) {
            auto it = object.find(key);
            if (it == object.end()) {
                Problem(Join(path, key), "is missing");
                continue;
            }
            read(*it, Join(path, key));
        }
    }

    // A whole number in [min, max]. The library's own conversion would cast 1e20 to int
    // without a check; here a fraction, a number out of range or another kind is a problem.
    int Whole(const json& j, const std::string& field, int min, int max) {
        if (!j.is_number()) {
            Problem(field, fmt::format("must be a whole number, not {}", KindOf(j)));
            return 0;
        }
        double v = 0.0;
        // This test has to come before is_number_integer, which is true for unsigned numbers as
        // well. Read as signed, 18446744073709551615 would become -1 and pass the range check
        // below.
        if (j.is_number_unsigned()) {
            const auto u = j.get<json::number_unsigned_t>();
            if (u > static_cast<json::number_unsigned_t>(max))
                return OutOfRange(field, j, min, max);
            return static_cast<int>(u);
        }
        if (j.is_number_integer()) {
            const auto i = j.get<json::number_integer_t>();
            if (i < min || i > max) return OutOfRange(field, j, min, max);
            return static_cast<int>(i);
        }
        // Numbers written with a point or an exponent arrive here: 3.0 is taken as 3, 2.5 is
        // refused as a fraction and 1e20 as out of range. The range is checked before the cast,
        // because casting a double that does not fit an int is undefined.
        v = j.get<double>();
        if (!std::isfinite(v) || v != std::trunc(v)) {
            Problem(field, fmt::format("{} is not a whole number", j.dump()));
            return 0;
        }
        if (v < min || v > max) return OutOfRange(field, j, min, max);
        return static_cast<int>(v);
    }

    // A weight or running total: a finite number, not below 0, that fits a float.
    float Weight(const json& j, const std::string& field) {
        if (!j.is_number()) {
            Problem(field, fmt::format("must be a number, not {}", KindOf(j)));
            return 0.0f;
        }
        // Checked as a double, since a value such as 1e39 is finite here but beyond what a float
        // can hold.
        const double v = j.get<double>();
        if (!std::isfinite(v) || v < 0.0 || v > std::numeric_limits<float>::max()) {
            Problem(field, fmt::format("{} is not a weight (a number from 0 up)", j.dump()));
            return 0.0f;
        }
        return static_cast<float>(v);
    }

    // Gives null both for a value that is not a text and for a name that is not registered; a
    // problem is recorded in either case.
    const engine::Template* TemplateNamed(const json& j, const std::string& field) {
        if (!j.is_string()) {
            Problem(field, fmt::format("must be a template name, not {}", KindOf(j)));
            return nullptr;
        }
        const std::string name = j.get<std::string>();
        const engine::Template* tmpl = engine::Templates::Find(name);
        if (!tmpl) Problem(field, fmt::format("unknown template \"{}\"", name));
        return tmpl;
    }

    // Reads one weighted pool. The problem count taken at the start shows afterwards whether
    // anything inside this pool failed, whatever earlier fields had already reported.
    Utility::Bag<const engine::Template*> Bag(const json& j, const std::string& path) {
        const size_t before = problems_.size();
        Utility::Bag<const engine::Template*> bag;
        ReadObject(
            j, path,
            {{"accumulatedWeight",
              [&](const json& v, const std::string& f) { bag.accumulatedWeight = Weight(v, f); }},
             {"list", [&](const json& v, const std::string& f) { List(v, f, bag); }}});
        // Totals are only compared once every number of the pool reads well.
        if (problems_.size() == before) CheckTotals(bag, path);
        return bag;
    }

    void Stage(const json& j, const std::string& path, StageSetting& s) {
        // Makes the reader function for one count. The limit is copied because it is a parameter
        // of this call, which has ended by the time ReadObject runs the function; member refers to
        // a field of s, which is still there.
        auto count = [&](int& member, int most) {
            // Counts are never negative: a negative one is a problem of its own.
            return [&, most, this](const json& v, const std::string& f) {
                const size_t before = problems_.size();
                const int n =
                    Whole(v, f, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
                // Whole returns 0 on failure, and 0 is also a valid count. Only the grown problem
                // list tells them apart, and without this return a failed read would overwrite the
                // default with 0.
                if (problems_.size() != before) return;
                if (n < 0) {
                    Problem(f, fmt::format("{} is negative", n));
                } else if (n > most) {
                    Problem(f, fmt::format("{} is above the most the game can lay, {}", n, most));
                } else {
                    member = n;
                }
            };
        };
        ReadObject(
            j, path,
            {{"GameArea", count(s.GameArea, StageSetting::MaxGameArea)},
             {"DebrisCount", count(s.DebrisCount, StageSetting::MaxDebrisCount)},
             {"DebrisSize", count(s.DebrisSize, StageSetting::MaxDebrisSize)},
             {"Debris", [&](const json& v, const std::string& f) { s.Debris = Bag(v, f); }},
             {"DrowersCount", count(s.DrowersCount, StageSetting::MaxDrowersCount)},
             {"Drowers", [&](const json& v, const std::string& f) { s.Drowers = Bag(v, f); }},
             {"EnemesCount", count(s.EnemesCount, StageSetting::MaxEnemesCount)},
             {"EnemySize", count(s.EnemySize, StageSetting::MaxEnemySize)},
             {"EnemyInfluence", count(s.EnemyInfluence, StageSetting::MaxEnemyInfluence)},
             {"Chests", count(s.Chests, StageSetting::MaxChests)},
             {"Mines", count(s.Mines, StageSetting::MaxMines)},
             {"BossSize", count(s.BossSize, StageSetting::MaxBossSize)},
             {"BossInfluence", count(s.BossInfluence, StageSetting::MaxBossInfluence)},
             {"TimeBeforeBoss", count(s.TimeBeforeBoss, StageSetting::MaxTimeBeforeBoss)}});
    }

  private:
    // Running totals that do not follow from the weights: the pool was edited after its last
    // Reoreder. Play would use the stale totals.
    void CheckTotals(const Utility::Bag<const engine::Template*>& bag, const std::string& path) {
        // The totals are worked out again on a copy, so the pool that was read keeps its stored
        // totals even when they turn out stale.
        Utility::Bag<const engine::Template*> fresh = bag;
        fresh.Reorder();
        auto differ = [](float a, float b) {
            // The tolerance grows with the totals but never falls below 1e-4, which absorbs
            // rounding in the stored text. For totals near 200 it is about 0.02, so 200 and 200.01
            // agree while 200 and 200.05 differ.
            return std::abs(a - b) > 1e-4f * std::max({1.0f, std::abs(a), std::abs(b)});
        };
        bool stale = differ(fresh.accumulatedWeight, bag.accumulatedWeight);
        for (size_t i = 0; i < bag.list.size(); ++i)
            stale = stale ||
                    differ(fresh.list[i].AccumulatedWeight, bag.list[i].AccumulatedWeight) ||
                    differ(fresh.list[i].BagWeight, bag.list[i].BagWeight);
        if (stale)
            Problem(path,
                    "the stored running totals do not follow from the weights (run Reoreder)");
    }

    // Builds the path shown in problems. The top level has an empty path, so its keys stand alone;
    // nested fields read like Stage1.Debris.list[0].Weight.
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    // Returns 0 so that Whole can report and leave in one statement; the caller must not take that
    // 0 for a value read.
    int OutOfRange(const std::string& field, const json& j, int min, int max) {
        Problem(field, fmt::format("{} is beyond the range {} to {}", j.dump(), min, max));
        return 0;
    }

    void List(const json& j, const std::string& path, Utility::Bag<const engine::Template*>& bag) {
        if (!j.is_array()) {
            Problem(path, fmt::format("must be a list, not {}", KindOf(j)));
            return;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            Utility::Bag<const engine::Template*>::Entry e;
            ReadObject(
                j[i], fmt::format("{}[{}]", path, i),
                {{"AccumulatedWeight",
                  [&](const json& v, const std::string& f) { e.AccumulatedWeight = Weight(v, f); }},
                 {"BagWeight",
                  [&](const json& v, const std::string& f) { e.BagWeight = Weight(v, f); }},
                 {"Weight", [&](const json& v, const std::string& f) { e.Weight = Weight(v, f); }},
                 {"Item",
                  [&](const json& v, const std::string& f) { e.Item = TemplateNamed(v, f); }}});
            // The entry is added even if some of its fields failed, which keeps positions equal to
            // those in the file. After a problem, Item can therefore be null.
            bag.list.push_back(e);
        }
    }

    std::string file_;
    std::vector<std::string>& problems_;
};

}  // namespace

// A file that does not parse gives one problem and a level of defaults, not an empty result.
LevelSetting SettingsReader::ReadLevel(const engine::TextFile& file,
                                       std::vector<std::string>& problems) {
    LevelSetting level;
    Reader reader{file.name, problems};
    engine::Result<nlohmann::json> parsed = engine::ParseJson(file.text, file.name);
    if (!parsed) {
        problems.push_back(parsed.Error());
        return level;
    }
    // The table's order ties the field names to the members: index 0 is read from "Stage1" into
    // level.Stage1, index 4 from "Stage5" into level.Stage5.
    StageSetting* stages[] = {&level.Stage1, &level.Stage2, &level.Stage3, &level.Stage4,
                              &level.Stage5};
    Reader::Members members;
    for (int i = 0; i < 5; ++i) {
        StageSetting& s = *stages[i];
        members[fmt::format("Stage{}", i + 1)] =
            [&reader, &s](const json& v, const std::string& f) { reader.Stage(v, f, s); };
    }
    reader.ReadObject(parsed.Value(), "", members);
    return level;
}

std::vector<std::string> SettingsReader::ReadIndex(const engine::TextFile& file,
                                                   std::vector<std::string>& problems) {
    engine::Result<nlohmann::json> parsed = engine::ParseJson(file.text, file.name);
    if (!parsed) {
        problems.push_back(parsed.Error());
        return {};
    }
    Reader reader{file.name, problems};
    std::vector<std::string> names;
    reader.ReadObject(
        parsed.Value(), "",
        {{"Levels", [&](const json& list, const std::string& f) {
              if (!list.is_array()) {
                  reader.Problem(f, fmt::format("must be a list, not {}", KindOf(list)));
                  return;
              }
              // An entry that is not a text is reported and passed over; the others keep their
              // order.
              for (size_t i = 0; i < list.size(); ++i) {
                  if (list[i].is_string())
                      names.push_back(list[i].get<std::string>());
                  else
                      reader.Problem(fmt::format("{}[{}]", f, i), "must be a file name");
              }
          }}});
    return names;
}

SettingsReader::Loaded SettingsReader::LoadAll(const std::string& index) {
    Loaded out;
    engine::Result<engine::TextFile> indexFile = engine::TextFile::Load(index);
    if (!indexFile) {
        out.problems.push_back(indexFile.Error());
        return out;
    }
    const std::vector<std::string> names = ReadIndex(indexFile.Value(), out.problems);
    // Level files sit beside the index; TextFile refuses names that leave the assets folder.
    const std::string folder = index.substr(0, index.find_last_of('/') + 1);
    for (const std::string& name : names) {
        engine::Result<engine::TextFile> file = engine::TextFile::Load(folder + name);
        if (!file) {
            out.problems.push_back(file.Error());
            // A file that cannot be loaded adds to neither list, so files[i] still names the
            // source of levels[i]. Their index can then be lower than the place in the index file.
            continue;
        }
        // A file that loads but holds problems still takes its place, with defaults where fields
        // failed.
        out.levels.push_back(ReadLevel(file.Value(), out.problems));
        out.files.push_back(file->name);
    }
    return out;
}

}  // namespace Varn::GeneratorNameSpace
