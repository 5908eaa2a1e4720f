#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/check.h"
#include "engine/core/log.h"

namespace eng {
namespace {

constexpr int kBlock = 256;

// Transparent below 0.8; above, bends smoothly toward 1 so a pile-up of sounds
// saturates softly instead of wrapping or hard-clipping.
inline float SoftClip(float x) {
    constexpr float knee = 0.8f;
    const float a = std::fabs(x);
    if (a <= knee) return x;
    const float bent = knee + (1.0f - knee) * std::tanh((a - knee) / (1.0f - knee));
    return x < 0.0f ? -bent : bent;
}

inline float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

inline float NonNegative(float v) {
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}

}  // namespace

void Mixer::Ramp::Set(float to, int frames) {
    target = to;
    left = std::max(1, frames);
    step = (target - value) / static_cast<float>(left);
}

Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate), scratch_(static_cast<size_t>(kBlock) * 2 * kChannels) {
    for (auto& g : busGain_)
        g.Jump(1.0f);
    masterGain_.Jump(1.0f);
    muteGain_.Jump(1.0f);
}

Mixer::~Mixer() = default;

// --- clips ------------------------------------------------------------------------------------

bool Mixer::AddClip(AudioClip clip) {
    return AddClip(std::make_shared<const AudioClip>(std::move(clip)));
}

bool Mixer::AddClip(std::shared_ptr<const AudioClip> clip) {
    ENG_ASSERT_THREAD(gameThread_, "Mixer::AddClip");
    if (!clip || clip->name.empty() || clips_.count(clip->name) || clip->channels < 1 || clip->channels > 2)
        return false;
    if (clip->sampleRate != sampleRate_)
        log::Warning("audio: clip \"" + clip->name + "\" is at " + std::to_string(clip->sampleRate) +
                     " Hz, the mixer at " + std::to_string(sampleRate_) + " Hz; it will play off-pitch");
    const std::string name = clip->name;
    clips_.emplace(name, std::move(clip));
    expected_.erase(name);
    music_.ClipArrived(name);
    return true;
}

const AudioClip* Mixer::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> Mixer::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_)
        names.push_back(name);
    return names;
}

// --- voices (game side) -----------------------------------------------------------------------

int Mixer::FindSlot(VoiceId voice) const {
    if (voice == 0) return -1;
    for (size_t s = 0; s < slots_.size(); ++s)
        if (slots_[s].id == voice) return static_cast<int>(s);
    return -1;
}

VoiceId Mixer::Reserve(double length) {
    for (size_t s = 0; s < slots_.size(); ++s) {
        if (slots_[s].id != 0) continue;
        if (nextId_ == 0) nextId_ = 1;
        slots_[s] = {nextId_++, true, clock_ + length, 1.0f};
        return slots_[s].id;
    }
    if (!warnedFull_)
        log::Warning("audio: all " + std::to_string(kMaxVoices) + " voices busy; sounds are dropped");
    warnedFull_ = true;
    return 0;
}

void Mixer::Queue(const Command& command) {
    pending_.push_back(command);
}

VoiceId Mixer::Play(std::string_view clip, const VoiceParams& params) {
    const AudioClip* c = FindClip(clip);
    if (!c) {
        if (!expected_.count(clip)) log::Warning("audio: no clip \"" + std::string(clip) + "\"");
        return 0;
    }
    return Play(*c, params);
}

