#include "game/services/native_message.h"

#include "engine/data/registry.h"
#include "engine/ui/tween.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"

void NativeMessage::Awake() {
    instance = std::static_pointer_cast<NativeMessage>(shared_from_this());
}
void NativeMessage::OnDestroy() {
    game::ReleaseStatic(instance, this);
}

void NativeMessage::ShowMessage(const std::string& msj) {
    if (msgLB)
        if (auto* label = msgLB->GetComponent<eng::Label>()) label->text = msj;
    game::Show(messagePanel, true);
    if (messagePanel)
        if (auto* tween = messagePanel->GetComponent<eng::TweenAlpha>()) {
            tween->ResetToBeginning();
            tween->PlayForward();
        }
}

void NativeMessage::OnEndTween() {
    if (msgLB)
        if (auto* label = msgLB->GetComponent<eng::Label>()) label->text.clear();
    game::Show(messagePanel, false);
}

void NativeMessage::Register(eng::Registry& registry) {
    registry.Register<NativeMessage>("NativeMessage")
        .Field("messagePanel", &NativeMessage::messagePanel)
        .Field("msgLB", &NativeMessage::msgLB)
        .Op("ShowMessage", &NativeMessage::ShowMessage)
        .Op("OnEndTween", &NativeMessage::OnEndTween);
}
