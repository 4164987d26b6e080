#pragma once

#include <filesystem>
#include <string>

namespace pm {

// One game at a time on a data folder: an exclusive lock on a file in it, held for the run and
// let go by the system when the process ends, however it ends.
class DataFolderLock {
public:
    // Creates the folder when missing and takes the lock; held() tells whether it was had.
    explicit DataFolderLock(const std::filesystem::path& dir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Another process holds it: this one must not run on the folder.
    bool busy() const { return busy_; }
    // Why the lock could not be had, for the player.
    const std::string& why() const { return why_; }

private:
    int fd_ = -1;
    bool busy_ = false;
    std::string why_;
};

}  // namespace pm
