/*
 * Fetches web addresses with libcurl on a single worker thread and hands the results back on the
 * thread that calls pump. get puts a job in queue_, work takes jobs one at a time and runs
 * fetchUntil without the lock, and the result waits in finished_ until pump runs its callback.
 * mutex_ guards both queues, the pending count and stopping_; abort_ is atomic because the
 * transfer polls it without the lock. Failures travel as an HttpResult with an outcome and a text.
 * The destructor sets both flags, wakes the worker and joins it.
 */
#include "platform/common/CurlHttp.h"

#include "platform/common/SystemHttp.h"

#include <curl/curl.h>

#include <cctype>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace pm {

namespace {

// How long the transfer loop sleeps at most, so that a stop request is seen quickly.
constexpr long kPollMs = 50;
constexpr long kMaxRedirects = 5;

// Runs curl's global set-up once per process, whichever thread asks first. A failure is remembered
// and not retried, so later fetches report it too.
bool curlReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

// `prefix` must be in lower case, since only `s` is folded. The cast keeps bytes above 0x7f from
// reaching tolower as negative values.
bool startsWithNoCase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// Control bytes (a NUL above all) would make curl see another address than the one we checked.
bool hasControlBytes(const std::string& s) {
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

// A status of 0 stands for no HTTP reply.
HttpResult failure(HttpOutcome outcome, std::string error, long status = 0) {
    HttpResult r;
    r.outcome = outcome;
    r.status = status;
    r.error = std::move(error);
    return r;
}

// What the curl callbacks share with fetchUntil. The two failure flags record why onBody refused
// data, which curl itself would report just as a write error.
struct Transfer {
    std::string body;
    size_t cap = 0;
    bool overCap = false;
    bool outOfMemory = false;
    const std::atomic<bool>* stop = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The body never exceeds the cap, so the subtraction cannot wrap, while adding the sizes could
    // overflow. With a cap of 100 and 90 bytes held, a chunk of 10 fits and one of 11 is refused.
    // Returning fewer bytes than were offered makes curl end the transfer.
    if (n > t->cap - t->body.size()) {
        t->overCap = true;
        return 0;
    }
    // No exception may cross curl's C frames.
    try {
        t->body.append(data, n);
    } catch (const std::bad_alloc&) {
        t->outOfMemory = true;
        return 0;
    }
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A non-zero return makes curl abort with CURLE_ABORTED_BY_CALLBACK. The pointer is null for a
    // plain fetch, which cannot be stopped.
    return t->stop && t->stop->load() ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

// Limits both the first address and redirect targets, as a server could otherwise redirect to
// another scheme that curl supports. The version test is for 7.85.0 (hex 55 is 85), where the
// string options replaced the bit masks.
bool restrictProtocols(CURL* easy) {
#if LIBCURL_VERSION_NUM >= 0x075500
    return curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
#else
    return curl_easy_setopt(easy, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)) == CURLE_OK;
#endif
}

}  // namespace

CurlHttp::CurlHttp() {
    // Done before the thread starts, so curl's global set-up happens on the constructing thread
    // unless it has already run.
    curlReady();
    worker_ = std::thread(&CurlHttp::work, this);
}

CurlHttp::~CurlHttp() {
    {
        // Setting stopping_ under the lock keeps the worker from missing the wake-up between
        // testing its condition and going to sleep. abort_ ends a transfer already under way, so
        // that the join is short.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        abort_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void CurlHttp::get(const std::string& url, const HttpLimits& limits, Done done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Job{url, limits, std::move(done)});
        // Counted under the same lock as the push, so pending cannot miss a job that the worker
        // has already picked up.
        ++pending_;
    }
    wake_.notify_one();
}

void CurlHttp::pump() {
    std::vector<Finished> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the whole list at once. A download that ends while the callbacks run goes into the
        // emptied list and waits for the next pump.
        batch.swap(finished_);
    }
    // Callbacks run without the lock: they may start new downloads.
    for (size_t i = 0; i < batch.size(); ++i) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Lowered before the callback, which therefore no longer sees its own download in
            // pending(). A download without a callback is counted off as well.
            --pending_;
        }
        try {
            if (batch[i].done) batch[i].done(batch[i].result);
        } catch (...) {
            // The rest of the batch still runs, at the next pump, in its order.
            std::lock_guard<std::mutex> lock(mutex_);
            // Put in front of results that finished meanwhile, to keep finish order. These entries
            // have not been counted off pending_ yet; the next pump does that.
            finished_.insert(finished_.begin(), std::make_move_iterator(batch.begin() + long(i) + 1),
                             std::make_move_iterator(batch.end()));
            throw;
        }
    }
}

size_t CurlHttp::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_;
}

void CurlHttp::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The condition is tested under the lock, so spurious wake-ups and jobs queued before
            // the wait are both handled. Stopping wins over queued jobs, which are then dropped.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpResult result;
        try {
            // Runs without the lock, so get, pump and pending stay usable during a long transfer.
            result = fetchUntil(job.url, job.limits, &abort_);
        } catch (const std::bad_alloc&) {
            result = failure(HttpOutcome::IoError, "out of memory");
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // A stopped download is dropped with its callback.
        if (stopping_) return;
        finished_.push_back(Finished{std::move(result), std::move(job.done)});
    }
}

