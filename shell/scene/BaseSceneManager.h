// BaseSceneManager: the one manager component of each scene; records itself as the current scene.
#pragma once

#include <memory>
#include <queue>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

class SystemEnvironment;
class BaseDynamicPool;
struct NET_PACKET;

/// Base of the intro, title and main scene managers (and the tool scenes' managers).
class BaseSceneManager : public engine::Behaviour {
public:
    static constexpr const char* SYSTEM_ENVIRONMENT_PATH = "ScriptableObject/SystemEnvironment";

    virtual void PacketProcess(NET_PACKET* receivedPacket) { (void)receivedPacket; }
    /// The multi-frame task run before the first frame update: the base waits for WaitForDataLoad.
    virtual engine::Routine StartTask();
    /// The base waits one frame.
    virtual engine::Routine WaitForDataLoad();
    virtual void DisplayError(std::string errorMsg) { errorQueue.push(std::move(errorMsg)); }
    virtual void CreateNetworkDisconnectWindow() { _createNetworkDisconnectWindow = true; }
    virtual void CreateNetworkErrortWindow() { _createNetworkErrorWindow = true; }
    void OnQuit() {}
    void ReConnectMessage() {}
    void NetworkErrorWindowRestart(bool isSelect) { (void)isSelect; }

    /// The environment settings asset, loaded from the built-in resources on first use; null when missing.
    SystemEnvironment* GetSystemEnvironment();

    /// A scene-object pool slot of the scene; nothing reads it.
    BaseDynamicPool* uiRootDynamicPool = nullptr;
    std::queue<std::string> errorQueue;

protected:
    void OnCreate() override;
    void OnStart() override;

    bool _createNetworkDisconnectWindow = false;
    bool _createNetworkErrorWindow = false;
    bool _forcedDisconnect = false;

private:
    SystemEnvironment* _systemEnvironment = nullptr;
    std::shared_ptr<SystemEnvironment> _systemEnvironmentOwned;
};
