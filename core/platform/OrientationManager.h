// OrientationManager: landscape or portrait, phone or tablet, one change event after a frame that changed either.
#pragma once

#include <cstdint>
#include <functional>

#include "core/singleton/MonoSingleton.h"
#include "engine/services/DeviceClass.h"
#include "engine/services/ScreenRotation.h"
#include "engine/services/ServiceEvent.h"

/// The player's rotation lock.
enum class ORIENTATION_STATE : int32_t { AUTO = 0, PORTRAIT_LOCK = 1, LANDSCAPE_LOCK = 2, MAX = 3 };

/// Scene-spanning; reads the screen size and dpi of engine::ScreenSize on every question.
class OrientationManager : public MonoSingleton<OrientationManager> {
public:
    using OnChangeOrientation = std::function<void()>;
    /// Diagonal in inches from which a device counts as a tablet.
    static constexpr double TabletDiagonalInches = engine::DeviceClass::TabletDiagonalInches;

    /// Adds a listener; returns the id RemoveEvent takes.
    int AddEvent(OnChangeOrientation ev) { return _events.Add(std::move(ev)); }
    void RemoveEvent(int id) { _events.Remove(id); }

    /// Wider than high.
    static bool IsLandscape();
    /// Not wider than high; a square screen is portrait.
    static bool IsPortrait();
    static bool IsPhone();
    static bool IsTablet();
    /// The device-class rule (engine::DeviceClass): a diagonal of 6.5 inches or more is a tablet; an unknown dpi
    /// (0 or less) is measured with the fallback density.
    static bool IsTabletScreen(int width, int height, float dpi);
    static engine::ScreenOrientation GetOrientation();
    ORIENTATION_STATE GetOrientationState() const { return _state; }
    /// AUTO -> the lock of the current orientation; a lock -> AUTO.
    void ChangeOrientationState();

protected:
    void OnCreate() override;
    void OnAfterUpdate() override;

private:
    engine::ServiceEvent<> _events;
    engine::ScreenOrientation _currentOrientation = engine::ScreenOrientation::PORTRAIT;
    bool _isPhone = true;
    ORIENTATION_STATE _state = ORIENTATION_STATE::AUTO;
};
