#include "game/level/build/race_course_data.h"

#include "engine/data/json_reader.h"

void ReadRaceCourse(eng::JsonSection& level, RaceCourseData& out) {
    const nlohmann::json* race = level.Find("race");
    if (!race) return;
    eng::JsonSection r(*race, level.At("race"));
    for (const char* key : {"limits", "bonuses"}) {
        const nlohmann::json& list = r.List(key, 3, 3, "three whole numbers");
        auto& into = std::string_view(key) == "limits" ? out.limits : out.bonuses;
        for (size_t i = 0; i < 3; ++i)
            into[i] = static_cast<int>(eng::JsonNumber(list[i], eng::JsonPath(r.At(key), i), 0, 24 * 3600));
    }
    out.scoreType = r.Int("scoreType", 0, 3, out.scoreType);
    r.Done();
    if (out.limits[0] > out.limits[1] || out.limits[1] > out.limits[2])
        r.Fail("limits", "must be fastest first (each at most the next)");
    out.on = true;
}
