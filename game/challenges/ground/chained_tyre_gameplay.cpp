#include "game/challenges/ground/chained_tyre_gameplay.h"

#include <glm/geometric.hpp>
#include <random>

#include "engine/audio/clip_names.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/resources.h"
#include "engine/input/keyboard.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/challenges/ground/ground_change.h"
#include "game/challenges/ground/mud_texture_script.h"
#include "game/challenges/ground/truck_dirt.h"
#include "game/common/scene_objects.h"
#include "game/content/surfaces.h"
#include "game/controls/sound_effects.h"
#include "game/level/flow/input_manager.h"
#include "game/level/truck/drive_input_source.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

namespace {

constexpr float kThrowThreshold = 0.5f;      // throttle or reverse beyond half throws the ground
constexpr int kLooseTyreLayer = 9;           // neither the truck's body nor the lines' layer
constexpr float kLooseTyreKick = 2.5f;       // m/s outward, so it leaves the truck instead of riding along
constexpr float kLooseTyreClearance = 0.1f;  // m between the body's side and the loose tyre

eng::ParticleSystem* SystemOf(eng::GameObject* o) {
    return o ? o->GetComponent<eng::ParticleSystem>() : nullptr;
}

void Run(eng::ParticleSystem* p, bool on) {
    if (!p) return;
    if (on)
        p->Play();
    else
        p->Stop();
}

void ChainLook(const std::vector<eng::ObjectRef>& chains, bool on) {
    game::ShowAll(chains, on);
}

bool ChainsChosen() {
    const int id = GameState::GetInt(keys::currentcarid);
    return GameState::GetInt(keys::CarChainedTyre(id)) == 1 &&
           GameState::GetInt(keys::ChainedCarSelected) == 1;
}

}  // namespace

void ChainedTyreGameplay::Start() {
    if (!Instance || !Instance->alive())
        Instance = std::static_pointer_cast<ChainedTyreGameplay>(shared_from_this());
    cleanmud();
    startclean();
    if (ChainsChosen())
        chaintyresenable();
    else
        chaintyresdisable();
    // The showroom shows the dirt a truck brought back, until a ford washes it.
    if (world().activeSceneName() == scenes::Main) {
        const float dirt = ground::RememberedDirt(gameObject().name);
        const int k = mudtextureScript::Step(dirt);
        if (dirt > 0.0f) {
            SetDecal("body_mud_" + std::to_string(std::min(k, 3)));
            if (k > 0) mudmaterials();
        }
    }
}

void ChainedTyreGameplay::OnDisable() {
    cleanmud();
}

void ChainedTyreGameplay::OnDestroy() {
    game::ReleaseStatic(Instance, this);
}

float ChainedTyreGameplay::ReadInput() {
    const bool training = world().activeSceneName() == scenes::NewTuning;
    if (const DriveInputSource* source = FindDriveInput(world(), training ? "TrainingInput" : "Input"))
        input = source->InputAcceleration();
    return input;
}

void ChainedTyreGameplay::Update() {
    const float throttle = ReadInput();
    if (!(throttle > kThrowThreshold || throttle < -kThrowThreshold)) {
        Particles(false, false, false);
        return;
    }
    const GroundChange* ground = GroundChange::Of(world());
    if (!ground) return;  // nothing reports the ground: the particles keep their state
    const std::string& tag = ground->groundname;
    if (tag == surface_tag::kSand) {
        Particles(true, false, false);
    } else if (tag == surface_tag::kMud) {
        Particles(false, true, false);
        ApplyDirt();
    } else if (tag == surface_tag::kWater) {
        Particles(false, false, true);
        Wash();
    } else {
        Particles(false, false, false);
    }
}

void ChainedTyreGameplay::Particles(bool sand, bool dirt, bool water) {
    if (sand)
        sandparticalenable();
    else
        sandparticaldisable();
    if (dirt)
        dirtparticalenable();
    else
        dirtparticaldisable();
    if (water)
        waterparticalenable();
    else
        waterparticaldisable();
}

// Every frame of throwing mud: the shells stay on and the body browns.
void ChainedTyreGameplay::ApplyDirt() {
    game::ShowAll(mudmeshtyres, true);
    if (mudtextureScript* mud = mudtextureScript::mts.get(); mud && mud->alive()) {
        mud->NormaltoMud();
        mud->assignTexture();
    }
    SetDecal(MudbodyTexture);
    mudmaterials();
}

// Every frame of splashing through water; the shells go with the surface change.
void ChainedTyreGameplay::Wash() {
    if (mudtextureScript* mud = mudtextureScript::mts.get(); mud && mud->alive()) {
        mud->MudtoNormal();
        mud->assignTexture();
    }
    SetDecal(MudbodyTexture);
    SetTyreTexture(Originaltyretexture);
    Resetmaterials();
}