VoiceId Mixer::Play(const AudioClip& clip, const VoiceParams& params) {
    ENG_ASSERT_THREAD(gameThread_, "Mixer::Play");
    ENG_ASSERT(params.bus == Bus::Effects || params.bus == Bus::Music, "Mixer::Play: no such bus");
    // Only clips the mixer holds: the audio thread reads them after this returns.
    if (clip.frames() == 0 || FindClip(clip.name) != &clip) return 0;
    const float pitch = std::clamp(NonNegative(params.pitch), 0.01f, 8.0f);
    const VoiceId id =
        Reserve(params.loop ? std::numeric_limits<double>::infinity() : clip.seconds() / pitch);
    if (!id) return 0;
    slots_[static_cast<size_t>(FindSlot(id))].pitch = pitch;
    Command c;
    c.type = Command::Type::Start;
    c.slot = static_cast<uint8_t>(FindSlot(id));
    c.id = id;
    c.clip = &clip;
    c.bus = params.bus;
    c.loop = params.loop;
    c.a = NonNegative(params.volume);
    c.b = pitch;
    c.c = NonNegative(params.fadeIn);
    Queue(c);
    ClipPlays& heard = plays_[clip.name];
    ++heard.count;
    heard.lastVolume = c.a;
    heard.lastBus = params.bus;
    return id;
}

Mixer::ClipPlays Mixer::plays(std::string_view clip) const {
    const auto it = plays_.find(clip);
    return it == plays_.end() ? ClipPlays{} : it->second;
}

VoiceId Mixer::PlayEngine(const EngineTone::Shape& shape, float rpm, float volume, Bus bus) {
    ENG_ASSERT_THREAD(gameThread_, "Mixer::PlayEngine");
    ENG_ASSERT(bus == Bus::Effects || bus == Bus::Music, "Mixer::PlayEngine: no such bus");
    const VoiceId id = Reserve(std::numeric_limits<double>::infinity());
    if (!id) return 0;
    Command c;
    c.type = Command::Type::StartEngine;
    c.slot = static_cast<uint8_t>(FindSlot(id));
    c.id = id;
    c.bus = bus;
    c.a = NonNegative(volume);
    c.b = NonNegative(rpm);
    c.c = static_cast<float>(shape.cylinders);
    c.d = shape.maxRpm;
    Queue(c);
    return id;
}

namespace {
template <class C>
void QueueFor(int slot, VoiceId voice, typename C::Type type, float value, std::vector<C>& out) {
    if (slot < 0) return;
    C c;
    c.type = type;
    c.slot = static_cast<uint8_t>(slot);
    c.id = voice;
    c.a = value;
    out.push_back(c);
}
}  // namespace

void Mixer::SetVolume(VoiceId voice, float volume) {
    ENG_ASSERT_THREAD(gameThread_, "Mixer::SetVolume");
    QueueFor(FindSlot(voice), voice, Command::Type::Volume, NonNegative(volume), pending_);
}

void Mixer::SetPitch(VoiceId voice, float pitch) {
    ENG_ASSERT_THREAD(gameThread_, "Mixer::SetPitch");
    const int s = FindSlot(voice);
    if (s < 0) return;
    Slot& slot = slots_[static_cast<size_t>(s)];
    const float p = std::clamp(NonNegative(pitch), 0.01f, 8.0f);
    // What is left of a one-shot now plays at the new rate.
    if (std::isfinite(slot.endsAt) && slot.endsAt > clock_)
        slot.endsAt = clock_ + (slot.endsAt - clock_) * slot.pitch / p;
    slot.pitch = p;
    QueueFor(s, voice, Command::Type::Pitch, p, pending_);
}

void Mixer::SetEngineRpm(VoiceId voice, float rpm) {
    ENG_ASSERT_THREAD(gameThread_, "Mixer::SetEngineRpm");
    QueueFor(FindSlot(voice), voice, Command::Type::Rpm, NonNegative(rpm), pending_);
}

void Mixer::Stop(VoiceId voice, float fade) {
    ENG_ASSERT_THREAD(gameThread_, "Mixer::Stop");
    const int s = FindSlot(voice);
    if (s >= 0) slots_[static_cast<size_t>(s)].live = false;
    QueueFor(s, voice, Command::Type::Stop, NonNegative(fade), pending_);
}

bool Mixer::IsPlaying(VoiceId voice) const {
    const int s = FindSlot(voice);
    return s >= 0 && slots_[static_cast<size_t>(s)].live && clock_ < slots_[static_cast<size_t>(s)].endsAt;
}

