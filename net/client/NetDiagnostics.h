// Diagnostic lines of the server client: "[local date-time] - text" on standard output, from any thread.
#pragma once

#include <string_view>

/// Writes one line "[YYYY-MM-DD HH:MM:SS] - " + text to standard output, whole, even from several threads.
void NetDiagnostic(std::string_view text);
