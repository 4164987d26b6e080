#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "programs/window/PackedPicture.h"

namespace pm {

// Turns picture files into packed pixels, on background threads for pictures wanted ahead of need, so
// that preloading never holds up the window. Textures are made from them on the window's thread.
class Rasteriser {
public:
    // A picture at a pixel size; 0 x 0 keeps the file's own size (PNG).
    using Key = std::tuple<std::string, int, int>;
    struct Result {
        Key key;
        SDL_Surface* surface = nullptr;  // owned by whoever takes the result; null on failure
        std::string error;
    };
    struct Packed {
        Key key;
        PackedPicture picture;  // empty on failure
        std::string error;
    };

    // `finished` is called on a background thread each time a result is ready to take.
    Rasteriser(unsigned threads, std::function<void()> finished = {});
    ~Rasteriser();
    Rasteriser(const Rasteriser&) = delete;
    Rasteriser& operator=(const Rasteriser&) = delete;

    // Queues the picture `key` from `file`, or from `bytes` when they are given (the file's contents
    // already read, or a picture that has no file); nothing happens when it is already queued, running
    // or done.
    void enqueue(const Key& key, std::filesystem::path file, std::string bytes = {});
    // True while `key` is queued or running.
    bool busyWith(const Key& key);
    // Waits until `key` is no longer queued or running; a job not started yet runs on this thread.
    void finish(const Key& key);
    // True when nothing is queued or running.
    bool idle();
    // The pictures finished so far.
    std::vector<Packed> takeFinished();
    // Drops the queued jobs that `keep` refuses; running jobs and results stay.
    void retain(const std::function<bool(const Key&)>& keep);
    // Forgets every queued job and result; jobs running now are thrown away when they end.
    void clear();

    // The work itself: an SVG is rasterised at exactly its pixel size, anything else decoded as it is;
    // from `bytes` when they are not empty, else from `file`.
    static Result rasterise(const Key& key, const std::filesystem::path& file, const std::string& bytes);
    // The same, packed.
    static Packed rasteriseAndPack(const Key& key, const std::filesystem::path& file, const std::string& bytes);

private:
    struct Job {
        Key key;
        std::filesystem::path file;
        std::string bytes;
    };
    void work();
    void runJob(std::unique_lock<std::mutex>& lock, Job job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> queue_;
    std::set<Key> running_;
    std::vector<Packed> finished_;
    std::function<void()> onFinished_;
    uint64_t generation_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace pm
