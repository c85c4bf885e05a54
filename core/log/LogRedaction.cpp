// LogRedaction: one scan over the line; a secret key's value is cut at its quote or at the next separator.
#include "core/log/LogRedaction.h"

#include <cctype>

namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

bool IsSecretName(std::string_view name) {
    std::string lower;
    lower.reserve(name.size());
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "pw" || lower == "pwd" || lower == "passwd" || lower == "secret") return true;
    return lower.find("password") != std::string::npos || lower.find("token") != std::string::npos ||
           lower.find("authcode") != std::string::npos || lower.find("auth_code") != std::string::npos;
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
