/*
 * Takes an exclusive, non-waiting flock on a file in the data folder and keeps the descriptor open
 * as the proof of holding it; a failure leaves a text for the player instead.
 */
#include "platform/common/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace pm {

DataFolderLock::DataFolderLock(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::path file = dir / ".pellimore.lock";
    // O_NONBLOCK keeps the open from hanging if a pipe lies at that name.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        // A folder that cannot hold the lock cannot hold the stores either; the stores report that.
        why_ = std::string("cannot lock ") + file.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno. Resetting fd_ makes held() false and leaves
        // the destructor nothing to close.
        int error = errno;
        ::close(fd_);
        fd_ = -1;
        busy_ = error == EWOULDBLOCK;
        why_ = error == EWOULDBLOCK ? "another Pellimore is already running on the data folder " + dir.string() +
                                          "; close it first"
                                    : std::string("cannot lock ") + file.string() + ": " + std::strerror(error);
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace pm
