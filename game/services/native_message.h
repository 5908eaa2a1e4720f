#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// A fading message banner.
class NativeMessage : public eng::Component {
  public:
    static inline std::shared_ptr<NativeMessage> instance;
    eng::ObjectRef messagePanel, msgLB;
    void Awake() override;
    void OnDestroy() override;
    void ShowMessage(const std::string& msj);
    void OnEndTween();
    static void Register(eng::Registry& registry);
};