HttpResult CurlHttp::fetch(const std::string& url, const HttpLimits& limits) { return fetchUntil(url, limits, nullptr); }

// Checks the address, sets up one transfer, drives it until it ends or is stopped, then sorts the
// outcome. SecurityError marks addresses, redirects or protocol set-ups that are refused; other
// failures are IoError.
HttpResult CurlHttp::fetchUntil(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* stop) {
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) {
        return failure(HttpOutcome::SecurityError, "only http and https addresses are fetched");
    }
    if (hasControlBytes(url)) return failure(HttpOutcome::SecurityError, "bad address");
    if (!curlReady()) return failure(HttpOutcome::IoError, "libcurl did not start");

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) return failure(HttpOutcome::IoError, "could not start a transfer");
    CURL* h = easy.get();

    // Without a time-out a silent server would hold the worker for ever.
    const HttpLimits fallback;
    // Zero or a negative value selects the default of HttpLimits, separately for each time-out.
    long connectMs = limits.connectTimeoutMs > 0 ? limits.connectTimeoutMs : fallback.connectTimeoutMs;
    long totalMs = limits.totalTimeoutMs > 0 ? limits.totalTimeoutMs : fallback.totalTimeoutMs;

    Transfer t;
    t.cap = limits.maxBodyBytes;
    t.stop = stop;
    char errbuf[CURL_ERROR_SIZE] = {};

    if (!restrictProtocols(h)) return failure(HttpOutcome::SecurityError, "libcurl cannot restrict the protocols");
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    // Keeps curl from using signals for time-outs, which is unsafe in a program with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, totalMs);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Pellimore/1.0");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    // Progress calls are off by default in curl; without this onProgress would not run.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    // Zero means no limit to curl, and the write callback holds the cap in every case.
    if (t.cap > 0 && t.cap <= size_t(std::numeric_limits<curl_off_t>::max())) {
        // Lets curl refuse a reply whose announced length is over the cap before its body arrives.
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.cap));
    }

    // Driven through a multi handle: curl_easy_perform calls the progress callback only once a second
    // while a server is silent, and a stop must not wait that long.
    if (curl_multi_add_handle(multi.get(), h) != CURLM_OK) return failure(HttpOutcome::IoError, "could not start a transfer");
    CURLcode code = CURLE_OK;
    bool stopped = false;
    std::string multiError;
    for (;;) {
        int running = 0;
        CURLMcode mc = curl_multi_perform(multi.get(), &running);
        if (mc == CURLM_OK && running == 0) break;
        // Waits for network activity for at most kPollMs, so the stop flag below is looked at
        // about every 50 ms even when the server is silent.
        if (mc == CURLM_OK) mc = curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr);
        if (mc != CURLM_OK) {
            multiError = curl_multi_strerror(mc);
            break;
        }
        // The progress callback aborts a transfer in flight; this covers the phases it is not called in.
        if (stop && stop->load()) {
            stopped = true;
            break;
        }
    }
    int left = 0;
    // In the multi interface the transfer's own result comes through this message queue. If the
    // loop ended early there may be no message, and `code` stays CURLE_OK.
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == h) code = msg->data.result;
    }
    curl_multi_remove_handle(multi.get(), h);

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // Prefers curl's detailed text and falls back to the general one for the code when the buffer
    // was left empty.
    auto curlText = [&] { return errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(code)); };

    // The order of these tests matters. A stop or a multi error can leave `code` at CURLE_OK, and
    // the cap and memory flags must come before the general test, which would report them as a
    // plain write error.
    if (stopped || code == CURLE_ABORTED_BY_CALLBACK) return failure(HttpOutcome::IoError, "download stopped", status);
    if (!multiError.empty()) return failure(HttpOutcome::IoError, multiError, status);
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        return failure(HttpOutcome::IoError, "reply over " + std::to_string(t.cap) + " bytes", status);
    }
    if (t.outOfMemory) return failure(HttpOutcome::IoError, "out of memory", status);
    // The scheme was checked above, so this is a refused redirect or an address curl cannot read.
    if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT) {
        return failure(HttpOutcome::SecurityError, curlText(), status);
    }
    if (code != CURLE_OK) return failure(HttpOutcome::IoError, curlText(), status);
    // Redirects have been followed by now, so the status belongs to the last reply. Anything
    // outside 200 to 299 fails and its body is discarded.
    if (status < 200 || status > 299) return failure(HttpOutcome::IoError, "HTTP " + std::to_string(status), status);

    HttpResult r;
    r.outcome = HttpOutcome::Complete;
    r.status = status;
    r.body = std::move(t.body);
    return r;
}

std::unique_ptr<IHttp> makeSystemHttp() { return std::make_unique<CurlHttp>(); }

}  // namespace pm
