/*
 * Publishes the physics components to a registry by name, binding fields to member pointers and
 * operations to methods. Two templates add the entries that colliders share and those that joints
 * share, then hand back the builder so that RegisterPhysicsTypes can chain what is special to the
 * concrete type. The body and the wheel use neither template and list their entries in full. The
 * registered names are plain strings, so renaming a C++ member does not rename its entry.
 */
#include "engine/physics/register_physics.h"

#include "engine/data/registry.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/physics/wheel_collider.h"

namespace eng {

namespace {

// Adds the shared collider entries for T. Naming an inherited member through T still gives a
// pointer to member of the base class that declares it; the casts turn it into a pointer to member
// of T, the class this builder is for. They also pin the type, so changing a field from float to
// double stops the build here.
template <class T>
TypeBuilder<T> ColliderType(Registry& r, std::string name) {
    // The builder is returned by value, so the caller can go on chaining once the temporary made
    // here is gone; std::move lets it be moved out of the chain's result.
    return std::move(r.Register<T>(std::move(name))
                         .Field("isTrigger", static_cast<bool T::*>(&T::isTrigger))
                         .Field("center", static_cast<glm::vec3 T::*>(&T::center))
                         .Field("friction", static_cast<float T::*>(&T::friction))
                         .Field("bounciness", static_cast<float T::*>(&T::bounciness))
                         .Op("Rebuild", static_cast<void (T::*)()>(&T::Rebuild)));
}

// The joint counterpart of ColliderType, with the same casts for the same reason. Both Ops take no
// arguments and return nothing, which the cast types spell out.
template <class T>
TypeBuilder<T> JointType(Registry& r, std::string name) {
    return std::move(r.Register<T>(std::move(name))
                         .Field("anchor", static_cast<glm::vec3 T::*>(&T::anchor))
                         .Field("axis", static_cast<glm::vec3 T::*>(&T::axis))
                         .Field("connectedBody", static_cast<Ref<Rigidbody> T::*>(&T::connectedBody))
                         .Field("enableCollision", static_cast<bool T::*>(&T::enableCollision))
                         .Field("breakForce", static_cast<float T::*>(&T::breakForce))
                         .Op("ClearConnectedBody", static_cast<void (T::*)()>(&T::ClearConnectedBody))
                         .Op("Rebuild", static_cast<void (T::*)()>(&T::Rebuild)));
}

}  // namespace

// Keeps no state of its own: everything goes into the registry passed in, so another registry can
// be filled by another call.
void RegisterPhysicsTypes(Registry& registry) {
    ColliderType<BoxCollider>(registry, "BoxCollider").Field("size", &BoxCollider::size);
    ColliderType<SphereCollider>(registry, "SphereCollider").Field("radius", &SphereCollider::radius);
    // direction is a bare int with no range check on this path; the shape code clamps it to 0..2
    // when it is used, so 5 builds a capsule along z.
    ColliderType<CapsuleCollider>(registry, "CapsuleCollider")
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    ColliderType<MeshCollider>(registry, "MeshCollider")
        .Field("convex", &MeshCollider::convex);  // the mesh itself comes from code
    // These are bound to the bare members and bypass SetHeights, so while they are set one by one
    // they can disagree. The shape stays empty until heights holds at least width * depth samples,
    // for example 9 for a 3 x 3 field.
    ColliderType<TerrainCollider>(registry, "TerrainCollider")
        .Field("width", &TerrainCollider::width)
        .Field("depth", &TerrainCollider::depth)
        .Field("cellSize", &TerrainCollider::cellSize)
        .Field("heights", &TerrainCollider::heights);

    // Velocities and the centre of mass are not plain public members: they sit behind methods that
    // check their input and may talk to Bullet, so they have no Field entry.
    registry.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Op("WakeUp", &Rigidbody::WakeUp)
        .Op("ResetCenterOfMass", &Rigidbody::ResetCenterOfMass)
        .Op("RebuildShape", &Rigidbody::RebuildShape);

    JointType<HingeJoint>(registry, "HingeJoint")
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("minLimit", &HingeJoint::minLimit)
        .Field("maxLimit", &HingeJoint::maxLimit)
        .Field("useMotor", &HingeJoint::useMotor)
        .Field("motorTargetVelocity", &HingeJoint::motorTargetVelocity)
        .Field("motorForce", &HingeJoint::motorForce);
    JointType<ConfigurableJoint>(registry, "ConfigurableJoint")
        .Field("secondaryAxis", &ConfigurableJoint::secondaryAxis)
        .Field("xMotion", &ConfigurableJoint::xMotion)
        .Field("yMotion", &ConfigurableJoint::yMotion)
        .Field("zMotion", &ConfigurableJoint::zMotion)
        .Field("angularXMotion", &ConfigurableJoint::angularXMotion)
        .Field("angularYMotion", &ConfigurableJoint::angularYMotion)
        .Field("angularZMotion", &ConfigurableJoint::angularZMotion)
        .Field("linearLimit", &ConfigurableJoint::linearLimit)
        .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
        .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
        .Field("angularYLimit", &ConfigurableJoint::angularYLimit)
        .Field("angularZLimit", &ConfigurableJoint::angularZLimit);

    // A write to the radius field changes that member alone, while the SetRadius operation also
    // updates the copy in the wheel's data. In the same way, SetFrictionPreset looks the name up,
    // which storing a string in frictionPreset does not do.
    registry.Register<WheelCollider>("WheelCollider")
        .Field("radius", &WheelCollider::radius)
        .Field("mass", &WheelCollider::mass)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("spring", &WheelCollider::spring)
        .Field("damper", &WheelCollider::damper)
        .Field("maxSpringForce", &WheelCollider::maxSpringForce)
        .Field("rimOffset", &WheelCollider::rimOffset)
        .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .Field("frictionPreset", &WheelCollider::frictionPreset)
        .Field("visualWheel", &WheelCollider::visualWheel)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle)
        .Op("SetRadius", &WheelCollider::SetRadius)
        .Op("SetSpringLength", &WheelCollider::SetSpringLength)
        .Op("SetSpringMaxForce", &WheelCollider::SetSpringMaxForce)
        .Op("SetRimOffset", &WheelCollider::SetRimOffset)
        .Op("SetFrictionPreset", &WheelCollider::SetFrictionPreset)
        .Op("ResetWheelData", &WheelCollider::ResetWheelData)
        .Op("Restart", &WheelCollider::Restart);
}

}  // namespace eng