int Mixer::playingVoices() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.id != 0; }));
}

void Mixer::SetBusVolume(Bus bus, float volume) {
    ENG_ASSERT_THREAD(gameThread_, "Mixer::SetBusVolume");
    ENG_ASSERT(bus == Bus::Effects || bus == Bus::Music, "Mixer::SetBusVolume: no such bus");
    if (Clamp01(volume) == busVolume_[static_cast<size_t>(bus)]) return;
    busVolume_[static_cast<size_t>(bus)] = Clamp01(volume);
    Command c;
    c.type = Command::Type::BusVolume;
    c.bus = bus;
    c.a = busVolume_[static_cast<size_t>(bus)];
    Queue(c);
}

void Mixer::SetMasterVolume(float volume) {
    ENG_ASSERT_THREAD(gameThread_, "Mixer::SetMasterVolume");
    const float v = Clamp01(volume);
    if (v == master_) return;  // the game sets it every frame
    master_ = v;
    Command c;
    c.type = Command::Type::Master;
    c.a = v;
    Queue(c);
}

void Mixer::SetMuted(bool muted) {
    Command c;
    c.type = Command::Type::Mute;
    c.a = muted ? 0.0f : 1.0f;
    Queue(c);
}

void Mixer::Flush(double elapsedSeconds) {
    ENG_ASSERT_THREAD(gameThread_, "Mixer::Flush");
    if (elapsedSeconds > 0.0 && std::isfinite(elapsedSeconds)) clock_ += elapsedSeconds;
    for (size_t s = 0; s < slots_.size(); ++s)
        if (Slot& slot = slots_[s]; slot.id != 0 && (!slot.live || clock_ >= slot.endsAt) &&
                                    ended_[s].load(std::memory_order_acquire) == slot.id)
            slot.id = 0;
    size_t sent = 0;
    while (sent < pending_.size() && ring_.Push(pending_[sent]))
        ++sent;
    // What did not fit waits for the next flush, still in order.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent));
}

// --- the audio side -----------------------------------------------------------------------------

void Mixer::Apply(const Command& c) {
    Voice& v = voices_[c.slot];
    const bool mine = v.id != 0 && v.id == c.id;
    switch (c.type) {
        case Command::Type::Start:
        case Command::Type::StartEngine: {
            if (v.id != 0) End(v, c.slot);  // cannot happen: the game side frees slots only after End
            v.id = c.id;
            v.bus = c.bus;
            v.stopping = false;
            v.gain.Jump(c.a);
            v.engine = c.type == Command::Type::StartEngine;
            float fadeIn = c.c;
            if (v.engine) {
                v.clip = nullptr;
                v.tone.Reset(sampleRate_, {static_cast<int>(c.c), c.d}, c.b, 0x9e3779b9u ^ c.id);
                fadeIn = 0.03f;
            } else {
                v.clip = c.clip;
                v.position = 0.0;
                v.pitch = c.b;
                v.loop = c.loop;
            }
            if (fadeIn > 0.0f) {
                v.fade.Jump(0.0f);
                v.fade.Set(1.0f, static_cast<int>(fadeIn * static_cast<float>(sampleRate_)));
            } else {
                v.fade.Jump(1.0f);
            }
            active_.fetch_add(1, std::memory_order_relaxed);
            break;
        }
        case Command::Type::Stop:
            if (!mine) break;
            v.stopping = true;
            // Never a cut: even an immediate stop takes a few milliseconds.
            v.fade.Set(0.0f, std::max(128, static_cast<int>(c.a * static_cast<float>(sampleRate_))));
            break;
        case Command::Type::Volume:
            if (mine) v.gain.Set(c.a, kRampFrames);
            break;
        case Command::Type::Pitch:
            if (mine) v.pitch = c.a;
            break;
        case Command::Type::Rpm:
            if (mine && v.engine) v.tone.SetTargetRpm(c.a);
            break;
        case Command::Type::BusVolume:
            busGain_[static_cast<size_t>(c.bus)].Set(c.a, kRampFrames);
            break;
        case Command::Type::Master:
            masterGain_.Set(c.a, kRampFrames);
            break;
        case Command::Type::Mute:
            muteGain_.Set(c.a, 4 * kRampFrames);
            break;
    }
}

