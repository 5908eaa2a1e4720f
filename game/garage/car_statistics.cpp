#include "game/garage/car_statistics.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/ui/widgets.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

using KeyOf = std::string (*)(int);
constexpr KeyOf kFigures[] = {keys::CarAcceleration, keys::CarDamage, keys::CarFuel, keys::CarSpeed};

void SetText(eng::GameObject& o, const std::string& text) {
    if (auto* label = o.GetComponent<eng::Label>()) label->text = text;
}

}  // namespace

void StatiticsScript::Defaultvalues() {
    for (KeyOf key : kFigures)
        for (int j = 0; j < Carlength; ++j)
            GameState::SetFloat(key(j), static_cast<float>(j) * 0.05f + 0.1f);
}

void StatiticsScript::UpgradeCarvalues(int id) {
    for (KeyOf key : kFigures) {
        const float v = GameState::GetFloat(key(id));
        if (v < 1.0f) GameState::SetFloat(key(id), v + 0.05f);
    }
}

void StatiticsScript::Start() {
    if (GameState::GetInt(keys::firststatics) == 0) {
        Defaultvalues();
        GameState::SetInt(keys::firststatics, 1);
    }
    for (auto* bar : {&acceleration, &damage, &fuel, &speed})
        if (*bar) (*bar)->fillAmount = 0.0f;
}

void StatiticsScript::Update() {
    const int id = GameState::GetInt(keys::currentcarid);
    const float t = std::clamp(static_cast<float>(world().time().deltaTime()), 0.0f, 1.0f);
    const std::shared_ptr<eng::Sprite> bars[] = {acceleration, damage, fuel, speed};
    for (size_t i = 0; i < 4; ++i) {
        if (!bars[i]) continue;
        const float target = GameState::GetFloat(kFigures[i](id));
        bars[i]->fillAmount += (target - bars[i]->fillAmount) * t;
    }
}

bool UpgradeCar(int id) {
    const int level = GameState::GetInt(keys::CarUpgrade(id));
    if (level >= StatiticsScript::kMaxUpgrade) return false;
    for (KeyOf key : kFigures) {
        const float v = GameState::GetFloat(key(id));
        if (v < 1.0f) GameState::SetFloat(key(id), v + 0.05f);
    }
    GameState::SetInt(keys::CarUpgrade(id), level + 1);
    return true;
}

void StatiticsScript::Register(eng::Registry& registry) {
    registry.Register<StatiticsScript>("StatiticsScript")
        .Field("acceleration", &StatiticsScript::acceleration)
        .Field("damage", &StatiticsScript::damage)
        .Field("fuel", &StatiticsScript::fuel)
        .Field("speed", &StatiticsScript::speed)
        .Field("Carlength", &StatiticsScript::Carlength)
        .Op("Defaultvalues", &StatiticsScript::Defaultvalues)
        .Op("UpgradeCarvalues", &StatiticsScript::UpgradeCarvalues);
}

void upgradetext::Update() {
    const int u = GameState::GetInt(keys::CarUpgrade(GameState::GetInt(keys::currentcarid)));
    SetText(gameObject(), u >= StatiticsScript::kMaxUpgrade
                              ? "Car Upgraded to  Max Level.  Car Upgraded"
                              : "Upgrade your Car to  Level " + std::to_string(u + 2) + ". Upgrade your Car");
}

void upgradetext::Register(eng::Registry& registry) {
    registry.Register<upgradetext>("upgradetext");
}

void LevelDisplayCar::Update() {
    const int u = GameState::GetInt(keys::CarUpgrade(GameState::GetInt(keys::currentcarid)));
    SetText(gameObject(), "Level " + std::to_string(u + 1));
}

void LevelDisplayCar::Register(eng::Registry& registry) {
    registry.Register<LevelDisplayCar>("LevelDisplayCar");
}
