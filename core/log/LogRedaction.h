// LogRedaction: hides secrets (passwords, login tokens, auth codes) in log lines before they leave the device.
#pragma once

#include <string>
#include <string_view>

/// Replaces the value of every secret-named key with "***", in key=value, key: value and JSON ("key":"v") forms.
/// Secret names (case-insensitive): pw, pwd, passwd, secret, and any name containing password, token or authcode
/// / auth_code (loginToken, access_token, serverAuthCode, ...).
std::string RedactSecrets(std::string_view line);