void Mixer::End(Voice& v, size_t slot) {
    ended_[slot].store(v.id, std::memory_order_release);
    v.id = 0;
    v.clip = nullptr;
    active_.fetch_sub(1, std::memory_order_relaxed);
}

void Mixer::MixVoice(Voice& v, size_t slot, float* bus, int frames) {
    if (v.engine) {
        for (int i = 0; i < frames; ++i) {
            const float g = v.gain.Next() * v.fade.Next();
            const float x = v.tone.Next() * g;
            bus[2 * i] += x;
            bus[2 * i + 1] += x;
            if (v.stopping && v.fade.left == 0) return End(v, slot);
        }
        return;
    }
    const AudioClip& clip = *v.clip;
    if (!clip.samples.empty() || clip.pcm16.empty())
        MixSamples(v, slot, bus, frames, clip.samples.data(), 1.0f);
    else
        MixSamples(v, slot, bus, frames, clip.pcm16.data(), 1.0f / 32767.0f);
}

template <class Sample>
void Mixer::MixSamples(Voice& v, size_t slot, float* bus, int frames, const Sample* s, float unit) {
    const AudioClip& clip = *v.clip;
    const size_t length = clip.frames();
    const size_t ch = static_cast<size_t>(clip.channels);
    const double end = static_cast<double>(length);
    for (int i = 0; i < frames; ++i) {
        if (v.position >= end) {
            if (!v.loop) return End(v, slot);
            v.position = std::fmod(v.position, end);
        }
        const size_t i0 = static_cast<size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i0));
        // Past the last frame a loop reads its first one, a one-shot silence.
        const size_t i1 = i0 + 1 < length ? i0 + 1 : 0;
        const bool tail = i0 + 1 >= length && !v.loop;
        const float l0 = static_cast<float>(s[i0 * ch]) * unit,
                    l1 = tail ? 0.0f : static_cast<float>(s[i1 * ch]) * unit;
        const float r0 = static_cast<float>(s[i0 * ch + ch - 1]) * unit,
                    r1 = tail ? 0.0f : static_cast<float>(s[i1 * ch + ch - 1]) * unit;
        const float g = v.gain.Next() * v.fade.Next();
        bus[2 * i] += (l0 + (l1 - l0) * frac) * g;
        bus[2 * i + 1] += (r0 + (r1 - r0) * frac) * g;
        v.position += v.pitch;
        if (v.stopping && v.fade.left == 0) return End(v, slot);
    }
}

void Mixer::Mix(float* out, int frames) {
    Command c;
    while (ring_.Pop(c))
        Apply(c);
    while (frames > 0) {
        const int n = std::min(frames, kBlock);
        float* effects = scratch_.data();
        float* music = effects + static_cast<size_t>(kBlock) * kChannels;
        std::fill(scratch_.begin(), scratch_.end(), 0.0f);
        for (size_t s = 0; s < voices_.size(); ++s) {
            Voice& v = voices_[s];
            if (v.id != 0) MixVoice(v, s, v.bus == Bus::Music ? music : effects, n);
        }
        for (int i = 0; i < n; ++i) {
            const float ge = busGain_[0].Next(), gm = busGain_[1].Next();
            const float master = masterGain_.Next() * muteGain_.Next();
            for (int k = 0; k < kChannels; ++k) {
                const size_t j = static_cast<size_t>(i * kChannels + k);
                out[j] = SoftClip(effects[j] * ge + music[j] * gm) * master;
            }
        }
        out += static_cast<size_t>(n) * kChannels;
        frames -= n;
    }
}

}  // namespace eng
