#include "platform/common/FileStores.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pm {

namespace fs = std::filesystem;

namespace {

// Store names become file names: anything that could leave the folder is refused.
bool validName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const fs::path& file, const std::string& text, std::string& error) {
    fs::path tmp = file;
    tmp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::string("cannot create ") + tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        error = std::string("cannot write ") + tmp.string() + ": " + std::strerror(savedErrno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        error = std::string("cannot rename over ") + file.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself lasts only once the folder is on disk.
    int dirFd = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

FileStores::FileStores(fs::path dir, ILogSink& log) : dir_(std::move(dir)), log_(log) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) log_.write("Error Log:\tcannot create the data folder " + dir_.string() + ": " + ec.message() + " ");
}

fs::path FileStores::pathOf(const std::string& name) const { return dir_ / (name + ".json"); }

void FileStores::moveAside(const fs::path& file, const std::string& why) {
    auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = file;
    aside += ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        log_.write("Error Log:\tstore " + file.string() + " " + why + "; it could not be moved aside: " +
                   ec.message() + " ");
    } else {
        log_.write("Error Log:\tstore " + file.string() + " " + why + "; moved aside to " + aside.string() + " ");
    }
}

nlohmann::json FileStores::load(const std::string& name) {
    if (!validName(name)) {
        log_.write("Error Log:\trefused store name " + name + " ");
        return nlohmann::json::object();
    }
    fs::path file = pathOf(name);
    std::error_code ec;
    if (!fs::exists(file, ec)) return nlohmann::json::object();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log_.write("Error Log:\tcannot read store " + file.string() + " ");
        return nlohmann::json::object();
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    nlohmann::json data = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (data.is_discarded()) {
        moveAside(file, "does not parse");
        return nlohmann::json::object();
    }
    if (!data.is_object()) {
        moveAside(file, "is not a JSON object");
        return nlohmann::json::object();
    }
    return data;
}

bool FileStores::save(const std::string& name, const nlohmann::json& data) {
    if (!validName(name)) {
        log_.write("Error Log:\trefused store name " + name + " ");
        return false;
    }
    std::string error;
    if (!writeFileAtomically(pathOf(name), data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), error)) {
        log_.write("Error Log:\tstore " + name + " not written: " + error + " ");
        return false;
    }
    return true;
}

}  // namespace pm
