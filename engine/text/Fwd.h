// Forward declarations of the text module.
#pragma once

namespace engine {
class FormatArg;
enum class UnicodeCategory : int;
} // namespace engine
