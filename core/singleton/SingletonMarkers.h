// IAppearable and IDestructible: member-less markers a manager class implements to change how its singleton is kept.
#pragma once

/// The manager's scene object stays visible in the scene tree (others are hidden).
class IAppearable {
public:
    virtual ~IAppearable() = default;
};

/// The manager belongs to its scene: not kept across loads, not put under the root; its destruction clears the instance.
class IDestructible {
public:
    virtual ~IDestructible() = default;
};
