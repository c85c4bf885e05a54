// Transform: position, rotation and scale of a scene object relative to its parent.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/PlaceHold.h"

namespace engine {

/// Every SceneObject has exactly one. Euler angles turn about z, then x, then y: a 2D scene turns about z, and a
/// half turn about y mirrors x (a character facing left).
class Transform : public Component {
public:
    ~Transform() override;

    Vector3 LocalPosition() const {
        TakeBackPlace();
        return _localPosition;
    }
    void SetLocalPosition(Vector3 p) {
        TakeBackPlace();
        _localPosition = p;
        LocalChanged();
    }
    Vector3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 e) {
        TakeBackPlace();
        _localEuler = e;
        LocalChanged();
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        TakeBackPlace();
        _localScale = s;
        LocalChanged();
    }

    Vector3 Position() const;
    void SetPosition(Vector3 world) {
        TakeBackPlace();
        // Under a chain that leaves points as they are, the way back gives the very point.
        if (_above == Above::ROOT || _above == Above::IDENTITY) [[likely]]
            SetLocalPosition(world);
        else
            SetPositionThroughChain(world);
    }
    Vector3 LossyScale() const;
    /// Local point of this transform to world space.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* Parent() const;

    /// SetPosition(world); then, when the transform is one whose later placements nothing but a read could tell
    /// apart (a plain transform under still containers), `hold` keeps them from here on and this returns true:
    /// the transform takes the hold's latest position back on the first read or change (see PlaceHold), and lets
    /// go of the hold when it is destroyed. Otherwise nothing is held and this returns false.
    bool PlaceAndHold(Vector3 world, PlaceHold& hold);
    /// Takes back the position a hold keeps for this transform, if any; the hold then no longer holds it.
    void TakeBackPlace() const {
        if (_hold) [[unlikely]]
            TakeBackHeldPlace();
    }

    /// A mark of where this transform stands now. While PlaceUnchangedSince(mark) holds, neither this transform nor
    /// an ancestor changed its local position, turn or scale, or its parent, since the mark was taken; so whatever
    /// was worked out from the chain then still holds. Any number of readers may keep marks of one transform.
    uint32_t PlaceMark() const;
    bool PlaceUnchangedSince(uint32_t mark) const {
        TakeBackPlace();
        return _chain != Chain::UNKNOWN && _forgets == mark;
    }

protected:
    bool WantsFrameCalls() const override { return false; }
    /// Layout-aware transforms (rect transforms) hear of changes here.
    virtual void OnTransformChanged() {}

private:
    friend class SceneObject;
    /// Whether this transform and every ancestor leave a point as it is (no translation but +0, no turn, scale 1):
    /// then the walks up the parent chain give back what they were given and are skipped. Scenes hang most moving
    /// objects under such containers (pools, roots), so a position set no longer walks the chain.
    enum class Chain : uint8_t { UNKNOWN, IDENTITY, MOVES };
    bool ChainIsIdentity() const;
    /// What stands above this transform, kept so that placing a moving object under still containers reads neither
    /// its scene object nor its parent: no parent, a parent whose chain leaves points as they are, or one that moves
    /// them. Known only while the parent's chain state is known, so the parent forgets it along with its own.
    enum class Above : uint8_t { UNKNOWN, ROOT, IDENTITY, MOVES };
    Above AboveState() const;
    /// Forgets the chain state of this transform and every descendant. A known state implies known ancestors, so an
    /// unknown one has no known descendant and the walk stops there.
    void ForgetChain() {
        if (_chain != Chain::UNKNOWN) ForgetKnownChain();
    }
    void ForgetKnownChain();
    void SetPositionThroughChain(Vector3 world);
    /// The object was given another parent: what stood above it and its chain no longer hold.
    void ParentChanged() {
        TakeBackPlace();
        _above = Above::UNKNOWN;
        ForgetChain();
    }
    void LocalChanged() {
        ForgetChain();
        if (_heard != Heard::NO) TellChanged();
    }
    /// Calls OnTransformChanged unless this is a plain transform, whose hook does nothing: moving objects are
    /// plain transforms, and asking the object's type every time would read its type's line as well.
    void TellChanged();
    void TakeBackHeldPlace() const;

    /// Whether OnTransformChanged is heard: not known before the first change, no for a plain Transform.
    enum class Heard : uint8_t { UNKNOWN, NO, YES };

    Vector3 _localPosition{};
    Vector3 _localEuler{};
    Vector3 _localScale{1, 1, 1};
    mutable Chain _chain = Chain::UNKNOWN;
    mutable Above _above = Above::UNKNOWN;
    Heard _heard = Heard::UNKNOWN;
    /// Times the chain state was forgotten. A known state is only ever forgotten through ForgetChain, so a known
    /// state with the count a mark holds is a chain untouched since the mark.
    uint32_t _forgets = 0;
    /// Who keeps this transform's latest position, or none. While one does, the chain state is unknown (it is
    /// forgotten as the hold starts and every way of learning it takes the position back first), so nothing
    /// worked out from the held position can go stale.
    mutable PlaceHold* _hold = nullptr;
};

} // namespace engine
