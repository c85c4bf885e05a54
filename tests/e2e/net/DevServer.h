// DevServer: one development game server instance on free loopback ports, started and stopped per fixture.
#pragma once

#include <filesystem>
#include <string>

/// Starts devserver/start in its own run folder; stops exactly that instance when destroyed.
class DevServer {
public:
    /// `heartbeatSeconds` is the interval the server announces in the handshake; with `cdnRoot` the server's
    /// HTTP side serves that folder as the content server.
    explicit DevServer(int heartbeatSeconds = 1, std::string cdnRoot = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    /// Empty when the server came up; otherwise why not (shown by the test).
    const std::string& Error() const { return error_; }
    int ConnectorPort() const { return connectorPort_; }
    /// The HTTP port (the content server when a CDN folder was given); 0 when unknown.
    int HttpPort() const { return httpPort_; }
    /// Stops every server of the instance, keeping its run folder (and database).
    void Halt();
    /// Starts the instance again on the same run folder, on new ports; false (Error() says why) when it failed.
    bool Resume();
    const std::string& RunDir() const { return runDir_; }
    /// The pid of one server process ("connector-server-1", ...), 0 when unknown.
    int Pid(const std::string& serverId) const;
    /// Sends a signal to one server process.
    bool Signal(const std::string& serverId, int signal) const;

private:
    bool Start(const std::filesystem::path& devserver, int heartbeatSeconds, bool freshRunDir = true);
    void Stop();

    std::string error_;
    std::string runDir_;
    int connectorPort_ = 0;
    int httpPort_ = 0;
    int heartbeat_ = 1;
    std::string cdnRoot_;
};
