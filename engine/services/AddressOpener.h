// IAddressOpener: hands a web address to the platform's browser; the desktop provider asks the desktop's opener.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class IAddressOpener {
public:
    virtual ~IAddressOpener() = default;
    /// Whether the address was handed on; a refused or failed one is logged by the provider.
    virtual bool Open(std::string_view address) = 0;
};

/// Only plain http and https addresses leave the game: no other scheme, no blank or control character, no leading
/// '-' that the opener could read as an option, at most 2048 bytes.
bool IsOpenableAddress(std::string_view address);

/// Desktop: runs `xdg-open <address>` directly (no shell) when a display is there, and does not wait for it.
class DesktopAddressOpener final : public IAddressOpener {
public:
    /// `program` is looked up on PATH as it stands when Open runs.
    explicit DesktopAddressOpener(std::string program = "xdg-open") : _program(std::move(program)) {}
    bool Open(std::string_view address) override;

private:
    std::string _program;
};

} // namespace engine
