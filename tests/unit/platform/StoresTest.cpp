#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/common/AnalyticsFile.h"
#include "platform/common/FileStores.h"
#include "tests/fakes/RecordingLog.h"

namespace pm {

namespace fs = std::filesystem;

namespace {

using test::RecordingLog;

// Only clears the path and does not create it: a test that plants files before a FileStores exists
// must call create_directories itself. The pid keeps parallel runs apart, and the clearing lets
// the rows of a table reuse one name without seeing each other's files.
fs::path freshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("pm-stores-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

}  // namespace

TEST(FileStores, RoundTripKeepsJsonTypes) {
    RecordingLog log;
    fs::path dir = freshDir("roundtrip");
    FileStores stores(dir, log);
    nlohmann::json data = {{"EscChaName", 3}, {"flag", true}, {"name", "x"}, {"none", nullptr}};
    ASSERT_TRUE(stores.save("pellimore_lek_so_123s", data));
    EXPECT_EQ(stores.load("pellimore_lek_so_123s"), data);
    EXPECT_TRUE(fs::exists(dir / "pellimore_lek_so_123s.json"));
    // A store that was never written reads as an empty object, not as null, the same value a
    // damaged store gives below.
    EXPECT_EQ(stores.load("never_written"), nlohmann::json::object());
    fs::remove_all(dir);
}

// The object around the arrays is a level of its own, so nested(63) has 64 levels and nested(64)
// has 65.
std::string nested(int depth) { return "{\"a\": " + std::string(depth, '[') + std::string(depth, ']') + "}"; }

// Whatever is found in place of a store, the load does not block, the store reads as empty and the
// thing found is kept beside it under a new name, with one log line that says why.
TEST(FileStores, UnreadableStoreIsMovedAsideAndReadAsEmpty) {
    // An empty keptText means the moved thing is only counted, not opened and compared.
    struct Row {
        const char* label;
        std::function<void(const fs::path&)> plant;
        const char* why;
        std::string keptText;  // the content the moved file keeps, when it is a file of text
    };
    // The returned lambda holds its own copy of the text, because it runs long after this call has
    // ended. Binary mode keeps the bytes as given.
    auto text = [](std::string t) { return [t](const fs::path& f) { std::ofstream(f, std::ios::binary) << t; }; };
    std::string truncated = "{\"EscChaName\": 4";
    std::string array = "[1, 2]";
    std::string binary = "\xff\xfe";
    // The length is given because a plain literal would stop at the NUL: 8 characters of valid
    // JSON, the NUL and one brace make 10. A parser that stopped at the NUL would wrongly accept
    // it.
    std::string nul = std::string("{\"a\": 1}\0{", 10);
    std::string tooDeep = nested(64);
    std::string farTooDeep = nested(60000);
    std::vector<Row> rows = {
        {"truncated", text(truncated), "does not parse", truncated},
        {"array", text(array), "is not a JSON object", array},
        {"binary", text(binary), "does not parse", binary},
        {"NUL byte", text(nul), "does not parse", nul},
        {"65 levels", text(tooDeep), "nested deeper than 64", tooDeep},
        {"60000 levels", text(farTooDeep), "nested deeper than 64", farTooDeep},
        {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "not a regular file", ""},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file", ""},
        {"link", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "elsewhere.json", f); },
         "not a regular file", ""},
        // Sparse, so the test writes nothing; the load must not read it either.
        {"over the size limit", [](const fs::path& f) { std::ofstream(f) << "{}"; fs::resize_file(f, 100u << 20); },
         "larger than", ""},
    };
    for (const Row& row : rows) {
        RecordingLog log;
        fs::path dir = freshDir("corrupt");
        FileStores stores(dir, log);
        // This is the target of the link row. It is written for every row, so the check at the end
        // can show that moving the link left its target alone.
        std::ofstream(dir / "elsewhere.json") << "{\"kept\": 1}";
        // Planted after the stores are made, so it is the load that has to deal with it and not
        // the start-up cleaning.
        row.plant(dir / "s.json");
        EXPECT_EQ(stores.load("s"), nlohmann::json::object()) << row.label;
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "s.json"))) << row.label;
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            // rfind with position 0 can match only at the start, which makes this a test for the
            // prefix.
            if (e.path().filename().string().rfind("s.json.corrupt-", 0) != 0) continue;
            ++aside;
            // Opening the FIFO for reading would block the test itself, as nothing writes to it,
            // so rows without text stop at the count.
            if (!row.keptText.empty()) {
                std::ifstream in(e.path(), std::ios::binary);
                std::string kept((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(kept, row.keptText) << row.label;
            }
        }
        EXPECT_EQ(aside, 1) << row.label;
        // Fatal on purpose, since the next check reads log.lines[0].
        ASSERT_EQ(log.lines.size(), 1u) << row.label;
        EXPECT_TRUE(log.has(row.why)) << row.label << ": " << log.lines[0];
        std::ifstream target(dir / "elsewhere.json");
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(target)), {}), "{\"kept\": 1}") << row.label;
        fs::remove_all(dir);
    }
}

