#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
struct Touch;
}  // namespace eng

// The touch control panel of a level: a steering wheel turned by a finger,
// left and right buttons, or tilting the phone ("CONTROL": 0 wheel, 1 tilt,
// 2 buttons), with the gas and brake pedals and the drive / reverse button in
// every style. Touches are hit-tested against the HUD's tagged touch areas
// ("steeringwheel", "gas", "brake", "left", "right").
//
// It publishes a steering value in wheel degrees and the pedal flags; the
// level's input manager turns them into its ramped throttle and steering
// (SteerInput, ThrottleInput). It sits ahead of that manager on the same
// object, so the ramps of a frame see that frame's touches.
class direksiyon_v1 : public eng::Component {
  public:
    static inline std::shared_ptr<direksiyon_v1> instance;  // the live panel

    eng::ObjectRef direksiyon;         // the wheel's touch area, centred on its pivot
    eng::ObjectRef direksiyonTexture;  // the wheel's picture, turned with tAngle
    eng::ObjectRef gazSprite, frenSprite, frenGyro, vitesSprite;
    eng::ObjectRef LeftRightButtons, direksiyonButton;
    std::string gazNorm = "gas", gazClick = "gas_pressed";
    std::string frenNorm = "brake", frenClick = "brake_pressed";
    std::string vites_d = "gear_d", vites_r = "gear_r";
    eng::ObjectRef kamera;  // the HUD canvas the panel's touch areas are laid out on

    int CONTROL = 0;          // 0 wheel, 1 tilt, 2 buttons
    float difAngle = 0.0f;    // steering output, wheel degrees; + is right
    bool gazStatus = false;   // gas pedal held this frame
    bool frenStatus = false;  // brake pedal held this frame
    bool gearStatus = false;  // true = reverse
    bool gazStatus_temp = false, frenStatus_temp = false;
    int TouchID = -1;           // the finger holding the wheel, -1 none
    float firstAng = 0.0f;      // last measured pivot angle, degrees 0..360
    float sensitive = 20.0f;    // pivot degrees to wheel degrees; 0.6 from the start on
    float tAngle = 0.0f;        // wheel angle, degrees -360..360
    bool touchOut = false;      // let go: returning to centre
    float backStep = 20.0f;     // return speed, degrees per frame
    float sensWheel = 1.0f;     // divisor of the output while the wheel is held
    float g_steering = 400.0f;  // tilt gain, wheel degrees per g
    float LEFTRIGHT = 0.0f;     // the button style's eased steering, -360..360

    float steerRange = 270.0f;    // wheel degrees of a full lock of the truck's steering
    float tiltDeadZone = 0.08f;   // g either side of level that steers nothing ("controls.tiltDeadZone")
    float wheelPixels = 1.6f;     // reference pixels per pixel of the wheel-size setting
    bool autoAccelerate = false;  // wheel and tilt: gas held unless braking (the player's setting)

    // -1..1, what the steering ramps move toward.
    float SteerInput() const;
    // 1 gas, -1 gas in reverse (or the buttons style's brake, which reverses
    // once stopped, like the HUD's brake button), 0 neither.
    int ThrottleInput() const;
    // The wheel and tilt styles' brake: the truck stops and holds still;
    // reverse is the gear button's.
    bool HoldBrakes() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ReStart();
    void OnClickVites();
    void InvokeCheckCamera();
    // The hit code of the touch area under a finger: 1 wheel, 2 brake, 3 gas,
    // 8 left, 9 right, 0 none.
    int TouchIn(const eng::Touch& touch) const;

    static void Register(eng::Registry& registry);

  private:
    void SetUp();
    void WheelStep();
    void MoveOnWheel(const eng::Touch& touch);
    void ReturnToCentre();
    void ResetWheel();
    void PedalStep();
    void ShowWheelAngle();
    void ShadeHeld(bool left, bool right);
};
