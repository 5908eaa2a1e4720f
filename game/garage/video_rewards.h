#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// How many rewarded videos a truck's try, winch and chained tyres cost.
struct CarData {
    int CarID = 0;
    int RequiredAdsToTry = 2;
    int RequiredAdsToWinch = 2;
    int RequiredAdsToTyre = 2;
};

// The fleet's video prices, record i for truck i.
class CarsDataSO : public eng::Component {
  public:
    std::vector<CarData> CarsData;

    int count() const;
    // The record of truck `index`; none (logged) past the fleet.
    std::optional<CarData> GetCarData(int index) const;

    static void Register(eng::Registry& registry);
};

// --- the reward steps: each acts on truck `id` and its counters ---

// A try of the truck: one video less to go, or the try itself (appended to
// `session`) and the counter back at the truck's price. 100 coins either way.
// A truck without a record earns nothing (logged).
void GrantTryStep(int id, const CarsDataSO* data, std::vector<int>& session);
void GrantWinchStep(int id);
void GrantTyreStep(int id);

// The counters as the first start writes them, or clamped into 0..price on
// every later start (a store edited or from an older build).
void SetUpVideoCounters(const CarsDataSO& data);

// Shows the chosen truck's video counters.
class watchvideodisplay : public eng::Component {
  public:
    std::shared_ptr<CarsDataSO> CarsData;
    eng::ObjectRef watchedvideos, watchedTyrevideos, watchedWinchvideos;  // labels

    void Start() override;
    void Update() override;

    static void Register(eng::Registry& registry);

  private:
    bool warned_ = false;
};
