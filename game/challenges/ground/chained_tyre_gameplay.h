#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class MeshRenderer;
class Registry;
}  // namespace eng

// A truck's tyres and the mud on it: the chained-tyre look, the mud meshes
// and textures of tyres and body, the dirt, sand and water thrown while the
// throttle is beyond half, and the one tyre a hard landing breaks off.
class ChainedTyreGameplay : public eng::Component {
  public:
    // The first one started while none is alive (the showroom's or the level's truck).
    static inline std::shared_ptr<ChainedTyreGameplay> Instance;

    std::vector<eng::ObjectRef> chaintyres;    // chained-tyre models, one per wheel
    std::vector<eng::ObjectRef> Tyres;         // plain tyre models, one per wheel
    std::vector<eng::ObjectRef> mudmeshtyres;  // mud shells on the tyres
    eng::ObjectRef Tyreobject;                 // inactive loose-tyre template; first child: its chain
    std::vector<eng::ObjectRef> dirtparticles, sandparticles;  // objects with a ParticleSystem
    std::vector<eng::ObjectRef> waterparticles;  // the ParticleSystem is on each one's first child
    eng::ObjectRef winchtarget;
    eng::ObjectRef toetarget;
    // The painted body: every renderer under it carries the mud decal ("_DecalTex").
    eng::ObjectRef decalmaterial;
    std::vector<eng::ObjectRef> othermaterials;  // further renderers that turn muddy
    std::vector<std::string> original;           // their clean textures, same order
    // The tyre renderers (they share one look, changed together).
    std::vector<eng::ObjectRef> tyrematerial;
    std::string Originaltyretexture = "tyre_clean";
    std::string MudtyreTexture = "tyre_muddy";
    std::string MudbodyTexture;  // the body decal now; written by the scene's mud level
    bool tyrebreak = false;      // a tyre has broken off in this level
    float input = 0.0f;          // the last throttle read, -1..1

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void applymud();  // mud shells on, 1 s later
    void cleanmud();  // mud shells off, 1 s later
    void carapplymud();
    void carcleanmud();
    void startclean();
    void chaintyresenable();
    void chaintyresdisable();
    void dirtparticalenable();
    void dirtparticaldisable();
    void sandparticalenable();
    void sandparticaldisable();
    void waterparticalenable();
    void waterparticaldisable();
    void mudmaterials();
    void Resetmaterials();
    void Tyre_breaking();
    void tyrebreakreactive() { tyrebreak = false; }
    // The car reset puts every tyre back on; a broken tyre stays counted.
    void RefitTyres();

    // The loose tyre of this level, once one broke off.
    eng::GameObject* looseTyre() const { return loose_.lock().get(); }

    static void Register(eng::Registry& registry);

  private:
    float ReadInput();
    void ApplyDirt();
    void Wash();
    void SetDecal(const std::string& texture);
    void SetTyreTexture(const std::string& texture);
    std::vector<eng::MeshRenderer*> BodyRenderers();
    void Particles(bool sand, bool dirt, bool water);

    std::vector<std::weak_ptr<eng::MeshRenderer>> body_;  // gathered once from `decalmaterial`
    bool bodyGathered_ = false;
    int brokenTyre_ = -1;
    std::weak_ptr<eng::GameObject> loose_;
};
