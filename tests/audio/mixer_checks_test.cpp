// The mixer's controls belong to the game thread (only Mix runs on the
// device's): the checking builds stop a control called from elsewhere, or a
// bus that does not exist, naming the call.

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/audio/mixer.h"
#include "offline.h"

namespace eng::test {
namespace {

#if defined(OFFROAD_CHECKS)
struct Misuse {
    const char* name;
    std::function<void(Mixer&)> call;
    const char* says;
};

void OnAWorker(const std::function<void()>& call) {
    std::thread worker(call);
    worker.join();
}

const Misuse kMixerMisuse[] = {
    {"PlayFromTheDeviceThread", [](Mixer& m) { OnAWorker([&] { m.Play("tone"); }); },
     "Mixer::Play: called from a thread that does not own it"},
    {"FlushFromTheDeviceThread", [](Mixer& m) { OnAWorker([&] { m.Flush(1.0 / 60.0); }); },
     "Mixer::Flush: called from a thread that does not own it"},
    {"StopFromTheDeviceThread", [](Mixer& m) { OnAWorker([&] { m.Stop(1); }); },
     "Mixer::Stop: called from a thread that does not own it"},
    {"NoSuchBusVolume", [](Mixer& m) { m.SetBusVolume(static_cast<Bus>(7), 0.5f); }, "no such bus"},
    {"NoSuchBusToPlayOn",
     [](Mixer& m) {
         VoiceParams p;
         p.bus = static_cast<Bus>(2);
         m.Play("tone", p);
     },
     "no such bus"},
};

class MixerEntryPointDeathTest : public ::testing::TestWithParam<Misuse> {};

TEST_P(MixerEntryPointDeathTest, StopsTheProgramNamingTheCall) {
    EXPECT_DEATH(
        {
            Mixer mixer(44100);
            mixer.AddClip(Tone("tone", 441.0, 1.0, 0.5f));
            GetParam().call(mixer);
        },
        GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixerEntryPointDeathTest, ::testing::ValuesIn(kMixerMisuse),
                         [](const auto& row) { return std::string(row.param.name); });
#endif

}  // namespace
}  // namespace eng::test
