#include "game/level/build/tow_data.h"

#include <nlohmann/json.hpp>

#include "engine/data/json_reader.h"

void ReadTows(eng::JsonSection& level, std::vector<LevelTow>& out) {
    if (!level.Has("tows")) {
        level.Find("tows");
        return;
    }
    const nlohmann::json& list = level.List("tows", 0, 2, "cars to tow");
    for (size_t i = 0; i < list.size(); ++i) {
        eng::JsonSection s(list[i], eng::JsonPath(level.At("tows"), i));
        LevelTow t;
        t.at = s.Number("at", 0.0f, 1.0e6f);
        t.offset = s.Number("offset", -20.0f, 20.0f, t.offset);
        t.truckMass = s.Number("truckMass", 100.0f, 50000.0f, t.truckMass);
        s.Done();
        out.push_back(t);
    }
}
