// Every call by which a change of the store touches its files is made to
// fail in turn, and the power is cut after every flush in turn: whatever
// happens, the store reads as it was or as the change left it, and the
// start-up check accepts it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/FileAccess.h"
#include "core/FileCheck.h"
#include "core/GamesFile.h"
#include "core/ImportDraws.h"
#include "core/Store.h"
#include "core/TicketBook.h"
#include "support/DirectoryTest.h"

namespace {

using FileFaultTest = DirectoryTest;

// What the calls do in a run: one fails, or the power goes after a number
// of flushes and nothing reaches the disk from then on.
struct Plan {
  int failAt = 0;       // the call that fails, from 1; 0 for none
  int error = 0;        // its errno; 0 for a write cut short by a full disk
  int powerOffAt = -1;  // the flush at which the power goes, from 0; -1 for never
  int calls = 0;
  int syncs = 0;
  bool diskFull = false;  // after a short write
  bool off = false;
};

Plan plan;

// What survives a power loss: the names as the directory was last flushed,
// and each file's content as it was last flushed.
std::map<std::string, ino_t> durableNames;
std::map<ino_t, std::string> durableContent;

std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void FlushNames() {
  durableNames.clear();
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    struct stat info {};
    const std::string name = entry.path().filename().string();
    if (lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) durableNames[name] = info.st_ino;
  }
}

void FlushEverything() {
  FlushNames();
  for (const auto& [name, inode] : durableNames) durableContent[inode] = Content(name);
}

// The directory as the machine finds it when the power is back.
void PowerBack() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
  for (const auto& [name, inode] : durableNames) {
    const auto content = durableContent.find(inode);
    DirectoryTest::WriteFile(name, content != durableContent.end() ? content->second : "");
  }
}

// Whether this call fails, and with errno set for it.
bool Fails() {
  ++plan.calls;
  if (plan.off) {
    errno = EIO;
    return true;
  }
  if (plan.calls != plan.failAt) return false;
  errno = plan.error;
  return true;
}

bool PowerGoes() {
  if (plan.off || plan.syncs++ != plan.powerOffAt) return false;
  plan.off = true;
  return true;
}

const FileAccess kFaulty{
    [](int directory, const char* name, int flags, mode_t mode) {
      return Fails() ? -1 : SystemFiles().open(directory, name, flags, mode);
    },
    [](int fd, void* buffer, size_t size) { return Fails() ? -1 : SystemFiles().read(fd, buffer, size); },
    [](int fd, const void* buffer, size_t size) -> ssize_t {
      const bool shortWrite = plan.error == 0 && plan.calls + 1 == plan.failAt && size > 1;
      if (plan.diskFull || (!shortWrite && Fails())) {
        errno = ENOSPC;
        return -1;
      }
      if (shortWrite) {
        ++plan.calls;
        plan.diskFull = true;
        return SystemFiles().write(fd, buffer, size / 2);
      }
      return SystemFiles().write(fd, buffer, size);
    },
    [](int fd) {
      if (Fails() || PowerGoes()) return errno = EIO, -1;
      const int done = SystemFiles().fsync(fd);
      struct stat info {};
      if (fstat(fd, &info) != 0) return done;
      if (S_ISDIR(info.st_mode)) FlushNames();
      if (S_ISREG(info.st_mode)) durableContent[info.st_ino] = Content("/proc/self/fd/" + std::to_string(fd));
      return done;
    },
    [](int fd) {
      if (Fails() || PowerGoes()) return errno = EIO, -1;
      FlushEverything();
      return SystemFiles().syncfs(fd);
    },
    [](int directory, const char* from, const char* to) {
      return Fails() ? -1 : SystemFiles().rename(directory, from, to);
    },
    [](int directory, const char* name) { return Fails() ? -1 : SystemFiles().unlink(directory, name); },
    [](int fd, int directory, const char* to) { return Fails() ? -1 : SystemFiles().link(fd, directory, to); },
};

