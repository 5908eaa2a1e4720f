#include "game/garage/video_rewards.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "game/common/scene_objects.h"
#include "game/state/coins.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

template <>
struct eng::RecordTraits<CarData> {
    static constexpr auto members = std::make_tuple(
        eng::Member("CarID", &CarData::CarID), eng::Member("RequiredAdsToTry", &CarData::RequiredAdsToTry),
        eng::Member("RequiredAdsToWinch", &CarData::RequiredAdsToWinch),
        eng::Member("RequiredAdsToTyre", &CarData::RequiredAdsToTyre));
};

int CarsDataSO::count() const {
    return static_cast<int>(CarsData.size());
}

std::optional<CarData> CarsDataSO::GetCarData(int index) const {
    if (index < 0 || index >= count()) {
        eng::log::Error("Cannot get car with index: " + std::to_string(index));
        return std::nullopt;
    }
    return CarsData[static_cast<size_t>(index)];
}

void CarsDataSO::Register(eng::Registry& registry) {
    registry.Register<CarsDataSO>("CarsDataSO").Field("CarsData", &CarsDataSO::CarsData);
}

void GrantTryStep(int id, const CarsDataSO* data, std::vector<int>& session) {
    const std::optional<CarData> record = data ? data->GetCarData(id) : std::nullopt;
    if (!record) {
        // No price means no try to grant; the video pays nothing rather than a
        // truck the fleet does not have.
        eng::log::Warning("video: truck " + std::to_string(id) + " has no video record; nothing granted");
        return;
    }
    const int missing = GameState::GetInt(keys::Watchavideo(id));
    if (missing > 1) {
        GameState::SetInt(keys::Watchavideo(id), missing - 1);
    } else {
        session.push_back(id);
        GameState::SetInt(keys::Watchavideo(id), record->RequiredAdsToTry);
    }
    coins::Add(100);
}

namespace {

void EquipmentStep(const std::string& counter, const std::string& owned) {
    const int missing = GameState::GetInt(counter);
    if (missing <= 1)
        GameState::SetInt(owned, 1);  // the counter stays: once owned it is never read again
    else
        GameState::SetInt(counter, missing - 1);
}

void Clamp(const std::string& key, int required) {
    GameState::SetInt(key, std::clamp(GameState::GetInt(key), 0, std::max(0, required)));
}

}  // namespace

void GrantWinchStep(int id) {
    EquipmentStep(keys::WatchaWinchvideo(id), keys::CarWinch(id));
}

void GrantTyreStep(int id) {
    EquipmentStep(keys::WatchaTyrevideo(id), keys::CarChainedTyre(id));
}

void SetUpVideoCounters(const CarsDataSO& data) {
    const bool first = GameState::GetInt(keys::FirstTime) == 0;
    if (first) GameState::SetInt(keys::FirstTime, 1);
    for (int i = 0; i < data.count(); ++i) {
        const CarData r = *data.GetCarData(i);
        if (first) {
            GameState::SetInt(keys::Watchavideo(r.CarID), r.RequiredAdsToTry);
            GameState::SetInt(keys::WatchaTyrevideo(r.CarID), r.RequiredAdsToTyre);
            GameState::SetInt(keys::WatchaWinchvideo(r.CarID), r.RequiredAdsToWinch);
        } else {
            Clamp(keys::Watchavideo(r.CarID), r.RequiredAdsToTry);
            Clamp(keys::WatchaTyrevideo(r.CarID), r.RequiredAdsToTyre);
            Clamp(keys::WatchaWinchvideo(r.CarID), r.RequiredAdsToWinch);
        }
    }
}

void watchvideodisplay::Start() {
    if (CarsData) SetUpVideoCounters(*CarsData);
}

void watchvideodisplay::Update() {
    const int id = GameState::GetInt(keys::currentcarid);
    if (!CarsData || id < 0 || id >= CarsData->count()) {
        // A stored id past the fleet: show nothing rather than another truck's.
        if (!warned_ && CarsData) {
            warned_ = true;
            eng::log::Warning("video counters: stored \"currentcarid\" " + std::to_string(id) +
                              " has no record");
        }
        return;
    }
    const CarData r = *CarsData->GetCarData(id);
    game::SetLabel(watchedvideos,
                   std::to_string(r.RequiredAdsToTry - GameState::GetInt(keys::Watchavideo(id))) + "/" +
                       std::to_string(r.RequiredAdsToTry));
    game::SetLabel(watchedTyrevideos,
                   std::to_string(r.RequiredAdsToTyre - GameState::GetInt(keys::WatchaTyrevideo(id))));
    game::SetLabel(watchedWinchvideos,
                   std::to_string(r.RequiredAdsToWinch - GameState::GetInt(keys::WatchaWinchvideo(id))));
}

void watchvideodisplay::Register(eng::Registry& registry) {
    registry.Register<watchvideodisplay>("watchvideodisplay")
        .Field("CarsData", &watchvideodisplay::CarsData)
        .Field("watchedvideos", &watchvideodisplay::watchedvideos)
        .Field("watchedTyrevideos", &watchvideodisplay::watchedTyrevideos)
        .Field("watchedWinchvideos", &watchvideodisplay::watchedWinchvideos);
}
