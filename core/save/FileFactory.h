// FileFactory: the plain file operations of the asset delivery (whole-file writes, deletes, moves, folders).
#pragma once

#include <filesystem>
#include <span>

/// Static.
class FileFactory {
public:
    FileFactory() = delete;
    /// Writes the whole file (temporary file, then rename), creating it or replacing its content; false on error.
    static bool FileSave(const std::filesystem::path& path, std::span<const std::byte> bytes);
    static void FileDelete(const std::filesystem::path& path);
    static bool FileExist(const std::filesystem::path& path);
    /// False, with nothing done, when `fromPath` does not exist or `toPath` already exists.
    static bool FileMove(const std::filesystem::path& fromPath, const std::filesystem::path& toPath);
    /// Creates the folder with its parents unless a file of that name exists.
    static void FolderCreate(const std::filesystem::path& path);
};
