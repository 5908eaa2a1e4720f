#pragma once

#include <vector>

namespace eng {

class World;
class Camera;
class Light;
class RenderSettings;
class MeshRenderer;
class LineRenderer;
class ParticleSystem;

// What a world draws, kept current by the components themselves: each joins
// as it is enabled (its object active in the hierarchy) and leaves as it is
// disabled, so a frame walks these lists instead of the whole hierarchy.
// Within a kind, the order is the order of enabling (scene order for a
// loaded scene); mesh renderers are unordered (they are sorted for drawing).
class RenderRegistry {
  public:
    static RenderRegistry& Of(World& world);

    std::vector<Camera*> cameras;
    std::vector<Light*> lights;  // the first is the sun
    std::vector<RenderSettings*> settings;
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;

    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        std::erase(list, item);
    }
};

}  // namespace eng