void ChainedTyreGameplay::applymud() {
    Invoke("carapplymud", 1.0f);
}
void ChainedTyreGameplay::cleanmud() {
    Invoke("carcleanmud", 1.0f);
}
void ChainedTyreGameplay::carapplymud() {
    game::ShowAll(mudmeshtyres, true);
}
void ChainedTyreGameplay::carcleanmud() {
    game::ShowAll(mudmeshtyres, false);
}

void ChainedTyreGameplay::startclean() {
    SetDecal("");
    SetTyreTexture(Originaltyretexture);
    Resetmaterials();
}

void ChainedTyreGameplay::chaintyresenable() {
    ChainLook(chaintyres, true);
}
void ChainedTyreGameplay::chaintyresdisable() {
    ChainLook(chaintyres, false);
}

void ChainedTyreGameplay::dirtparticalenable() {
    for (const auto& o : dirtparticles)
        Run(SystemOf(o.get()), true);
}
void ChainedTyreGameplay::dirtparticaldisable() {
    for (const auto& o : dirtparticles)
        Run(SystemOf(o.get()), false);
}
void ChainedTyreGameplay::sandparticalenable() {
    for (const auto& o : sandparticles) {
        game::Show(o, true);
        Run(SystemOf(o.get()), true);
    }
}
void ChainedTyreGameplay::sandparticaldisable() {
    for (const auto& o : sandparticles)
        Run(SystemOf(o.get()), false);
}
void ChainedTyreGameplay::waterparticalenable() {
    for (const auto& o : waterparticles)
        if (o && o->childCount() > 0) Run(SystemOf(o->GetChild(0)), true);
}
void ChainedTyreGameplay::waterparticaldisable() {
    for (const auto& o : waterparticles)
        if (o && o->childCount() > 0) Run(SystemOf(o->GetChild(0)), false);
}

void ChainedTyreGameplay::mudmaterials() {
    SetTyreTexture(MudtyreTexture);
    for (const auto& o : othermaterials)
        if (auto* r = o ? o->GetComponent<eng::MeshRenderer>() : nullptr) r->texture = MudtyreTexture;
}

void ChainedTyreGameplay::Resetmaterials() {
    for (size_t i = 0; i < othermaterials.size() && i < original.size(); ++i)
        if (auto* r = othermaterials[i] ? othermaterials[i]->GetComponent<eng::MeshRenderer>() : nullptr)
            r->texture = original[i];
}

std::vector<eng::MeshRenderer*> ChainedTyreGameplay::BodyRenderers() {
    if (!bodyGathered_ && decalmaterial) {
        bodyGathered_ = true;
        std::vector<eng::MeshRenderer*> found;
        decalmaterial->GetComponentsInChildren(found, true);
        for (eng::MeshRenderer* r : found)
            body_.push_back(std::static_pointer_cast<eng::MeshRenderer>(r->shared_from_this()));
    }
    std::vector<eng::MeshRenderer*> out;
    out.reserve(body_.size());
    for (const auto& w : body_)
        if (auto r = w.lock()) out.push_back(r.get());
    return out;
}

void ChainedTyreGameplay::SetDecal(const std::string& texture) {
    for (eng::MeshRenderer* r : BodyRenderers())
        if (r->decalTexture != texture) r->decalTexture = texture;
}

void ChainedTyreGameplay::SetTyreTexture(const std::string& texture) {
    for (const auto& o : tyrematerial)
        if (auto* r = o ? o->GetComponent<eng::MeshRenderer>() : nullptr)
            if (r->texture != texture) r->texture = texture;
}

void ChainedTyreGameplay::Tyre_breaking() {
    if (tyrebreak) return;
    tyrebreak = true;
    SoundEffects::PlayHit(world(), eng::clips::Impact, 1.0f);
    // Only the first three wheels break, as the game has always done.
    const int a = std::uniform_int_distribution<int>(0, 2)(world().random());
    brokenTyre_ = a;
    const auto index = static_cast<size_t>(a);
    if (index < Tyres.size()) game::Show(Tyres[index], false);

    if (world().activeSceneName() == scenes::NewTuning) {
        // The training scene's own notice, when that scene has one.
        eng::GameObject* training = world().FindWithTag("TrainingInput");
        auto* registry = world().service<eng::Registry>();
        if (training && registry)
            for (const auto& c : training->components()) {
                std::string error;
                if (registry->Call(*c, "youlost_txtenable", {}, error) &&
                    GameState::GetInt(keys::Tuning) == 0 && GameState::GetInt(keys::FreeRoam) == 1)
                    registry->Call(*c, "youlostwheel", {}, error);
            }
    } else if (auto* hud = world().FindObjectOfType<InputManager_>()) {
        hud->youlost_txtenable();
    }

    eng::GameObject* pose = index < chaintyres.size() ? chaintyres[index].get() : nullptr;
    auto* registry = world().service<eng::Registry>();
    if (Tyreobject && pose && registry) {
        eng::ObjectRef tyre = eng::Clone(world(), *registry, *Tyreobject, nullptr);
        if (tyre) {
            tyre->name = "LooseTyre";
            tyre->layer = kLooseTyreLayer;
            // Clear of the body: a tyre left overlapping it would be pushed out
            // hard enough to throw the truck.
            const glm::vec3 side = pose->transform().position() - transform().position();
            const glm::vec3 out =
                glm::dot(side, transform().right()) >= 0.0f ? transform().right() : -transform().right();
            float clearance = kLooseTyreClearance;
            if (auto* c = tyre->GetComponent<eng::CapsuleCollider>()) clearance += c->height * 0.5f;
            tyre->transform().SetPosition(pose->transform().position() + out * clearance);
            tyre->transform().SetRotation(pose->transform().rotation());
            const bool chained = GameState::GetInt(keys::ChainedCarSelected) == 1;
            if (chained) game::Show(chaintyres[index], false);
            if (tyre->childCount() > 0) tyre->GetChild(0)->SetActive(chained);
            tyre->SetActive(true);
            // It leaves with the truck's speed and a push away from its side.
            if (auto* rb = tyre->GetComponent<eng::Rigidbody>()) {
                glm::vec3 v(0.0f);
                if (auto* body = gameObject().GetComponent<eng::Rigidbody>()) v = body->velocity();
                rb->SetVelocity(v + out * kLooseTyreKick);
            }
            loose_ = tyre;
        }
    }
    eng::log::Info("tyreno break" + std::to_string(a));
}

