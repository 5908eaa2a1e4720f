#pragma once

namespace eng {

class Registry;

// AudioSource, AudioListener and EngineSound, with their fields and operations.
void RegisterAudioTypes(Registry& registry);

}  // namespace eng
