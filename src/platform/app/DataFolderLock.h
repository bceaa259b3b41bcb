#pragma once
// One running game per data folder: two processes saving one player's stores would overwrite
// each other's progress. The lock is an advisory lock on a file of the folder, held by the open
// file for the life of the process, so the system drops it however the process ends (a restart
// after a kill works).
#include <filesystem>
#include <string>

namespace vel {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "velmora.lock";

    /// Takes the lock of `folder`, creating the folder when needed. Never waits.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// True when this process holds the folder.
    bool held() const { return held_; }
    /// Why the lock is not held: another process has it, or the folder cannot be used.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool held_ = false;
    std::string error_;
};

}  // namespace vel
