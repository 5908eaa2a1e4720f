#pragma once

// The music a scene change asks for, so that the scene flow never includes
// the music manager: it sits on the object "DATABASE" of every scene that
// asks for a load.
class SceneMusic {
  public:
    virtual ~SceneMusic() = default;
    virtual void OpenGamePlay() = 0;
    virtual void OpenMainMenu() = 0;
};
