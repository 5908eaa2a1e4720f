#include "game/level/build/trailer_data.h"

#include <nlohmann/json.hpp>

#include "engine/data/json_reader.h"

void ReadTrailers(eng::JsonSection& level, std::vector<LevelTrailer>& out) {
    if (!level.Has("trailers")) {
        level.Find("trailers");
        return;
    }
    const nlohmann::json& list = level.List("trailers", 0, 4, "trailers");
    for (size_t i = 0; i < list.size(); ++i) {
        eng::JsonSection s(list[i], eng::JsonPath(level.At("trailers"), i));
        LevelTrailer t;
        t.at = s.Number("at", -30.0f, 1.0e6f);
        t.deliver = s.Number("deliver", -1.0f, 1.0e6f, t.deliver);
        t.cargo = s.Int("cargo", 0, 8, t.cargo);
        t.coin = s.Int("coin", 0, 100000, t.coin);
        t.bonus = s.Bool("bonus", t.bonus);
        s.Done();
        out.push_back(t);
    }
}