// The depth limit refuses only what is over it: a store nested to the limit still loads.
// A store the player may not read (another owner, mode 0600) reads as defaults and is never
// replaced: the stores are opened as a user who cannot read it, in a child process.
TEST(FileStores, AStoreThatCannotBeReadIsNeverWrittenOver) {
    struct passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "this machine has no user nobody to read the store as";
    if (::geteuid() != 0) GTEST_SKIP() << "only root can open the stores as another user";
    fs::path dir = freshDir("unreadable");
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::all);  // nobody may write the folder, so a rename over the store would succeed
    fs::path store = dir / "progress.json";
    std::ofstream(store) << R"({"EscChaName": 7})";
    fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(10);
        RecordingLog log;
        FileStores stores(dir, log);
        int troubles = 0;
        stores.setTroubleListener([&troubles] { ++troubles; });
        nlohmann::json loaded = stores.load("progress");
        bool wrote = stores.save("progress", {{"EscChaName", 0}});
        bool wroteAgain = stores.save("progress", {{"EscChaName", 1}});
        bool logged = log.count("cannot be read") == 1 && log.count("writes nothing over it") == 1;
        int code = !loaded.empty() ? 11 : wrote || wroteAgain ? 12 : troubles != 1 ? 13 : !logged ? 14 : 0;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "11: read something, 12: wrote over it, 13: no single trouble, 14: log";
    std::ifstream in(store);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), R"({"EscChaName": 7})");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

// The depth limit refuses only what is over it: a store nested to the limit still loads.
TEST(FileStores, StoreAtTheDepthLimitLoads) {
    RecordingLog log;
    fs::path dir = freshDir("depth");
    FileStores stores(dir, log);
    // 63 arrays inside the object make exactly 64 levels, one fewer than the refused "65 levels"
    // row above.
    std::ofstream(dir / "s.json") << nested(63);
    EXPECT_EQ(stores.load("s"), nlohmann::json::parse(nested(63)));
    EXPECT_TRUE(log.lines.empty());
    fs::remove_all(dir);
}

// Whatever already holds the temporary name (a planted link, a file, a leftover with our pid) is
// neither written through nor removed; the write goes to a new name and still lands.
TEST(FileStores, WriteNeverGoesThroughWhatHoldsTheTemporaryName) {
    struct Row {
        const char* label;
        // With 9 taken, the held names are the base and the suffixes -1 to -8, and the save is
        // expected to give up.
        int taken;  // how many of the temporary names are held
        bool link;  // held by links to the victim, else by plain files
        bool saved;
    };
    const Row rows[] = {
        {"one link", 1, true, true},
        {"one file", 1, false, true},
        {"three links", 3, true, true},
        {"every name", 9, true, false},
    };
    for (const Row& row : rows) {
        RecordingLog log;
        fs::path dir = freshDir("planted");
        FileStores stores(dir, log);
        fs::path victim = dir / "victim";
        std::ofstream(victim) << "precious";
        std::vector<fs::path> planted;
        // Mirrors the naming of the code under test: for pid 42 the names are s.json.tmp-42, then
        // s.json.tmp-42-1, s.json.tmp-42-2 and so on. If that scheme changes, the planted names no
        // longer stand in the way and the rows prove nothing.
        std::string base = (dir / "s.json.tmp-").string() + std::to_string(::getpid());
        for (int i = 0; i < row.taken; ++i) {
            fs::path name = i == 0 ? base : base + "-" + std::to_string(i);
            if (row.link) {
                fs::create_symlink(victim, name);
            } else {
                std::ofstream(name) << "not ours";
            }
            planted.push_back(name);
        }
        EXPECT_EQ(stores.save("s", {{"v", 1}}), row.saved) << row.label;
        std::ifstream in(victim);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "precious") << row.label;
        // The names must still be there after a successful save too, so the writer may remove only
        // a temporary file it made itself.
        for (const fs::path& p : planted) EXPECT_TRUE(fs::exists(fs::symlink_status(p))) << row.label << " " << p;
        if (row.saved) {
            EXPECT_EQ(stores.load("s"), nlohmann::json({{"v", 1}})) << row.label;
            EXPECT_TRUE(log.lines.empty()) << row.label;
        } else {
            // A failed save leaves no store behind and reports itself in one line, however many
            // names it tried.
            EXPECT_FALSE(fs::exists(dir / "s.json")) << row.label;
            EXPECT_EQ(log.lines.size(), 1u) << row.label;
        }
        fs::remove_all(dir);
    }
}

