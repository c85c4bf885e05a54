// CredentialStore: the device's protected credential storage, a file only its owner may read or write.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// Static. Secrets (the account password) live here and never in the save files or the log. The file sits in
/// the persistent data folder with owner-only permissions (0600) and is replaced atomically on every write;
/// each write also leaves a last good copy ("credentials.bak", also 0600) that replaces a damaged file on read.
class CredentialStore {
public:
    CredentialStore() = delete;

    /// The stored secret under `key`; the empty text when none is stored or the file cannot be read.
    static std::string Read(std::string_view key);
    /// Stores `value` under `key`; false (with a log line that never holds the value) when the file cannot be written.
    static bool Write(std::string_view key, std::string_view value);
    /// Removes `key`; nothing when it is not stored.
    static void Delete(std::string_view key);
    /// Where the secrets are kept.
    static std::filesystem::path File();
};
