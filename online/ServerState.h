// ServerState: the server-state document of the content server (service state, versions, game servers).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

/// One game server of the document.
struct NetInfo {
    std::string Host;
    int32_t Port = 0;
    std::string Discription;
    std::string Web;
};

/// The document "ServerInfo/ServerState.json", mapped by key. Absent keys keep these defaults.
struct ServerState {
    /// 0: in service; any other value: stopped.
    int32_t State = 0;
    bool AosIsMessage = false;
    /// Shown on every platform when the service is stopped.
    std::string AosMessage;
    bool IosIsMessage = false;
    std::string IosMessage;
    std::string Version;
    /// Absent when the document has none.
    std::optional<std::string> MinVersion;
    std::optional<std::vector<NetInfo>> AosInfos;
    std::optional<std::vector<NetInfo>> IosInfos;

    /// The path of the document below the CDN base URL.
    static constexpr std::string_view DocumentPath = "ServerInfo/ServerState.json";
    /// The text of the stand-in document of a failed fetch (also the message shown).
    static constexpr std::string_view FetchFailedMessage = "서버와의 접속에 실패했습니다.";

    /// What replaces the document when it cannot be fetched or read: service stopped with FetchFailedMessage,
    /// "Version" "0", no minimum version, no servers.
    static ServerState Fallback();
    /// Reads a document. Refused (the error names the key, never a value): not a JSON object, a key of the
    /// wrong kind, a server without a host or with a port outside 1..65535, a "Version" or "MinVersion" that is
    /// not a version text. A document that stops the service needs no valid versions or servers.
    static engine::Result<ServerState> Decode(std::string_view text);
};
