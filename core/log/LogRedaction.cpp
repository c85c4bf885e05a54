// LogRedaction: one scan over the line; a secret key's value is cut at its quote or at the next separator.
#include "core/log/LogRedaction.h"

#include <cctype>
#include <utility>
#include <vector>

namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

// A name's words, lower-cased: split at '_' and '-' and where a capital follows a small letter or a digit
// ("account_pw" -> account, pw; "aesKey" -> aes, key; "guestPlatformId" -> guest, platform, id).
std::vector<std::string> Words(std::string_view name) {
    std::vector<std::string> words(1);
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '_' || c == '-') {
            if (!words.back().empty()) words.emplace_back();
            continue;
        }
        if (std::isupper(c) && i > 0 && (std::islower(static_cast<unsigned char>(name[i - 1])) ||
                                         std::isdigit(static_cast<unsigned char>(name[i - 1])))) {
            if (!words.back().empty()) words.emplace_back();
        }
        words.back().push_back(static_cast<char>(std::tolower(c)));
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

bool IsSecretName(std::string_view name) {
    std::string lower;
    lower.reserve(name.size());
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower.find("password") != std::string::npos || lower.find("token") != std::string::npos ||
        lower.find("authcode") != std::string::npos || lower.find("secret") != std::string::npos ||
        lower.find("credential") != std::string::npos)
        return true;
    // Words that name a secret wherever they stand in a name: the account password "account_pw", the enter
    // reply's "pw", "passwd", a "secret_key".
    static constexpr std::string_view kSecretWords[] = {"pw", "pwd", "passwd", "passcode", "passphrase"};
    // Pairs of words that do: the key file's "aesKey", "aesIv" and the stream cipher's "initialKey", and the
    // usual key names of login services.
    static constexpr std::pair<std::string_view, std::string_view> kSecretPairs[] = {
        {"auth", "code"}, {"aes", "key"}, {"aes", "iv"}, {"initial", "key"}, {"private", "key"},
        {"session", "key"}, {"api", "key"}, {"access", "key"}, {"sign", "key"}};
    const std::vector<std::string> words = Words(name);
    for (size_t i = 0; i < words.size(); ++i) {
        for (std::string_view w : kSecretWords)
            if (words[i] == w) return true;
        if (i + 1 < words.size())
            for (const auto& [first, second] : kSecretPairs)
                if (words[i] == first && words[i + 1] == second) return true;
    }
    // A guest account's platform id is its password (the login stores it as one).
    return lower == "guestplatformid" || lower == "guest_platform_id";
}

bool EndsPlainValue(char c) {
    return c == '&' || c == ',' || c == ';' || c == '}' || c == ']' || c == ')' || c == '"' || c == '\'' ||
           std::isspace(static_cast<unsigned char>(c));
}

} // namespace

std::string RedactSecrets(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    const size_t n = line.size();
    size_t i = 0;
    while (i < n) {
        if (!IsNameChar(line[i]) || (i > 0 && IsNameChar(line[i - 1]))) {
            out.push_back(line[i++]);
            continue;
        }
        size_t end = i;
        while (end < n && IsNameChar(line[end])) ++end;
        const std::string_view name = line.substr(i, end - i);
        out.append(name);
        i = end;
        if (!IsSecretName(name)) continue;
        // Optional closing quote of a JSON key, blanks, then the separator.
        size_t p = i;
        if (p < n && (line[p] == '"' || line[p] == '\'')) ++p;
        while (p < n && line[p] == ' ') ++p;
        if (p >= n || (line[p] != '=' && line[p] != ':')) continue;
        ++p;
        while (p < n && line[p] == ' ') ++p;
        out.append(line.substr(i, p - i));
        if (p < n && (line[p] == '"' || line[p] == '\'')) {
            const char quote = line[p];
            size_t close = p + 1;
            while (close < n && line[close] != quote) close += (line[close] == '\\' && close + 1 < n) ? 2 : 1;
            out.push_back(quote);
            out += "***";
            if (close < n) out.push_back(quote);
            i = close < n ? close + 1 : n;
        } else {
            size_t stop = p;
            while (stop < n && !EndsPlainValue(line[stop])) ++stop;
            if (stop > p) out += "***";
            i = stop;
        }
    }
    return out;
}
