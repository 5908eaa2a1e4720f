#include "engine/core/component.h"

#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

Transform& Component::transform() const {
    return object_->transform();
}

World& Component::world() const {
    return object_->world();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (dead_ || !object_ || !object_->inWorld_) return;
    if (enabled && object_->activeInHierarchy()) {
        world().Wake(*this);
    } else if (!enabled && enableDelivered_) {
        enableDelivered_ = false;
        RunDisable();
    }
}

void Component::RunDisable() {
    whileEnabled_.Clear();
    OnDisable();
}

void Component::RunDestroy() {
    whileEnabled_.Clear();
    untilDestroyed_.Clear();
    if (awoken_) OnDestroy();
}

bool Component::isActiveAndEnabled() const {
    return !dead_ && enableDelivered_;
}

std::string Component::TypeName() const {
    if (object_ && object_->world().reflection()) return object_->world().reflection()->TypeNameOf(*this);
    return typeid(*this).name();
}

void Component::Invoke(std::string_view op, float delay) {
    world().ScheduleInvoke(*this, op, SecondsToTicks(delay));
}

void Component::StartSequence(Sequence sequence) {
    world().StartSequence(*this, std::move(sequence));
}

}  // namespace eng
