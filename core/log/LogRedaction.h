// LogRedaction: hides secrets (passwords, login tokens, auth codes) in log lines before they leave the device.
#pragma once

#include <string>
#include <string_view>

/// Replaces the value of every secret-named key with "***", in key=value, key: value and JSON ("key":"v") forms.
/// Secret names (case-insensitive): any name containing password, token, secret, credential or authcode
/// (loginToken, access_token, serverAuthCode); any name with the word pw, pwd, passwd, passcode or passphrase
/// (pw, account_pw, userPw); auth code, aes key / iv, initial, private, session, api, access and sign keys in any
/// spelling (aesKey, aes_iv, initialKey, api-key); and guestPlatformId, which the login stores as a password.
std::string RedactSecrets(std::string_view line);
