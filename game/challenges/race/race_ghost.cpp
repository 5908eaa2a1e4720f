#include "game/challenges/race/race_ghost.h"

#include "engine/core/log.h"
#include "engine/core/memory_caches.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "game/challenges/race/racecourse_mode.h"
#include "game/level/flow/start_finish_lines.h"
#include "game/level/truck/level_car_loader.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {
const glm::vec4 kGhostColour{0.55f, 0.85f, 1.0f, 0.35f};
}

std::map<int, std::shared_ptr<const GhostRun>>& RaceGhost::Runs() {
    static std::map<int, std::shared_ptr<const GhostRun>> runs;
    // Every best run is in the store too: the next race start decodes it again.
    static const eng::CacheRegistration drop = eng::RegisterCache("race ghosts", [] {
        eng::CacheFreed freed{runs.size(), 0};
        for (const auto& [level, run] : runs)
            freed.bytes += sizeof *run + run->poses.capacity() * sizeof run->poses[0];
        runs.clear();
        return freed;
    });
    return runs;
}

std::string RaceGhost::Key(int level) {
    return keys::RaceGhost(level);
}

eng::GameObject* RaceGhost::Truck() const {
    const auto& loader = LevelCarLoader::Instance;
    if (!loader || !loader->alive() || !loader->ActiveCar || !loader->ActiveCar->alive()) return nullptr;
    return loader->ActiveCar.get();
}

void RaceGhost::OnEnable() {
    ListenWhileEnabled(FinishDedect::OnFinishLine.Connect(this, &RaceGhost::FinishDedect__OnFinishLine));
}

void RaceGhost::Start() {
    race_ = gameObject().GetComponent<RacecourseMode>();
    level_ = GameState::GetInt(keys::CurLev, 0);
    recording_.interval = std::max(1, sampleSteps);
    auto& runs = Runs();
    if (auto it = runs.find(level_); it != runs.end()) {
        best_ = it->second;
    } else if (GameState::HasKey(Key(level_))) {
        std::string error;
        if (auto run = DecodeGhostRun(GameState::GetString(Key(level_)), error)) {
            best_ = std::make_shared<const GhostRun>(std::move(*run));
            runs[level_] = best_;
        } else {
            eng::log::Warning("race ghost: the best run of level " + std::to_string(level_ + 1) +
                              " is unreadable and is not shown (" + error + ")");
        }
    }
    hasBest = best_ != nullptr;
    bestSteps = best_ ? static_cast<int>(best_->steps) : 0;
}

// A copy of the truck's body boxes, translucent and without colliders.
void RaceGhost::MakeGhost(const eng::GameObject& truck) {
    ghost = world().CreateObject("RaceGhostTruck");
    const eng::GameObject* body = truck.FindChild("COLL");
    std::vector<eng::BoxCollider*> boxes;
    if (body)
        for (const auto& c : body->components())
            if (auto* box = dynamic_cast<eng::BoxCollider*>(c.get())) boxes.push_back(box);
    for (const eng::BoxCollider* box : boxes) {
        eng::ObjectRef part = world().CreateObject("Part", ghost.get());
        part->transform().localPosition = body->transform().localPosition + box->center;
        auto look = part->AddComponent<eng::MeshRenderer>();
        look->mesh = "box";
        look->size = box->size;
        look->color = kGhostColour;
        look->castShadows = false;
        look->receiveShadows = false;
    }
    ghost->SetActive(false);
}

void RaceGhost::FixedUpdate() {
    if (!race_ || !race_->timerRunning()) {
        if (ghost && race_ && race_->finished()) ghost->SetActive(false);
        return;
    }
    const int64_t step = race_->raceSteps() - 1;  // 0 on the first step after the start line
    eng::GameObject* truck = Truck();
    if (truck && step % recording_.interval == 0 && recording_.poses.size() < kGhostMaxPoses)
        recording_.poses.push_back({truck->transform().position(), truck->transform().rotation()});
    if (!best_) return;
    if (!ghost && truck) MakeGhost(*truck);
    if (!ghost) return;
    const auto pose = best_->At(static_cast<double>(step));
    ghost->SetActive(pose.has_value());
    if (pose) {
        ghost->transform().SetPosition(pose->position);
        ghost->transform().SetRotation(pose->rotation);
    }
}

void RaceGhost::FinishDedect__OnFinishLine() {
    if (recorded_ || !race_ || recording_.poses.empty()) return;
    recorded_ = true;
    recording_.steps = race_->raceSteps();
    if (best_ && best_->steps <= recording_.steps) return;
    auto run = std::make_shared<const GhostRun>(recording_);
    Runs()[level_] = run;
    GameState::SetString(Key(level_), EncodeGhostRun(*run));
    eng::log::Info("race ghost: a new best run on level " + std::to_string(level_ + 1) + ", " +
                   std::to_string(run->steps) + " steps");
}

void RaceGhost::Register(eng::Registry& registry) {
    registry.Register<RaceGhost>("RaceGhost")
        .Field("sampleSteps", &RaceGhost::sampleSteps)
        .Field("hasBest", &RaceGhost::hasBest)
        .Field("bestSteps", &RaceGhost::bestSteps)
        .Field("ghost", &RaceGhost::ghost)
        .Op("ForgetRuns", &RaceGhost::ForgetRuns);
}
