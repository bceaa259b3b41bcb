/*
 * Takes an exclusive flock on a file in the data folder and keeps the descriptor open until
 * destruction, since closing it is what releases the lock.
 */
#include "platform/app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vel {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / kFileName;
    // O_CLOEXEC keeps programs the game starts from inheriting the descriptor, which would hold
    // the lock after the game has ended.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return;
    }
    error_ = errno == EWOULDBLOCK ? "Velmora is already running with this data folder"
                                  : "cannot lock " + file.string() + ": " + std::strerror(errno);
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // drops the lock
}

}  // namespace vel
