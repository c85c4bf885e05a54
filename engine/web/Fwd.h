// Forward declarations of the web module.
#pragma once

namespace engine {
class WebForm;
class WebRequest;
enum class WebResult : int;
} // namespace engine
