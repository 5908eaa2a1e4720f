#include "game/challenges/ground/mud_texture_script.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/common/scene_objects.h"

void mudtextureScript::Start() {
    mts = std::static_pointer_cast<mudtextureScript>(shared_from_this());
    ResetMudvalue();
}

void mudtextureScript::OnDestroy() {
    game::ReleaseStatic(mts, this);
}

void mudtextureScript::ResetMudvalue() {
    mudvalue = 0.0f;
    // The truck may not be spawned yet when the scene starts.
    Invoke("assignTexture", 1.0f);
}

void mudtextureScript::NormaltoMud() {
    const float t = static_cast<float>(world().time().deltaTime()) / 10.0f;
    if (mudvalue < 100.0f) mudvalue += (100.0f - mudvalue) * t;
}

void mudtextureScript::MudtoNormal() {
    const float t = static_cast<float>(world().time().deltaTime()) / 10.0f;
    if (mudvalue > 0.0f) mudvalue += (0.0f - mudvalue) * t;
}

int mudtextureScript::Step(float value) {
    return static_cast<int>(std::nearbyint(value / 25.0f));
}

void mudtextureScript::assignTexture() {
    const int k = Step(mudvalue);
    if (k > 3 || k < 0 || static_cast<size_t>(k) >= mudtextures.size()) return;
    OnDecal.Raise(world(), mudtextures[static_cast<size_t>(k)], mudvalue);
}

void mudtextureScript::Register(eng::Registry& registry) {
    registry.Register<mudtextureScript>("mudtextureScript")
        .Field("mudtextures", &mudtextureScript::mudtextures)
        .Field("mudvalue", &mudtextureScript::mudvalue)
        .Static("mts", &mudtextureScript::mts)
        .Op("NormaltoMud", &mudtextureScript::NormaltoMud)
        .Op("MudtoNormal", &mudtextureScript::MudtoNormal)
        .Op("assignTexture", &mudtextureScript::assignTexture)
        .Op("ResetMudvalue", &mudtextureScript::ResetMudvalue);
}
