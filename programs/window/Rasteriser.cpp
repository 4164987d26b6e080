/*
 * Runs picture jobs on worker threads and collects the packed results until they are taken. A key
 * moves from the queue to the running set to the finished list, all guarded by one mutex that is
 * released while a picture is decoded. A caller that cannot wait for a worker can run a queued job
 * itself through the same path.
 */
#include "programs/window/Rasteriser.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>

namespace pm {

Rasteriser::Rasteriser(unsigned threads, std::function<void()> finished) : onFinished_(std::move(finished)) {
    // The threads use the other members at once, which works because threads_ is declared last and
    // so is constructed after them.
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

Rasteriser::~Rasteriser() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // A job already running is completed before its thread can be joined; its result is then
    // dropped.
    for (std::thread& t : threads_) t.join();
}

void Rasteriser::enqueue(const Key& key, std::filesystem::path file, std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_.count(key)) return;
    if (std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; })) return;
    if (std::any_of(finished_.begin(), finished_.end(), [&](const Packed& r) { return r.key == key; })) return;
    queue_.push_back({key, std::move(file), std::move(bytes)});
    wake_.notify_one();
}

bool Rasteriser::busyWith(const Key& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_.count(key) ||
           std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; });
}

bool Rasteriser::idle() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.empty() && running_.empty();
}

// The picture is not returned: a kept result lands in finished_ for takeFinished. An unknown key
// returns at once.
void Rasteriser::finish(const Key& key) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; });
    if (queued != queue_.end()) {
        // Waiting for a free thread would be slower than doing it here.
        Job job = std::move(*queued);
        queue_.erase(queued);
        runJob(lock, std::move(job));
        return;
    }
    done_.wait(lock, [&] { return running_.count(key) == 0; });
}

std::vector<Rasteriser::Packed> Rasteriser::takeFinished() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Packed> out;
    out.swap(finished_);
    return out;
}

// `keep` runs with the mutex held, so it must not call back into this object.
void Rasteriser::retain(const std::function<bool(const Key&)>& keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(queue_, [&](const Job& j) { return !keep(j.key); });
}

void Rasteriser::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A job that started at generation 4 finds 5 when it ends and drops its result.
    ++generation_;
    queue_.clear();
    finished_.clear();
}

// Expects `lock` to be held and returns with it held, but other threads may change the queue in
// between.
void Rasteriser::runJob(std::unique_lock<std::mutex>& lock, Job job) {
    running_.insert(job.key);
    uint64_t generation = generation_;
    lock.unlock();
    Packed result = rasteriseAndPack(job.key, job.file, job.bytes);
    lock.lock();
    running_.erase(job.key);
    bool kept = generation == generation_ && !stopping_;
    if (kept) finished_.push_back(std::move(result));
    // Sent for dropped results too, because finish waits for the key to leave running_, not for a
    // picture.
    done_.notify_all();
    if (kept && onFinished_) {
        // Unlocked so that the callback may call this object without deadlock.
        lock.unlock();
        onFinished_();
        lock.lock();
    }
}

void Rasteriser::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        runJob(lock, std::move(job));
    }
}

Rasteriser::Result Rasteriser::rasterise(const Key& key, const std::filesystem::path& file,
                                         const std::string& bytes) {
    Result result;
    result.key = key;
    const auto& [path, w, h] = key;
    // SDL_RWFromConstMem takes its size as an int.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        result.error = "the picture is too large";
        return result;
    }
    SDL_RWops* rw = bytes.empty() ? SDL_RWFromFile(file.c_str(), "rb")
                                  : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        result.error = SDL_GetError();
        return result;
    }
    result.surface = w > 0 && h > 0 ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    // Neither loader closes the stream here, so it is closed once for success and failure alike.
    SDL_RWclose(rw);
    if (!result.surface) result.error = IMG_GetError();
    return result;
}

Rasteriser::Packed Rasteriser::rasteriseAndPack(const Key& key, const std::filesystem::path& file,
                                                const std::string& bytes) {
    Result raster = rasterise(key, file, bytes);
    Packed out{key, PackedPicture::pack(raster.surface), raster.error};
    // Decoding worked but packing did not, so the reason comes from SDL rather than from the
    // decoder.
    if (raster.surface && out.picture.empty()) out.error = SDL_GetError();
    SDL_FreeSurface(raster.surface);
    return out;
}

}  // namespace pm