void ChainedTyreGameplay::RefitTyres() {
    for (size_t i = 0; i < Tyres.size() && i < 4; ++i)
        game::Show(Tyres[i], true);
    // A chained truck gets the chain of the refitted tyre back as well.
    if (brokenTyre_ >= 0 && ChainsChosen() && static_cast<size_t>(brokenTyre_) < chaintyres.size())
        game::Show(chaintyres[static_cast<size_t>(brokenTyre_)], true);
}

void ChainedTyreGameplay::Register(eng::Registry& registry) {
    registry.Register<ChainedTyreGameplay>("ChainedTyreGameplay")
        .Field("chaintyres", &ChainedTyreGameplay::chaintyres)
        .Field("Tyres", &ChainedTyreGameplay::Tyres)
        .Field("mudmeshtyres", &ChainedTyreGameplay::mudmeshtyres)
        .Field("Tyreobject", &ChainedTyreGameplay::Tyreobject)
        .Field("dirtparticles", &ChainedTyreGameplay::dirtparticles)
        .Field("sandparticles", &ChainedTyreGameplay::sandparticles)
        .Field("waterparticles", &ChainedTyreGameplay::waterparticles)
        .Field("winchtarget", &ChainedTyreGameplay::winchtarget)
        .Field("toetarget", &ChainedTyreGameplay::toetarget)
        .Field("decalmaterial", &ChainedTyreGameplay::decalmaterial)
        .Field("othermaterials", &ChainedTyreGameplay::othermaterials)
        .Field("original", &ChainedTyreGameplay::original)
        .Field("tyrematerial", &ChainedTyreGameplay::tyrematerial)
        .Field("Originaltyretexture", &ChainedTyreGameplay::Originaltyretexture)
        .Field("MudtyreTexture", &ChainedTyreGameplay::MudtyreTexture)
        .Field("MudbodyTexture", &ChainedTyreGameplay::MudbodyTexture)
        .Field("tyrebreak", &ChainedTyreGameplay::tyrebreak)
        .Field("input", &ChainedTyreGameplay::input)
        .Static("Instance", &ChainedTyreGameplay::Instance)
        .Op("applymud", &ChainedTyreGameplay::applymud)
        .Op("cleanmud", &ChainedTyreGameplay::cleanmud)
        .Op("carapplymud", &ChainedTyreGameplay::carapplymud)
        .Op("carcleanmud", &ChainedTyreGameplay::carcleanmud)
        .Op("startclean", &ChainedTyreGameplay::startclean)
        .Op("chaintyresenable", &ChainedTyreGameplay::chaintyresenable)
        .Op("chaintyresdisable", &ChainedTyreGameplay::chaintyresdisable)
        .Op("dirtparticalenable", &ChainedTyreGameplay::dirtparticalenable)
        .Op("dirtparticaldisable", &ChainedTyreGameplay::dirtparticaldisable)
        .Op("sandparticalenable", &ChainedTyreGameplay::sandparticalenable)
        .Op("sandparticaldisable", &ChainedTyreGameplay::sandparticaldisable)
        .Op("waterparticalenable", &ChainedTyreGameplay::waterparticalenable)
        .Op("waterparticaldisable", &ChainedTyreGameplay::waterparticaldisable)
        .Op("mudmaterials", &ChainedTyreGameplay::mudmaterials)
        .Op("Resetmaterials", &ChainedTyreGameplay::Resetmaterials)
        .Op("Tyre_breaking", &ChainedTyreGameplay::Tyre_breaking)
        .Op("tyrebreakreactive", &ChainedTyreGameplay::tyrebreakreactive)
        .Op("RefitTyres", &ChainedTyreGameplay::RefitTyres);
}