// A store the next start would refuse is not written, and the old one stays.
TEST(FileStores, StoreOverTheSizeLimitIsNotWritten) {
    RecordingLog log;
    fs::path dir = freshDir("bigwrite");
    FileStores stores(dir, log);
    ASSERT_TRUE(stores.save("s", {{"v", "old"}}));
    // The string alone fills the limit, so the key, quotes and braces around it push the text
    // over.
    EXPECT_FALSE(stores.save("s", {{"v", std::string(kMaxStoreBytes, 'x')}}));
    EXPECT_EQ(stores.load("s"), nlohmann::json({{"v", "old"}}));
    EXPECT_EQ(log.lines.size(), 1u);
    fs::remove_all(dir);
}

// Temporary files that killed writes of other processes left are removed when the stores are made;
// nothing else is touched.
TEST(FileStores, StaleTemporaryFilesAreRemovedAtStart) {
    fs::path dir = freshDir("stale");
    // The leftovers must exist before the stores are made, as the cleaning happens in the
    // constructor.
    fs::create_directories(dir);
    std::string self = std::to_string(::getpid());
    std::string other = std::to_string(::getpid() + 1);
    // The names that go end in .json.tmp- and a number, with an optional second number after a
    // dash, and the first number is not our pid.
    const char* removed[] = {"s.json.tmp-1", "pellimore_lek_so_123s.json.tmp-424242", "s.json.tmp-77-3"};
    // Each name misses the pattern in one way: no temporary part, our own pid, letters or nothing
    // for the number, another marker, no .json, or letters for the second number.
    std::vector<std::string> kept = {"s.json",          "s.json.tmp-" + self, "s.json.tmp-abc", "s.json.tmp-",
                                     "s.json.corrupt-5", "s.txt.tmp-" + other, "s.json.tmp-7-x", "notes"};
    for (const char* name : removed) std::ofstream(dir / name) << "{}";
    for (const std::string& name : kept) std::ofstream(dir / name) << "{}";
    std::ofstream(dir / "victim") << "precious";
    // The name fits the pattern, but it is a link and not a plain file, so both it and its target
    // must stay.
    fs::create_symlink(dir / "victim", dir / ("l.json.tmp-" + other));
    kept.push_back("victim");
    kept.push_back("l.json.tmp-" + other);
    RecordingLog log;
    FileStores stores(dir, log);
    for (const char* name : removed) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(dir / name))) << name;
    EXPECT_EQ(log.count("stale temporary"), 3);
    // Together with the count above, this shows that the kept names are passed over without a log
    // line.
    EXPECT_EQ(log.lines.size(), 3u);
    fs::remove_all(dir);
}

TEST(FileStores, RefusesNamesThatLeaveTheFolder) {
    RecordingLog log;
    fs::path dir = freshDir("names");
    FileStores stores(dir, log);
    EXPECT_FALSE(stores.save("../escape", {{"a", 1}}));
    EXPECT_FALSE(stores.save("a/b", {{"a", 1}}));
    // Joined to the folder, the first name would have landed here, one level up.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.json"));
    fs::remove_all(dir);
}

TEST(FileStores, UnwritableFolderFailsWithALogLine) {
    RecordingLog log;
    fs::path dir = freshDir("unwritable");
    fs::create_directories(dir);
    std::ofstream(dir / "plain") << "x";
    // The path runs through a plain file, so the folder cannot be created whatever rights the user
    // has; taking away permissions would not stop root.
    FileStores stores(dir / "plain" / "data", log);
    // Drops whatever making the stores logged, so that the count below covers the two saves alone.
    // Each failed save logs its own line.
    log.lines.clear();
    EXPECT_FALSE(stores.save("s", {{"a", 1}}));
    EXPECT_FALSE(stores.save("s", {{"a", 2}}));
    EXPECT_EQ(log.lines.size(), 2u);
    fs::remove_all(dir);
}

