/*
 * Loads and rasterises images on worker threads and keeps the results until takeFinished()
 * collects them. A job moves from queue_ to running_ to finished_, all guarded by one mutex that
 * is released only during the rasterising itself. wake_ tells workers about jobs, done_ tells
 * finish() that one has ended.
 */
#include "platform/sdl/Rasteriser.h"

#include <SDL_image.h>

#include <algorithm>

namespace pm {

// With zero threads nothing drains the queue except finish(), which runs its job on the caller's
// thread.
Rasteriser::Rasteriser(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

Rasteriser::~Rasteriser() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // A job in progress is allowed to end; runJob() sees stopping_ and frees its surface. Only
    // after the joins can finished_ be read without the lock.
    for (std::thread& t : threads_) t.join();
    for (Result& r : finished_) SDL_FreeSurface(r.surface);
}

void Rasteriser::enqueue(const Key& key, std::filesystem::path file, std::string svgText) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_.count(key)) return;
    if (std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; })) return;
    if (std::any_of(finished_.begin(), finished_.end(), [&](const Result& r) { return r.key == key; })) return;
    queue_.push_back({key, std::move(file), std::move(svgText)});
    wake_.notify_one();
}

bool Rasteriser::busyWith(const Key& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_.count(key) ||
           std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; });
}

// On return the key is neither queued nor running, and its result waits in finished_ unless
// clear() came in between. A key that was never queued returns at once.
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

std::vector<Rasteriser::Result> Rasteriser::takeFinished() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Result> out;
    // The surfaces now belong to the caller, who must free them.
    out.swap(finished_);
    return out;
}

void Rasteriser::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Running jobs cannot be cancelled, so the new number marks their results as outdated.
    ++generation_;
    queue_.clear();
    for (Result& r : finished_) SDL_FreeSurface(r.surface);
    finished_.clear();
}

// Needs the lock held and returns with it held. If a job starts in generation 3 and clear() makes
// it 4, the surface is freed instead of stored. Failed jobs are stored too, with a null surface
// and the error text.
void Rasteriser::runJob(std::unique_lock<std::mutex>& lock, Job job) {
    running_.insert(job.key);
    uint64_t generation = generation_;
    lock.unlock();
    Result result = rasterise(job.key, job.file, job.svgText);
    lock.lock();
    running_.erase(job.key);
    if (generation == generation_ && !stopping_) {
        finished_.push_back(std::move(result));
    } else {
        SDL_FreeSurface(result.surface);
    }
    // Wakes all waiters, since each may wait for a different key.
    done_.notify_all();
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
                                         const std::string& svgText) {
    Result result;
    result.key = key;
    const auto& [path, w, h] = key;
    if (w > 0 && h > 0) {
        // SDL reads the text in place without copying, so svgText must live until the stream is
        // closed.
        SDL_RWops* rw = svgText.empty() ? SDL_RWFromFile(file.c_str(), "rb")
                                        : SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
        if (!rw) {
            result.error = SDL_GetError();
            return result;
        }
        result.surface = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
    } else {
        // Without a positive width and height the file is loaded at its own size, and svgText is
        // not used.
        result.surface = IMG_Load(file.c_str());
    }
    if (!result.surface) result.error = IMG_GetError();
    return result;
}

}  // namespace pm