Draw D(std::vector<int> numbers) { return *MakeDraw(Game645, numbers); }

Published Facts(int16_t year, int16_t bonus) { return {{year, 3, 1}, "", bonus}; }

// The store as every reader sees it.
struct StoreState {
  std::vector<std::vector<int16_t>> draws;
  std::vector<Published> facts;
  std::optional<TicketBook> tickets;  // nullopt for no book
  std::vector<UserGameSpec> games;
  bool operator==(const StoreState&) const = default;
};

std::optional<StoreState> ReadState() {
  const StoredDraws stored = Store().ReadAllPublished(Game645);
  if (stored.fault) return std::nullopt;
  StoreState state;
  for (const Draw& draw : stored.draws) state.draws.emplace_back(draw.Numbers().begin(), draw.Numbers().end());
  state.facts = stored.published;
  state.facts.resize(state.draws.size());  // no side file reads as nothing known of each draw
  Store reader;
  const TicketBookReading book = ReadTicketBook(reader.Directory());
  if (book.fault) return std::nullopt;
  if (book.exists) state.tickets = book.book;
  GamesFileReading games = ReadGamesFile(reader.Directory());
  if (games.fault) return std::nullopt;
  state.games = std::move(games.games);
  return state;
}

// Two draws, the second with its date and bonus number.
void WriteFixture() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
  DirectoryTest::WriteFreshInstallation();
  const Draw draws[] = {D({1, 2, 3, 4, 5, 6}), D({7, 8, 9, 10, 11, 12})};
  const Published facts[] = {{}, Facts(2020, 40)};
  Store store;
  ASSERT_FALSE(store.Write([&](StoreWriter& writer) {
    const DrawRecord records[] = {{1, draws[0], facts[0]}, {2, draws[1], facts[1]}};
    return writer.AppendRecords(Game645, 0, records, true);
  }));
  ASSERT_TRUE(Store().ReadAll(Game645).draws.size() == 2);  // and the index that readers leave
  ASSERT_FALSE(ChangeTicketBook(store, [](TicketBook& book) -> std::optional<Fault> {
    book.tickets.push_back({book.nextId++, &Game645, {{1, 2, 3, 4, 5, 6, 7}}, {{2020, 3, 1}, 0, 1}, 700, "EUR"});
    return std::nullopt;
  }));
}

// A change as each front end makes it, on the store given; true when it
// says it is done.
struct Change {
  const char* name;
  std::function<bool(Store&)> run;
};

const Change kChanges[] = {
    {"import",
     [](Store& store) {
       std::vector<ParsedDraw> file = {{D({1, 2, 3, 4, 5, 6}), 1},
                                       {D({7, 8, 9, 10, 11, 12}), 2, Facts(2020, 40)},
                                       {D({13, 14, 15, 16, 17, 18}), 3, Facts(2021, 41)},
                                       {D({19, 20, 21, 22, 23, 24}), 4}};
       return !ImportDraws(store, Game645, file, ImportRequest{}).fault;
     }},
    {"add",
     [](Store& store) {
       return !store.Write([](StoreWriter& writer) -> std::optional<Fault> {
         StoredDraws stored = writer.ReadForChange(Game645);
         if (stored.fault) return stored.fault;
         const Draw draw = D({30, 31, 32, 33, 34, 35});
         std::vector<DrawRecord> records = stored.Records();
         records.push_back({static_cast<int>(records.size() + 1), draw, Facts(2022, 1)});
         return writer.AppendRecords(Game645, stored.counter.count, records, true);
       });
     }},
    {"remove",
     [](Store& store) {
       RemovedDraws removed;
       return !store.RemoveLast(Game645, 1, removed);
     }},
    {"tickets add",
     [](Store& store) {
       return !ChangeTicketBook(store, [](TicketBook& book) -> std::optional<Fault> {
         book.tickets.push_back({book.nextId++, &Game645, {{8, 9, 10, 11, 12, 13}}, {{}, 2, 3}, 300, "EUR"});
         book.prizes.push_back({&Game645, {}, 2, 5, 200, "EUR"});
         return std::nullopt;
       });
     }},
    {"tickets remove",
     [](Store& store) {
       return !ChangeTicketBook(store, [](TicketBook& book) -> std::optional<Fault> {
         book.tickets.clear();
         return std::nullopt;
       });
     }},
    {"games add",
     [](Store& store) {
       PoolShape pool;
       ReadPoolText("6/1-45", pool);
       return !AddUserGame(store, {"mine", "", "", {pool}, true, {"6", "5+bonus", "5"}});
     }},
    {"the screens' entry",
     [](Store& store) {
       return !store.Write([&](StoreWriter& writer) -> std::optional<Fault> {
         // The screens refuse a counter they cannot read as a count.
         const CounterReading counter = store.ReadCounter(Game645);
         if (auto fault = CounterFault(Game645, counter)) return fault;
         const Draw draw = D({40, 41, 42, 43, 44, 45});
         return writer.Append(Game645, counter.count, std::span(&draw, 1));
       });
     }},
};

