/*
 * Runs CurlHttp against a python server on the loopback interface, both through the blocking fetch
 * and through the get and pump pair. A global environment starts the server and holds a port that
 * refuses connections before the first test; the Loopback fixture checks both, and address()
 * writes their ports into the patterns in the case tables. The tables cover outcomes, size caps,
 * redirects, time limits and refused addresses, while the later tests cover proxies, callback
 * order and threads, and destruction with downloads outstanding.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/CurlHttp.h"

// Passed to posix_spawn so that python starts with this process's environment.
extern char** environ;

namespace pm {

namespace {

using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

// Whole milliseconds, rounded down, on the steady clock, so a change of the wall clock cannot
// upset the timing checks.
long msSince(Clock::time_point start) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Kept in step with tests/integration/loopback_server.py.
const std::string kOkJson = R"({"ok": true, "levels": [1, 2, 3]})";
// Broken JSON that must still arrive as Complete: fetch judges the transfer, not the content.
const std::string kMalformed = R"({"ok": tru)";
// Searched for in error texts, because a failed fetch must not quote the body of the reply.
const std::string kMissingBodyMarker = "SECRET-404-BODY";

// All 256 byte values four times over, 1024 bytes in total, so NUL and bytes above 127 must
// survive the fetch too.
std::string binaryBody() {
    std::string one;
    for (int i = 0; i < 256; ++i) one.push_back(char(i));
    return one + one + one + one;
}

// Short limits keep the time-out cases fast.
const HttpLimits kQuick{300, 800, 256 * 1024};
// With a cap of 1000 bytes, a body of 1000 must pass and one of 1001 must fail.
const HttpLimits kSmallCap{300, 800, 1000};

// A TCP socket on 127.0.0.1 with an ephemeral port; listening or not.
class LoopbackSocket {
public:
    // The zeroed address asks for port 0, which makes the kernel pick a free port; getsockname
    // then reads it back. A failure at any step leaves port_ at 0, so users test port() > 0 before
    // relying on the socket.
    explicit LoopbackSocket(bool listening) {
        // Non-blocking, because sawConnection must be able to ask for a connection without waiting
        // for one.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            (listening && ::listen(fd_, 8) != 0) || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            return;
        }
        port_ = ntohs(a.sin_port);
    }
    // Goes by the descriptor and not by port_, since a failed bind or listen leaves the descriptor
    // open.
    ~LoopbackSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    int port() const { return port_; }

    // Whether a client has connected since the socket started listening.
    bool sawConnection() const {
        // A completed handshake waits in the listen backlog although nobody has accepted it, so a
        // connection made earlier is still found here. With an empty queue the call fails at once.
        // Each successful call takes one connection off the queue.
        int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) return false;
        ::close(c);
        return true;
    }

private:
    int fd_ = -1;
    // In host byte order; 0 until the constructor has got through every step.
    int port_ = 0;
};

// The python server as a child process; its standard input is a pipe, so it also ends if we die.
class LoopbackServer {
public:
    LoopbackServer() { error_ = start(); }
    // Terminates the child and then waits for it, so no zombie stays behind. The test on pid_
    // matters: kill with -1 would signal every process this one is permitted to signal.
    ~LoopbackServer() {
        if (toServer_ >= 0) ::close(toServer_);
        if (fromServer_ >= 0) ::close(fromServer_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    int port() const { return port_; }

private:
    // Gives an empty string on success and otherwise the reason, which the constructor stores in
    // error_. Descriptors and the pid go into the members as soon as they exist, so an early
    // return leaves them for the destructor to release.
    std::string start() {
        int in[2], out[2];
        // Close-on-exec keeps our ends of the pipes out of the child. If python inherited the
        // write end of its own standard input, it would never see end of file when this process
        // dies. The copies that dup2 makes at 0 and 1 do not carry the flag and stay open.
        if (::pipe2(in, O_CLOEXEC) != 0) return "no pipe";
        toServer_ = in[1];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            return "no pipe";
        }
        fromServer_ = out[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::string python = PELLIMORE_PYTHON, script = PELLIMORE_LOOPBACK_SERVER;
        char* argv[] = {python.data(), script.data(), nullptr};
        int rc = posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv, environ);
        // After the spawn the parent gives up the child's pipe ends. While it still held out[1], a
        // child that had exited would not show as end of file on fromServer_, and the read below
        // would wait out the full deadline.
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        if (rc != 0) {
            // After a failed spawn the value of pid_ is unspecified; -1 keeps the destructor from
            // signalling some other process.
            pid_ = -1;
            return "could not start " + python;
        }
        std::string line;
        // One deadline for the whole line: each poll gets only the time that is left, so output
        // that trickles in cannot stretch the wait.
        auto until = Clock::now() + std::chrono::seconds(10);
        while (line.find('\n') == std::string::npos) {
            pollfd p{fromServer_, POLLIN, 0};
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
            if (left <= 0 || ::poll(&p, 1, left) <= 0) return "the server printed no port within 10 s";
            char buf[64];
            ssize_t n = ::read(fromServer_, buf, sizeof buf);
            // Zero is end of file and a negative value a read error; either way no port will
            // follow.
            if (n <= 0) return "the server ended before printing its port";
            line.append(buf, size_t(n));
        }
        // atoi stops at the newline and gives 0 for text that does not start with a number, so 0
        // counts as failure.
        port_ = std::atoi(line.c_str());
        return port_ > 0 ? "" : "the server printed no port: " + line;
    }


    pid_t pid_ = -1;
    int toServer_ = -1;
    int fromServer_ = -1;
    int port_ = 0;
    std::string error_;
};

// One server per test process, up for every test and stopped after the last.
class LoopbackEnvironment : public ::testing::Environment {
public:
    // Makes no assertions itself; a server that failed to start is reported by the fixture's SetUp
    // in each test that needs it.
    void SetUp() override {
        server = std::make_unique<LoopbackServer>();
        // Holding the port bound for the whole run stops another program from taking it and
        // listening there.
        refused = std::make_unique<LoopbackSocket>(false);
    }
    void TearDown() override {
        server.reset();
        refused.reset();
    }
    static inline std::unique_ptr<LoopbackServer> server;
    // Bound and never listening: connecting to it is refused at once.
    static inline std::unique_ptr<LoopbackSocket> refused;
};
// The constant exists so that the registration runs during static initialisation, before
// RUN_ALL_TESTS. Gtest takes ownership of the environment and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LoopbackEnvironment);

// Fills in {port} (the server), {refused} (a port nobody listens on) and {listen} (a silent listener).
std::string address(std::string pattern, int listenPort = 0) {
    auto replace = [&](const std::string& key, int value) {
        // Searching from the start again each time ends, because the digits put in can never
        // contain a key.
        for (size_t at = pattern.find(key); at != std::string::npos; at = pattern.find(key)) {
            pattern.replace(at, key.size(), std::to_string(value));
        }
    };
    replace("{port}", LoopbackEnvironment::server->port());
    replace("{refused}", LoopbackEnvironment::refused->port());
    replace("{listen}", listenPort);
    return pattern;
}

// A fatal failure in SetUp makes gtest skip the test body, so the tests may use both ports without
// checking them.
class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoopbackEnvironment::server->ok()) << LoopbackEnvironment::server->error();
        ASSERT_GT(LoopbackEnvironment::refused->port(), 0);
    }
};

struct FetchCase {
    const char* name;
    const char* address;
    // Given per case, since the size cases need caps that differ from those of the others.
    HttpLimits limits;
    HttpOutcome outcome;
    long status;
    std::optional<std::string> body;  // checked on Complete
    // True when the transfer must last until the total time limit; the other cases must be over
    // within three seconds.
    bool timesOut = false;
};

void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }

class Fetch : public Loopback, public ::testing::WithParamInterface<FetchCase> {};

// Runs one table row through the blocking fetch. A Complete result must carry the exact body,
// while a failed one must carry no body and a short, non-empty error text.
TEST_P(Fetch, EndsAsExpected) {
    const FetchCase& c = GetParam();
    auto start = Clock::now();
    HttpResult r = CurlHttp::fetch(address(c.address), c.limits);
    long took = msSince(start);

    EXPECT_EQ(r.outcome, c.outcome) << r.error;
    // Tells how far a failed request got: 0 when no reply arrived, as with a refused connection,
    // but 200 when the headers came and the body then broke a limit.
    EXPECT_EQ(r.status, c.status);
    if (c.outcome == HttpOutcome::Complete) {
        // Guards the dereference below against a row that expects Complete but gives no body.
        ASSERT_TRUE(c.body.has_value());
        EXPECT_EQ(r.body, *c.body);
    } else {
        EXPECT_TRUE(r.body.empty());
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.error.find(kMissingBodyMarker), std::string::npos) << r.error;
        EXPECT_LT(r.error.size(), 300u) << r.error;
    }
    if (c.timesOut) {
        // Allows the timer to fire 50 ms early and a busy machine to be two seconds late; an
        // earlier end would mean that something other than the time limit stopped it.
        EXPECT_GE(took, c.limits.totalTimeoutMs - 50);
        EXPECT_LT(took, c.limits.totalTimeoutMs + 2000);
    } else {
        EXPECT_LT(took, 3000);
    }
}

// The strings used here are defined higher up in this file, so they are initialised before the
// table copies them. The redirect rows pin the limit from both sides: five hops succeed, six end
// as an IoError with the last 302 as status. A redirect to ftp is a SecurityError instead.
const FetchCase kFetchCases[] = {
    {"GoodReply", "http://127.0.0.1:{port}/ok.json", kQuick, HttpOutcome::Complete, 200, kOkJson},
    {"SchemeInCapitals", "HTTP://127.0.0.1:{port}/ok.json", kQuick, HttpOutcome::Complete, 200, kOkJson},
    {"BytesComeBackUnchanged", "http://127.0.0.1:{port}/binary", kQuick, HttpOutcome::Complete, 200, binaryBody()},
    {"MalformedBodyIsTheCallersBusiness", "http://127.0.0.1:{port}/malformed", kQuick, HttpOutcome::Complete, 200,
     kMalformed},
    {"NoContent", "http://127.0.0.1:{port}/status/204", kQuick, HttpOutcome::Complete, 204, std::string()},
    {"NotFound", "http://127.0.0.1:{port}/missing", kQuick, HttpOutcome::IoError, 404, {}},
    {"ServerError", "http://127.0.0.1:{port}/status/500", kQuick, HttpOutcome::IoError, 500, {}},
    {"OverDefaultCapWithLength", "http://127.0.0.1:{port}/big", HttpLimits{}, HttpOutcome::IoError, 200, {}},
    {"OverDefaultCapWithoutLength", "http://127.0.0.1:{port}/big?length=no", HttpLimits{}, HttpOutcome::IoError, 200,
     {}},
    {"AtCapWithLength", "http://127.0.0.1:{port}/big?bytes=1000", kSmallCap, HttpOutcome::Complete, 200,
     std::string(1000, 'x')},
    {"AtCapWithoutLength", "http://127.0.0.1:{port}/big?bytes=1000&length=no", kSmallCap, HttpOutcome::Complete, 200,
     std::string(1000, 'x')},
    {"OneOverCapWithLength", "http://127.0.0.1:{port}/big?bytes=1001", kSmallCap, HttpOutcome::IoError, 200, {}},
    {"OneOverCapWithoutLength", "http://127.0.0.1:{port}/big?bytes=1001&length=no", kSmallCap, HttpOutcome::IoError,
     200, {}},
    {"RedirectToHttp", "http://127.0.0.1:{port}/redirect-ok", kQuick, HttpOutcome::Complete, 200, kOkJson},
    {"FiveRedirects", "http://127.0.0.1:{port}/redirect-chain/5", kQuick, HttpOutcome::Complete, 200, kOkJson},
    {"SixRedirects", "http://127.0.0.1:{port}/redirect-chain/6", kQuick, HttpOutcome::IoError, 302, {}},
    {"RedirectToFtp", "http://127.0.0.1:{port}/redirect-ftp", kQuick, HttpOutcome::SecurityError, 302, {}},
    {"ConnectionRefused", "http://127.0.0.1:{refused}/ok.json", kQuick, HttpOutcome::IoError, 0, {}},
    {"ServerNeverAnswers", "http://127.0.0.1:{port}/hang", kQuick, HttpOutcome::IoError, 0, {}, true},
    {"BodyDribblesPastTheTimeOut", "http://127.0.0.1:{port}/slow-body", kQuick, HttpOutcome::IoError, 200, {}, true},
};

// The names become part of the test names, so gtest needs them unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Loopback, Fetch, ::testing::ValuesIn(kFetchCases),
                         [](const ::testing::TestParamInfo<FetchCase>& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    // A std::string and not a char pointer, because one address contains a NUL at which a
    // pointer's text would end.
    std::string address;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public Loopback, public ::testing::WithParamInterface<RefusedCase> {};

// Each address points at a silent listener, which must see no connection at all.
TEST_P(Refused, WithoutAConnection) {
    // A new listener for each case, so a connection from an earlier case cannot be mistaken for
    // one from this case.
    LoopbackSocket listener(true);
    ASSERT_GT(listener.port(), 0);
    HttpResult r = CurlHttp::fetch(address(GetParam().address, listener.port()), kQuick);
    EXPECT_EQ(r.outcome, HttpOutcome::SecurityError) << r.error;
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(listener.sawConnection());
}

// Rows without {listen} cannot reach the listener, so for them the SecurityError outcome is the
// real check. Port 99999 lies above the highest possible port, 65535. The s suffix on the last row
// keeps the characters after the NUL.
const RefusedCase kRefusedCases[] = {
    {"LocalFile", "file:///etc/passwd"},
    {"LocalFileInCapitals", "FILE:///etc/passwd"},
    {"Ftp", "ftp://127.0.0.1:{listen}/file.txt"},
    {"Gopher", "gopher://127.0.0.1:{listen}/"},
    {"Dict", "dict://127.0.0.1:{listen}/d:word"},
    {"NoScheme", "127.0.0.1:{listen}/ok.json"},
    {"Empty", ""},
    {"OneSlash", "http:/127.0.0.1:{listen}/ok.json"},
    {"NoHost", "http://"},
    {"PortOutOfRange", "http://127.0.0.1:99999/ok.json"},
    {"HeaderInjection", "http://127.0.0.1:{listen}/a\r\nHost: elsewhere"},
    {"EmbeddedNul", "http://127.0.0.1:{listen}/a\0b"s},
};

INSTANTIATE_TEST_SUITE_P(Loopback, Refused, ::testing::ValuesIn(kRefusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void set(const char* name, const char* value) {
        save(name);
        ::setenv(name, value, 1);
    }
    void unset(const char* name) {
        save(name);
        ::unsetenv(name);
    }
    ~ScopedEnv() {
        // Undone newest first, so that a name changed twice ends at its oldest value: going from A
        // to B to C saves A, then B, and restores B, then A.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

private:
    // Copies the value before the change, since a later setenv may invalidate the pointer from
    // getenv. An empty optional means the variable was not set, which differs from being set to an
    // empty string.
    void save(const char* name) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The proxy variables point at the refusing port, so a fetch that obeyed them would fail. Clearing
// the no_proxy variables makes sure that the bypass does not come from the environment.
TEST_F(Loopback, ProxyFromTheEnvironmentIsNotUsedForLoopback) {
    ScopedEnv env;
    std::string nowhere = address("http://127.0.0.1:{refused}");
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "ALL_PROXY"}) env.set(name, nowhere.c_str());
    for (const char* name : {"no_proxy", "NO_PROXY"}) env.unset(name);

    for (const char* pattern : {"http://127.0.0.1:{port}/ok.json", "http://localhost:{port}/ok.json"}) {
        HttpResult r = CurlHttp::fetch(address(pattern), kQuick);
        EXPECT_EQ(r.outcome, HttpOutcome::Complete) << pattern << ": " << r.error;
        EXPECT_EQ(r.body, kOkJson) << pattern;
    }
}

struct Seen {
    std::string name;
    HttpResult result;
    std::thread::id thread;
    // The flag's value at the moment the callback ran, not a live view of it.
    bool insidePump = false;
};

// Pumps on this thread until nothing is pending, or gives up after `limit`.
void pumpUntilIdle(CurlHttp& http, bool& insidePump, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto until = Clock::now() + limit;
    // Takes the flag by reference because the callbacks read the same variable. On giving up it
    // reports nothing, so callers check pending() or their results afterwards.
    while (http.pending() > 0 && Clock::now() < until) {
        insidePump = true;
        http.pump();
        insidePump = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST_F(Loopback, CallbacksRunOnlyInsidePumpOnTheGameThreadInFinishOrder) {
    CurlHttp http;
    bool insidePump = false;
    std::vector<Seen> seen;
    auto record = [&](const char* name) {
        // The name is captured by value, as record's parameter is gone by the time the callback
        // runs; the other two are locals that outlive the pumping.
        return [&seen, &insidePump, name](const HttpResult& r) {
            seen.push_back({name, r, std::this_thread::get_id(), insidePump});
        };
    };
    http.get(address("http://127.0.0.1:{port}/ok.json"), kQuick, record("ok"));
    http.get(address("http://127.0.0.1:{port}/missing"), kQuick, record("missing"));
    http.get(address("http://127.0.0.1:{port}/redirect-ok"), kQuick, record("redirect"));
    EXPECT_EQ(http.pending(), 3u);

    // Long enough for loopback replies to arrive: finished downloads still wait for pump.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(seen.empty());
    // Downloads that have finished still count as pending until pump has delivered them.
    EXPECT_EQ(http.pending(), 3u);

    pumpUntilIdle(http, insidePump);
    EXPECT_EQ(http.pending(), 0u);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].name, "ok");
    EXPECT_EQ(seen[0].result.outcome, HttpOutcome::Complete);
    EXPECT_EQ(seen[0].result.body, kOkJson);
    EXPECT_EQ(seen[1].name, "missing");
    EXPECT_EQ(seen[1].result.outcome, HttpOutcome::IoError);
    EXPECT_EQ(seen[1].result.status, 404);
    EXPECT_EQ(seen[2].name, "redirect");
    EXPECT_EQ(seen[2].result.outcome, HttpOutcome::Complete);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.thread, std::this_thread::get_id()) << s.name;
        EXPECT_TRUE(s.insidePump) << s.name;
    }

    // Nothing runs twice.
    http.pump();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Loopback, ACallbackMayStartAnotherDownload) {
    CurlHttp http;
    bool insidePump = false;
    // A value the check below cannot accept, so a callback that never ran is noticed.
    size_t pendingInFirst = 99;
    std::optional<HttpResult> second;
    http.get(address("http://127.0.0.1:{port}/ok.json"), kQuick, [&](const HttpResult& first) {
        EXPECT_EQ(first.outcome, HttpOutcome::Complete);
        http.get(address("http://127.0.0.1:{port}/missing"), kQuick, [&](const HttpResult& r) { second = r; });
        // The download being delivered has already left the count, so only the new one is in it:
        // 1, not 2.
        pendingInFirst = http.pending();
    });

    pumpUntilIdle(http, insidePump);
    EXPECT_EQ(pendingInFirst, 1u);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->status, 404);
    EXPECT_EQ(http.pending(), 0u);
}

TEST_F(Loopback, DestroyingDropsEveryUnhandledDownloadQuickly) {
    bool called = false;
    auto http = std::make_unique<CurlHttp>();
    // Limits far longer than the test, so the hanging request cannot end by timing out, and a
    // destructor that waited for it would miss the 300 ms bound.
    const HttpLimits patient{5000, 10000, 256 * 1024};
    // One finished and never pumped, one hanging, one queued behind it.
    http->get(address("http://127.0.0.1:{port}/ok.json"), patient, [&](const HttpResult&) { called = true; });
    http->get(address("http://127.0.0.1:{port}/hang"), patient, [&](const HttpResult&) { called = true; });
    http->get(address("http://127.0.0.1:{port}/ok.json"), patient, [&](const HttpResult&) { called = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(http->pending(), 3u);

    auto start = Clock::now();
    http.reset();
    EXPECT_LT(msSince(start), 300);
    EXPECT_FALSE(called);
}

TEST_F(Loopback, DestroyingRightAfterAGetReturnsQuickly) {
    bool called = false;
    auto start = Clock::now();
    {
        // The inner scope puts the destructor inside the measured time, while called outlives the
        // object whose callback refers to it.
        CurlHttp http;
        http.get(address("http://127.0.0.1:{port}/hang"), HttpLimits{}, [&](const HttpResult&) { called = true; });
    }
    EXPECT_LT(msSince(start), 300);
    EXPECT_FALSE(called);
}

}  // namespace

}  // namespace pm
