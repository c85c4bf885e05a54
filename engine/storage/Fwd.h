// Forward declarations of the storage module.
#pragma once

namespace engine {
class DataFolders;
class Preferences;
} // namespace engine
