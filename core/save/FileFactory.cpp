// Plain file operations.
#include "core/save/FileFactory.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

// Disk work on single paths, done through the std::filesystem overloads that take an error_code,
// so a failed call does not throw. FileSave builds its temporary file in the target's own folder,
// which keeps the rename within one file system.
bool FileFactory::FileSave(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Some write errors show only when buffered bytes go out, so the flush comes before the
        // check; a failure here returns with the old target untouched.
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

void FileFactory::FileDelete(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

bool FileFactory::FileExist(const std::filesystem::path& path) {
    std::error_code ec;
    // A folder, a missing path or a failed query all give false.
    return std::filesystem::is_regular_file(path, ec);
}

bool FileFactory::FileMove(const std::filesystem::path& fromPath, const std::filesystem::path& toPath) {
    if (!FileExist(fromPath)) return false;
    // link + unlink: the move fails instead of replacing a target that appeared meanwhile.
    if (::link(fromPath.c_str(), toPath.c_str()) != 0) return false;
    ::unlink(fromPath.c_str());
    return true;
}

void FileFactory::FolderCreate(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec)) return;
    std::filesystem::create_directories(path, ec);
}
