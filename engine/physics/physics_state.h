#pragma once

// The Bullet side of the physics layer, shared by its .cpp files only.

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/physics/physics_types.h"

namespace eng {

class Collider;
class Component;
class Joint;
class PhysicsWorld;
class Rigidbody;
class WheelCollider;
struct BodyRecord;

// The user pointer of every Bullet collision object we own.
struct ObjectProxy {
    Collider* collider = nullptr;  // standalone objects (static colliders, triggers)
    BodyRecord* body = nullptr;    // a rigid body's compound, or the body a trigger follows
    bool isBodyCompound = false;
    bool isTrigger = false;
    int layer = 0;
};

// A static collider, or a trigger (static, or following a body).
struct ColliderRecord {
    Collider* collider = nullptr;
    BodyRecord* owner = nullptr;  // the body it belongs to, null = static
    int childIndex = -1;          // in the owner's compound, -1 when standalone
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // standalone objects only
    ObjectProxy proxy;
    btTransform localToBody;  // triggers following a body
    // Static sync: the object and its parents as the shape was last placed, so an
    // unmoved collider costs a few compares instead of a world matrix.
    struct ChainLink {
        const GameObject* object;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<ChainLink> chain;
    glm::vec3 lastScale{1.0f};  // lossy scale the shape was built at
    bool dirty = true;
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<Collider*> children;  // by compound child index
    std::unique_ptr<btRigidBody> body;
    ObjectProxy proxy;
    glm::vec3 com{0.0f};         // object local, m (scaled)
    glm::vec3 writtenPos{0.0f};  // local pose we wrote after the last step, for teleports
    glm::quat writtenRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool written = false;
    bool shapeDirty = true;
    bool inWorld = false;
    float appliedMass = -1.0f;
    bool appliedKinematic = false;
    // Kinematic motion of this step, interpolated over the sub-steps.
    btTransform kinFrom, kinTo;
    // Velocities at the start of the step (relative velocity of new contacts).
    btVector3 stepVel{0, 0, 0}, stepAngVel{0, 0, 0};
};

// One contact pair seen this step, keyed by collider ids (low id first).
struct PairContact {
    std::pair<uint64_t, uint64_t> key{0, 0};
    std::shared_ptr<Collider> a, b;
    bool trigger = false;
    std::vector<ContactPoint> points;  // seen from a
    glm::vec3 relVelocityBA{0.0f};     // velocity of b minus a at the first point
    glm::vec3 impulseOnA{0.0f};
};

enum class PairEvent { Enter, Stay, Exit };

struct PendingEvent {
    PairEvent kind;
    PairContact pair;
};

// Bullet's broadphase, with static objects put straight into its fixed tree.
// Bullet would insert each into the moving tree and search it for overlaps,
// which for thousands of props at one spot is a search of all against all,
// only for the filter to refuse every static pair it finds. Here a static is
// paired only with the moving tree, and a batch of them joins the fixed tree
// at its root; the tree is rebuilt balanced once, before it is next searched.
struct StaticBroadphase : btDbvtBroadphase {
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    // Balances the fixed tree after statics joined it.
    void Settle();

  private:
    int joined_ = 0;  // statics put at the fixed tree's root since it was last balanced
};

struct PhysicsState {
    explicit PhysicsState(PhysicsWorld& owner);
    ~PhysicsState();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    StaticBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    struct Filter : btOverlapFilterCallback {
        PhysicsState* state = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    } filter;

    std::map<uint64_t, Collider*> colliders;  // by id: deterministic order
    std::map<uint64_t, std::unique_ptr<ColliderRecord>> colliderRecords;
    std::map<uint64_t, Rigidbody*> rigidbodies;
    std::map<uint64_t, std::unique_ptr<BodyRecord>> bodies;
    std::map<uint64_t, Joint*> joints;
    std::map<uint64_t, WheelCollider*> wheels;
    // The hot loops walk these, rebuilt from the maps whenever the maps change.
    std::vector<WheelCollider*> wheelList;
    std::vector<BodyRecord*> bodyList;
    std::vector<ColliderRecord*> followers;  // triggers carried by a body
    std::vector<ColliderRecord*> statics;    // standalone colliders of no body, in id order
    // Where the statics and, once each, their parents were last seen, flat: a
    // step compares these instead of walking every static's chain of parents.
    struct PoseSeen {
        const GameObject* object = nullptr;
        const GameObject* parent = nullptr;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        int layer = 0;       // statics: the layer their Bullet object was filtered with
        int up = -1;         // the parent's entry in staticParents, -1 at the root
        bool moved = false;  // parents: this step, or an ancestor did
        bool stale = false;  // parents: statics saw it at different poses
    };
    std::vector<PoseSeen> staticPoses;    // by index in statics
    std::vector<PoseSeen> staticParents;  // each after its own parent
    void RefreshStaticPoses();
    bool listsDirty = true;
    uint64_t version = 1;  // bumped whenever bodies, colliders or wheels come or go
    void RefreshLists();
    bool structureDirty = true;
    bool filterDirty = false;

    // The lists below are slots reused from step to step, so that a step of
    // the same contacts as the last one allocates nothing: a list's first
    // `...Count` slots are in use, the rest keep their points' capacity.
    std::vector<PairContact> pairs;  // touching after the last step, by key
    size_t pairCount = 0;
    std::vector<PairContact> seen;  // being collected, by key
    size_t seenCount = 0;
    std::vector<PendingEvent> pending;  // delivered next
    size_t pendingCount = 0;
    std::vector<PendingEvent> delivering;  // being delivered
    std::vector<std::shared_ptr<Component>> listeners;
    Collision collision;  // what one side hears
    PendingEvent& NewEvent(PairEvent kind);

    // --- registration (from components) ---
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void AddWheel(WheelCollider& w);
    void RemoveWheel(WheelCollider& w);
    void DropPairsOf(uint64_t colliderId);

    // --- stepping ---
    void Sync();
    void ResolveOwners();
    void BuildStandalone(ColliderRecord& rec);
    void RebuildBody(BodyRecord& rec);
    void RemoveBodyFromWorld(BodyRecord& rec);
    void RebuildJoint(Joint& j);
    void DestroyJoint(Joint& j);
    void PreStep();
    void PostStep();
    void CollectPairs();
    Collider* ColliderOf(const btCollisionObject* o, int index) const;
    struct RayResult {
        Collider* collider = nullptr;
        const btCollisionObject* object = nullptr;
        btVector3 point{0, 0, 0}, normal{0, 1, 0};
        float fraction = 1.0f;
    };
    // Nearest non-trigger hit on `mask` layers, skipping `ignore`'s own objects.
    // A ray longer than kMaxRayLength, or with an end that is not a number, hits
    // nothing: Bullet walks a heightfield cell by cell along the whole ray.
    static constexpr float kMaxRayLength = 1e6f;  // m
    bool CastRay(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers,
                 const BodyRecord* ignore, RayResult& out);
    uint32_t MaskOfLayer(int layer) const;
};

// The Bullet frame of a body: the object's pose moved to the centre of mass.
btTransform BodyFrame(const Rigidbody& rb, const glm::vec3& com);
// World pose without scale, and the lossy scale, of an object.
void WorldPose(const GameObject& o, glm::vec3& pos, glm::quat& rot, glm::vec3& scale);
// Remembers where a static collider was last built or moved.
void StaticPoseSeen(ColliderRecord& rec, const glm::vec3& scale);

}  // namespace eng