// Runs the change under the plan; the calls it made.
int RunPlanned(const Change& change, Plan planned, bool& done) {
  plan = planned;
  FlushEverything();
  {
    Store store;
    store.Directory().SetFileAccess(kFaulty);
    done = change.run(store);
  }
  return plan.calls;
}

struct Outcomes {
  std::optional<StoreState> before, after;
  int calls = 0, syncs = 0;
};

Outcomes Clean(const Change& change) {
  Outcomes outcomes;
  WriteFixture();
  outcomes.before = ReadState();
  bool done = false;
  outcomes.calls = RunPlanned(change, {}, done);
  outcomes.syncs = plan.syncs;
  EXPECT_TRUE(done) << change.name;
  outcomes.after = ReadState();
  EXPECT_TRUE(outcomes.after && outcomes.after != outcomes.before) << change.name;
  return outcomes;
}

void ExpectOldOrNew(const Outcomes& outcomes, bool done, const std::string& where) {
  const std::optional<StoreState> now = ReadState();
  EXPECT_TRUE(now == outcomes.before || now == outcomes.after) << where;
  if (done) {
    EXPECT_TRUE(now == outcomes.after) << where << ": done, but not as a clean run leaves it";
  }
  EXPECT_TRUE(CheckDataFiles(Store()).Passed()) << where;
}

TEST_F(FileFaultTest, AFailedCallLeavesTheOldStoreOrTheNew) {
  const std::pair<int, const char*> errors[] = {{ENOSPC, "no space"}, {EIO, "I/O error"}, {0, "short write"}};
  for (const Change& change : kChanges) {
    const Outcomes outcomes = Clean(change);
    for (int n = 1; n <= outcomes.calls; ++n) {
      for (const auto& [error, what] : errors) {
        WriteFixture();
        bool done = false;
        RunPlanned(change, {.failAt = n, .error = error}, done);
        ExpectOldOrNew(outcomes, done, std::string(change.name) + ", call " + std::to_string(n) + " failed: " + what);
      }
    }
  }
}

TEST_F(FileFaultTest, APowerLossLeavesTheOldStoreOrTheNew) {
  for (const Change& change : kChanges) {
    const Outcomes outcomes = Clean(change);
    ASSERT_GT(outcomes.syncs, 0) << change.name;
    for (int k = 0; k <= outcomes.syncs; ++k) {
      WriteFixture();
      bool done = false;
      RunPlanned(change, {.powerOffAt = k}, done);
      PowerBack();
      ExpectOldOrNew(outcomes, false, std::string(change.name) + ", power lost at flush " + std::to_string(k));
    }
  }
}

}  // namespace
