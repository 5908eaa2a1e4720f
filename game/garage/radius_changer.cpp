#include "game/garage/radius_changer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"
#include "engine/physics/wheel_collider.h"
#include "game/garage/live_wheel_tuning.h"
#include "game/garage/wheel_resize.h"

// Stiffness is left as the wheels were made until the slider first moves.
void radiusChanger::Awake() {
    Wc.clear();
    gameObject().GetComponentsInChildren(Wc, true);
    tempRadius = wheelRadius;
    tempSpringLength = springLength;
    tempSpringStrength = springStrength;
    tempWheelOffse = wheelOfset;
    for (eng::WheelCollider* w : Wc) {
        w->SetRadius(Radius());
        w->SetSpringLength(minSpringLength + springLength);
        w->SetRimOffset(maxOffset * wheelOfset);
    }
    Size();
}

void radiusChanger::Size() {
    ScaleVisualWheels(Wc, Radius(), meshRadius);
}

void radiusChanger::Update() {
    ApplyMovedSliders(Wc,
                      {{wheelRadius, tempRadius},
                       {springLength, tempSpringLength},
                       {springStrength, tempSpringStrength},
                       {wheelOfset, tempWheelOffse}},
                      {Radius(), minSpringLength + springLength, (springStrength + 1.25f) * minSpringStrength,
                       maxOffset * wheelOfset},
                      meshRadius);
}

void radiusChanger::Register(eng::Registry& registry) {
    registry.Register<radiusChanger>("radiusChanger")
        .Field("wheelRadius", &radiusChanger::wheelRadius)
        .Field("minRadius", &radiusChanger::minRadius)
        .Field("maxRadius", &radiusChanger::maxRadius)
        .Field("springLength", &radiusChanger::springLength)
        .Field("minSpringLength", &radiusChanger::minSpringLength)
        .Field("springStrength", &radiusChanger::springStrength)
        .Field("minSpringStrength", &radiusChanger::minSpringStrength)
        .Field("wheelOfset", &radiusChanger::wheelOfset)
        .Field("maxOffset", &radiusChanger::maxOffset)
        .Field("meshRadius", &radiusChanger::meshRadius)
        .Field("tempRadius", &radiusChanger::tempRadius)
        .Field("tempSpringLength", &radiusChanger::tempSpringLength)
        .Field("tempSpringStrength", &radiusChanger::tempSpringStrength)
        .Field("tempWheelOffse", &radiusChanger::tempWheelOffse);
}
