#include "game/services/my_review_manager.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/sdk/platform.h"
#include "game/state/counter.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

void MyReviewManager::Start() {
    Invoke("CountLaunch", 3.0f);
}

void MyReviewManager::CountLaunch() {
    const int launching = CountUp(GameState::GetInt(keys::Launching, 0));
    GameState::SetInt(keys::Launching, launching);
    if (launching == 2 || launching == 4 || launching == 8) ShowTheReview();
}

void MyReviewManager::ShowTheReview() {
    auto* platform = world().service<eng::sdk::Platform>();
    if (!platform) return;
    eng::sdk::ReviewFlow& review = platform->review;
    // Errors end the sequence silently; nothing is kept about the outcome.
    review.RequestReviewFlow([&review](int error, eng::sdk::ReviewFlow::Info info) {
        if (error == 0) review.LaunchReviewFlow(info, [](int) {});
    });
}

void MyReviewManager::Register(eng::Registry& registry) {
    registry.Register<MyReviewManager>("MyReviewManager")
        .Op("CountLaunch", &MyReviewManager::CountLaunch)
        .Op("ShowTheReview", &MyReviewManager::ShowTheReview);
}
