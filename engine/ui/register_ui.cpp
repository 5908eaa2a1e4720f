#include "engine/data/registry.h"
#include "engine/ui/fps_overlay.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_field_traits.h"
#include "engine/ui/widgets.h"

namespace eng {
namespace {

// The shared tween fields are members of the base; the registry wants them
// as members of the registered type.
template <class T>
void RegisterTween(Registry& registry, const char* name) {
    using Op = void (T::*)();
    registry.Register<T>(name)
        .Field("duration", static_cast<float T::*>(&T::duration))
        .Field("delay", static_cast<float T::*>(&T::delay))
        .Field("style", static_cast<std::string T::*>(&T::style))
        .Field("ignoreTimeScale", static_cast<bool T::*>(&T::ignoreTimeScale))
        .Field("playOnEnable", static_cast<bool T::*>(&T::playOnEnable))
        .Field("deactivateOnFinish", static_cast<bool T::*>(&T::deactivateOnFinish))
        .Field("onFinished", static_cast<Bindings T::*>(&T::onFinished))
        .Field("from", &T::from)
        .Field("to", &T::to)
        .Op("ResetToBeginning", static_cast<Op>(&T::ResetToBeginning))
        .Op("PlayForward", static_cast<Op>(&T::PlayForward))
        .Op("PlayReverse", static_cast<Op>(&T::PlayReverse));
}

}  // namespace

void RegisterUiTypes(Registry& registry) {
    registry.Register<KeyShortcut>("KeyShortcut")
        .Field("keys", &KeyShortcut::keys)
        .Field("pads", &KeyShortcut::pads)
        .Field("back", &KeyShortcut::back);
    registry.Register<UiCanvas>("UiCanvas")
        .Field("referenceResolution", &UiCanvas::referenceResolution)
        .Field("match", &UiCanvas::match)
        .Field("sortOrder", &UiCanvas::sortOrder);
    registry.Register<UIRect>("UIRect")
        .Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("pivot", &UIRect::pivot)
        .Field("size", &UIRect::size);
    registry.Register<ProgressBar>("ProgressBar")
        .Field("value", &ProgressBar::value)
        .Field("color", &ProgressBar::color)
        .Field("background", &ProgressBar::background);
    registry.Register<Label>("Label")
        .Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("color", &Label::color)
        .Field("bold", &Label::bold)
        .Field("align", &Label::align)
        .Field("verticalAlign", &Label::verticalAlign)
        .Field("wrap", &Label::wrap)
        .Field("shadow", &Label::shadow)
        .Field("outline", &Label::outline)
        .Field("outlineColor", &Label::outlineColor);
    registry.Register<RectMask>("RectMask");
    registry.Register<Panel>("Panel")
        .Field("alpha", &Panel::alpha)
        .Field("color", &Panel::color)
        .Field("sprite", &Panel::sprite);
    registry.Register<Sprite>("Sprite")
        .Field("sprite", &Sprite::sprite)
        .Field("color", &Sprite::color)
        .Field("preserveAspect", &Sprite::preserveAspect)
        .Field("fillAmount", &Sprite::fillAmount)
        .Field("outline", &Sprite::outline)
        .Field("outlineColor", &Sprite::outlineColor);
    registry.Register<UITexture>("UITexture")
        .Field("color", &UITexture::color)
        .Field("preserveAspect", &UITexture::preserveAspect);
    registry.Register<Button>("Button")
        .Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Field("interactable", &Button::interactable)
        .Field("slideIn", &Button::slideIn)
        .Field("pressed", &Button::pressed)
        .Op("Click", &Button::Click)
        .Op("Press", &Button::Press)
        .Op("Release", &Button::Release);
    registry.Register<Slider>("Slider")
        .Field("value", &Slider::value)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("vertical", &Slider::vertical)
        .Field("interactable", &Slider::interactable)
        .Field("color", &Slider::color)
        .Field("background", &Slider::background)
        .Field("onValueChanged", &Slider::onValueChanged);
    registry.Register<ScrollBar>("ScrollBar")
        .Field("value", &ScrollBar::value)
        .Field("handleSize", &ScrollBar::handleSize)
        .Field("vertical", &ScrollBar::vertical)
        .Field("interactable", &ScrollBar::interactable)
        .Field("color", &ScrollBar::color)
        .Field("background", &ScrollBar::background)
        .Field("onValueChanged", &ScrollBar::onValueChanged);
    registry.Register<TouchCollider>("TouchCollider")
        .Field("shape", &TouchCollider::shape)
        .Field("padding", &TouchCollider::padding);
    RegisterTween<TweenAlpha>(registry, "TweenAlpha");
    RegisterTween<TweenColor>(registry, "TweenColor");
    registry.Register<FpsOverlay>("FpsOverlay").Field("fontSize", &FpsOverlay::fontSize);
}

}  // namespace eng
