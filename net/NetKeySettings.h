// NetKeySettings: the stream-cipher values and the login-token key and IV, read from the key file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/base/Result.h"

/// The key file is JSON: {"streamCipher": {"multiplier", "addend", "initialKey", optional "enabled"}, "loginToken":
/// {"aesKey", "aesIv"}}. The game server reads the same file. Values are never logged or written anywhere else.
/// The stream cipher is on unless the file says "enabled": false, the explicit pass-through of test peers.
struct NetKeySettings {
    bool streamCipherEnabled = true;
    int32_t multiplier = 1;
    int32_t addend = 0;
    int32_t initialKey = 0;
    std::string aesKey;
    std::string aesIv;

    /// The key file named by the environment variable CLIENT_KEY_FILE, else keys/development.json in the
    /// built-in resources folder `resources`.
    static std::filesystem::path DefaultPath(const std::filesystem::path& resources = "content");
    /// Reads a key file; the error names the file and the missing or bad setting (never a value).
    static engine::Result<NetKeySettings> Load(const std::filesystem::path& path);
    /// Hands the values to Crypt (pass-through when the file switched the cipher off).
    void Apply() const;
};