// A process killed at any moment of a write leaves the old file or the new one, never a torn one.
TEST(FileStores, KillDuringWriteLeavesOldOrNewFile) {
    fs::path dir = freshDir("kill");
    fs::create_directories(dir);
    fs::path file = dir / "s.json";
    std::string oldText = nlohmann::json({{"v", "old"}}).dump();
    std::string error;
    // Put in place before the first round, so that a child killed before it finishes any write
    // still leaves a whole file to find.
    ASSERT_TRUE(writeFileAtomically(file, oldText, error)) << error;
    // Two megabytes make each write long enough for the kill to have a fair chance of landing
    // inside it.
    std::string big(2 * 1024 * 1024, 'n');
    std::string newText = nlohmann::json({{"v", big}}).dump();
    // The fixed seed gives the same series of delays in every run, though where each kill lands
    // still depends on scheduling.
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        // Must be fatal: a failed fork returns -1, and kill(-1, SIGKILL) would strike every
        // process we may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string e;
            // The child never leaves this loop, so it cannot go on into the rest of the test; only
            // the signal ends it.
            for (;;) writeFileAtomically(file, newText, e);
        }
        usleep(std::uniform_int_distribution<int>(0, 20000)(random));
        kill(child, SIGKILL);
        // Waits until the child is really gone, so nothing changes the file while it is read, and
        // no zombie is left.
        waitpid(child, nullptr, 0);
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_TRUE(text == oldText || text == newText) << "torn file of " << text.size() << " bytes";
    }
    fs::remove_all(dir);
}

// The analytics queue is appended to a plain file only: a link is refused once, a FIFO does not block.
TEST(AnalyticsFileAppend, RefusesLinksAndFilesThatAreNotPlain) {
    struct Row {
        const char* label;
        bool link;
        const char* why;
    };
    const Row rows[] = {{"link", true, "through the link"}, {"FIFO", false, "could not write"}};
    for (const Row& row : rows) {
        fs::path dir = freshDir("analytics");
        fs::create_directories(dir);
        fs::path victim = dir / "victim";
        std::ofstream(victim) << "precious";
        fs::path queue = dir / "analytics.jsonl";
        if (row.link) {
            fs::create_symlink(victim, queue);
        } else {
            // Nothing reads this FIFO, so an ordinary blocking open for writing would hang the
            // test instead of failing it.
            ASSERT_EQ(::mkfifo(queue.c_str(), 0644), 0);
        }
        Clock clock;
        RecordingLog log;
        AnalyticsFile file(queue, clock, log);
        file.call("logEvent", {"one"});
        // The second call shows whether the refusal is repeated: the link row allows one line in
        // total, the FIFO row only asks for at least one.
        file.call("logEvent", {"two"});
        std::ifstream in(victim);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "precious") << row.label;
        EXPECT_GE(log.count(row.why), 1) << row.label;
        if (row.link) {
            EXPECT_EQ(log.lines.size(), 1u) << row.label;
        }
        fs::remove_all(dir);
    }
}

TEST(AnalyticsFileAppend, TheQueueNeverGrowsPastItsCap) {
    fs::path dir = freshDir("analytics-cap");
    fs::create_directories(dir);
    fs::path queue = dir / "analytics.jsonl";
    fs::path older = dir / "analytics.jsonl.1";
    Clock clock;
    RecordingLog log;
    AnalyticsFile file(queue, clock, log);
    std::string padding(1000, 'x');
    for (int i = 0; i < 1200; ++i) file.call("logEvent", {"event " + std::to_string(i), {{"pad", padding}}});
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(queue), 512u << 10);
    EXPECT_LE(fs::file_size(older), 512u << 10);
    // The newest event is in the queue, whole; the oldest are gone.
    std::ifstream in(queue);
    std::string last, line;
    while (std::getline(in, line)) last = line;
    EXPECT_NE(last.find("event 1199"), std::string::npos);
    EXPECT_TRUE(nlohmann::json::accept(last));
    std::ifstream old(older);
    std::string first;
    std::getline(old, first);
    EXPECT_EQ(first.find("\"event 0\""), std::string::npos);
    EXPECT_EQ(log.lines.size(), 0u);
    fs::remove_all(dir);
}

}  // namespace pm
