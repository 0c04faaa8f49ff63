#include "core/DrawIndex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Store.h"
#include "support/DirectoryTest.h"

namespace {

using DrawIndexTest = DirectoryTest;

// A 6/45 draw of the same size whatever its last number (17 to 45).
std::string DrawText(int last) { return "11\r\n12\r\n13\r\n14\r\n15\r\n" + std::to_string(last) + "\r\n"; }

void WriteStore(const std::vector<int>& lasts) {
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
  DirectoryTest::WriteFreshInstallation();
  for (size_t n = 1; n <= lasts.size(); ++n)
    DirectoryTest::WriteFile("6col." + std::to_string(n), DrawText(lasts[n - 1]));
  DirectoryTest::WriteFile("max6.col", std::to_string(lasts.size()));
}

std::vector<int> Lasts(const std::vector<Draw>& draws) {
  std::vector<int> lasts;
  for (const Draw& draw : draws) lasts.push_back(draw.numbers[5]);
  return lasts;
}

// The draws as the index gives them, when it proves itself current.
std::optional<std::vector<int>> FromIndex(size_t count) {
  const Store store;
  std::vector<Draw> draws;
  const auto readDraw = [&](int n) { return store.ReadDraw(Game645, n); };
  if (!ReadIndexedDraws(store.Directory(), Game645, static_cast<int16_t>(count), readDraw, draws)) return std::nullopt;
  return Lasts(draws);
}

std::vector<int> ReadAll() {
  const StoredDraws stored = Store().ReadAll(Game645);
  EXPECT_FALSE(stored.fault);
  return Lasts(stored.draws);
}

// The same number of bytes written over the file's own, and its times set
// back to what they were: only the change time tells.
void EditInPlace(const std::string& name, const std::string& bytes) {
  struct stat before {};
  ASSERT_EQ(stat(name.c_str(), &before), 0);
  const int fd = open(name.c_str(), O_WRONLY);
  ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  close(fd);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
  struct stat after {};
  ASSERT_EQ(stat(name.c_str(), &after), 0);
  ASSERT_EQ(after.st_size, before.st_size);
  ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

void Patch(const std::string& name, size_t offset, const std::string& bytes) {
  std::string content = DirectoryTest::ReadFile(name);
  content.replace(offset, bytes.size(), bytes);
  DirectoryTest::WriteFile(name, content);
}

// Whatever changed behind the index's back, the answer is the files', and
// the index is written again to match them: a changed draw file is read
// anew beside the index, anything else makes the whole store read again. Each change is made both long
// after the index was written (its times prove it) and at once (within
// the clock tick that wrote the index, where only the content can tell).
TEST_F(DrawIndexTest, AChangeByAnyoneElseIsAnsweredFromTheFiles) {
  const std::string index = IndexFileName(Game645);
  struct Change {
    const char* what;
    std::function<void()> make;
    std::vector<int> after;
    bool reread = false;  // the index answers at once, the changed file read anew
  };
  const Change changes[] = {
      {"an edit in place of the same size, times set back",
       [] { EditInPlace("6col.2", DrawText(27)); },
       {20, 27, 22},
       true},
      {"a file replaced",
       [] {
         WriteFile("new", DrawText(28));
         std::filesystem::rename("new", "6col.3");
       },
       {20, 21, 28},
       true},
      {"the counter lowered", [] { WriteFile("max6.col", "2\r\n"); }, {20, 21}},
      {"a draw added by an older program",
       [] {
         WriteFile("6col.4", DrawText(29));
         WriteFile("max6.col", "4");
       },
       {20, 21, 22, 29}},
      {"an index of another format", [&] { Patch(index, 8, "\x02"); }, {20, 21, 22}},
      {"a damaged index", [&] { Patch(index, ReadFile(index).size() - 3, "\x2a"); }, {20, 21, 22}},
      {"a truncated index", [&] { std::filesystem::resize_file(index, ReadFile(index).size() / 2); }, {20, 21, 22}},
  };
  for (const Change& change : changes) {
    for (const bool later : {true, false}) {
      SCOPED_TRACE(std::string(change.what) + (later ? ", later" : ", at once"));
      WriteStore({20, 21, 22});
      // Older than the clock tick of the index's writing.
      if (later) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_EQ(ReadAll(), (std::vector<int>{20, 21, 22}));
      ASSERT_EQ(FromIndex(3), (std::vector<int>{20, 21, 22}));
      change.make();
      EXPECT_EQ(FromIndex(change.after.size()),
                change.reread ? std::optional(change.after) : std::optional<std::vector<int>>());
      EXPECT_EQ(ReadAll(), change.after);
      EXPECT_EQ(FromIndex(change.after.size()), change.after);
    }
  }
}

// A changed draw file that is no sound draw, or none at all, is never
// taken into the index: the whole read finds and reports it.
TEST_F(DrawIndexTest, AChangedFileThatIsNoSoundDrawIsLeftToTheWholeRead) {
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a number repeated", [] { WriteFile("6col.2", "11\r\n12\r\n13\r\n14\r\n15\r\n15\r\n"); }},
      {"no number", [] { WriteFile("6col.2", "x\r\n"); }},
      {"removed", [] { std::filesystem::remove("6col.2"); }},
      {"a directory",
       [] {
         std::filesystem::remove("6col.2");
         std::filesystem::create_directory("6col.2");
       }},
  };
  for (const auto& [what, make] : changes) {
    SCOPED_TRACE(what);
    WriteStore({20, 21, 22});
    EXPECT_EQ(ReadAll(), (std::vector<int>{20, 21, 22}));
    ASSERT_EQ(FromIndex(3), (std::vector<int>{20, 21, 22}));
    make();
    EXPECT_EQ(FromIndex(3), std::nullopt);
    EXPECT_TRUE(Store().ReadAll(Game645).fault);
  }
}

// A write through a shared mapping gives the file a new time only on the
// first write after its page was last written back: the second leaves it
// as the index recorded it, so a recent file is proved by its content.
TEST_F(DrawIndexTest, ASecondWriteThroughAMappingIsNotMissed) {
  WriteStore({20, 21, 22});
  const int fd = open("6col.2", O_RDWR);
  ASSERT_GE(fd, 0);
  void* page = mmap(nullptr, 24, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ASSERT_NE(page, MAP_FAILED);
  char* bytes = static_cast<char*>(page);
  bytes[21] = '5';  // "21" becomes "25", and the file its new time
  EXPECT_EQ(ReadAll(), (std::vector<int>{20, 25, 22}));
  struct stat before {
  }, after{};
  ASSERT_EQ(fstat(fd, &before), 0);
  bytes[21] = '7';
  ASSERT_EQ(fstat(fd, &after), 0);
  EXPECT_EQ(FromIndex(3), std::nullopt) << (before.st_ctim.tv_nsec == after.st_ctim.tv_nsec
                                                ? "the second write left no new time"
                                                : "");
  EXPECT_EQ(ReadAll(), (std::vector<int>{20, 27, 22}));
  munmap(page, 24);
  close(fd);
  EXPECT_EQ(ReadAll(), (std::vector<int>{20, 27, 22}));
}

// An index another user could have written is not believed: one of
// another owner's, or one its group or every user may write.
TEST_F(DrawIndexTest, AnIndexAnotherUserCouldHaveWrittenIsIgnored) {
  const std::string index = IndexFileName(Game645);
  WriteStore({20, 21, 22});
  EXPECT_EQ(ReadAll(), (std::vector<int>{20, 21, 22}));
  ASSERT_EQ(FromIndex(3), (std::vector<int>{20, 21, 22}));
  using std::filesystem::perms;
  for (const perms writer : {perms::group_write, perms::others_write}) {
    std::filesystem::permissions(index, writer, std::filesystem::perm_options::add);
    EXPECT_EQ(FromIndex(3), std::nullopt);
    std::filesystem::permissions(index, writer, std::filesystem::perm_options::remove);
    EXPECT_EQ(FromIndex(3), (std::vector<int>{20, 21, 22}));
  }
  if (geteuid() != 0) return;  // only root can give a file away
  ASSERT_EQ(chown(index.c_str(), 4242, 4242), 0);
  EXPECT_EQ(FromIndex(3), std::nullopt);
  EXPECT_EQ(ReadAll(), (std::vector<int>{20, 21, 22}));  // written anew, its own
  EXPECT_EQ(FromIndex(3), (std::vector<int>{20, 21, 22}));
}

// A store named in upper case is indexed too, but a file named as the
// program names it, put beside, is the one the store reads.
TEST_F(DrawIndexTest, AFileInTheWrittenCaseWinsOverTheIndexedOne) {
  WriteStore({});
  for (int n = 1; n <= 3; ++n) WriteFile("6COL." + std::to_string(n), DrawText(20 + n));
  WriteFile("max6.col", "3");
  EXPECT_EQ(ReadAll(), (std::vector<int>{21, 22, 23}));
  EXPECT_EQ(FromIndex(3), (std::vector<int>{21, 22, 23}));
  WriteFile("6col.2", DrawText(40));
  EXPECT_EQ(FromIndex(3), std::nullopt);
  EXPECT_EQ(ReadAll(), (std::vector<int>{21, 40, 23}));
}

// Draws added to a store named in capitals are named so too, with a
// listing of its names and without one, and the index still proves the
// store at once; a store in lower case stays so.
TEST_F(DrawIndexTest, NewDrawFilesTakeTheStoresLetterCase) {
  const Draw added[] = {*MakeDraw(Game645, std::vector<int>{1, 2, 3, 4, 5, 30}),
                        *MakeDraw(Game645, std::vector<int>{1, 2, 3, 4, 5, 31})};
  for (const bool capitals : {true, false}) {
    for (const bool listed : {true, false}) {
      const auto named = [&](std::string name) {
        for (char& ch : name) ch = capitals ? static_cast<char>(std::toupper(ch)) : ch;
        return name;
      };
      for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
      WriteFile(named("tizo.ini"), "\r\noff\r\n\r\n");
      WriteFile(named("max7.col"), "0");
      WriteFile(named("max6.col"), "2");
      for (int n = 1; n <= 2; ++n) WriteFile(named("6col." + std::to_string(n)), DrawText(20 + n));
      {
        Store store;
        std::optional<DirectoryListingScope> listing;
        if (listed) listing.emplace(store.Directory().Listing(), ListingRead::AtOnce);
        ASSERT_FALSE(store.Write([&](StoreWriter& writer) { return writer.Append(Game645, 2, added); }));
      }
      const std::string where = std::string(capitals ? "capitals" : "lower case") + (listed ? ", listed" : "");
      for (int n = 3; n <= 4; ++n) {
        EXPECT_TRUE(FileExists(named("6col." + std::to_string(n)))) << where << " " << n;
        EXPECT_FALSE(FileExists(capitals ? "6col." + std::to_string(n) : "6COL." + std::to_string(n))) << where;
      }
      EXPECT_EQ(ReadAll(), (std::vector<int>{21, 22, 30, 31})) << where;
      EXPECT_EQ(FromIndex(4), (std::vector<int>{21, 22, 30, 31})) << where;
    }
  }
}

// A store of many files in capitals is proved by one read of its names,
// which finds a twin named as written as surely as a lookup per file would.
TEST_F(DrawIndexTest, ATwinInAManyFileStoreInCapitalsIsFound) {
  constexpr int kDraws = 600;
  std::vector<int> lasts;
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
  WriteFile("TIZO.INI", "\r\noff\r\n\r\n");
  WriteFile("MAX7.COL", "0");
  for (int n = 1; n <= kDraws; ++n) {
    lasts.push_back(17 + n % 29);
    WriteFile("6COL." + std::to_string(n), DrawText(lasts.back()));
  }
  WriteFile("MAX6.COL", std::to_string(kDraws));
  EXPECT_EQ(ReadAll(), lasts);
  EXPECT_EQ(FromIndex(kDraws), lasts);
  for (const int n : {1, 377, kDraws}) {
    WriteFile("6col." + std::to_string(n), DrawText(16));
    std::vector<int> twinned = lasts;
    twinned[static_cast<size_t>(n - 1)] = 16;
    EXPECT_EQ(FromIndex(kDraws), std::nullopt) << n;
    EXPECT_EQ(ReadAll(), twinned) << n;
    std::filesystem::remove("6col." + std::to_string(n));
    EXPECT_EQ(ReadAll(), lasts) << n;
  }
}

// Only a name spelled as the program writes it, for a draw up to the
// count, is a twin; every such name is found, however many names the
// directory holds.
TEST_F(DrawIndexTest, DrawsNamedAsWrittenAreReadFromTheNames) {
  for (int n = 1; n <= 3000; ++n) WriteFile("6COL." + std::to_string(n), "x");
  for (const char* name : {"6col.1", "6col.2999", "6col.05", "6col.7x", "6col.3001", "6Col.8", "7col.9", "6col.0"})
    WriteFile(name, "x");
  const Store store;
  const auto named = DrawsNamedAsWritten(store.Directory().Descriptor(), Game645, 3000);
  ASSERT_TRUE(named);
  ASSERT_EQ(named->size(), 3001u);
  std::vector<size_t> found;
  for (size_t n = 0; n < named->size(); ++n) {
    if ((*named)[n] != 0) found.push_back(n);
  }
  EXPECT_EQ(found, (std::vector<size_t>{1, 2999}));
}

// Every change through the store leaves the index current, or none.
TEST_F(DrawIndexTest, TheStoresChangesKeepItCurrent) {
  WriteStore({20, 21, 22});
  ReadAll();
  Store store;
  const Draw added[] = {*MakeDraw(Game645, std::vector<int>{1, 2, 3, 4, 5, 30}),
                        *MakeDraw(Game645, std::vector<int>{1, 2, 3, 4, 5, 31})};
  ASSERT_FALSE(store.Write([&](StoreWriter& writer) { return writer.Append(Game645, 3, added); }));
  EXPECT_EQ(FromIndex(5), (std::vector<int>{20, 21, 22, 30, 31}));
  RemovedDraws removed;
  ASSERT_FALSE(store.RemoveLast(Game645, 2, removed));
  EXPECT_EQ(FromIndex(3), (std::vector<int>{20, 21, 22}));
  ASSERT_FALSE(store.EraseAll(Game645));
  EXPECT_FALSE(FileExists(IndexFileName(Game645)));
  // Nothing to carry on: an append to a store without an index leaves none.
  WriteStore({20});
  ASSERT_FALSE(store.Write([&](StoreWriter& writer) { return writer.Append(Game645, 1, added); }));
  EXPECT_FALSE(FileExists(IndexFileName(Game645)));
  EXPECT_EQ(ReadAll(), (std::vector<int>{20, 30, 31}));
  EXPECT_EQ(FromIndex(3), (std::vector<int>{20, 30, 31}));
}

// A reader that may not write answers from the files and leaves no index;
// a link in the index's place is never written through.
TEST_F(DrawIndexTest, NoIndexWhereItMayNotBeWritten) {
  WriteStore({20, 21});
  std::filesystem::create_directory("elsewhere");
  std::filesystem::create_symlink("elsewhere/target", IndexFileName(Game645));
  EXPECT_EQ(ReadAll(), (std::vector<int>{20, 21}));
  EXPECT_FALSE(FileExists("elsewhere/target"));
  EXPECT_TRUE(std::filesystem::is_symlink(IndexFileName(Game645)));
  std::filesystem::remove(IndexFileName(Game645));
  if (geteuid() == 0) return;  // root writes anyway
  std::filesystem::permissions(".", std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  EXPECT_EQ(ReadAll(), (std::vector<int>{20, 21}));
  std::filesystem::permissions(".", std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  EXPECT_FALSE(FileExists(IndexFileName(Game645)));
}

// Another process's hold on the store's lock file, as a description of
// its own (locks are kept per open file): gone with the object.
class OtherHolder {
 public:
  explicit OtherHolder(int operation) : fd_(open(kStoreLockFile, O_RDWR | O_CLOEXEC)) {
    held_ = fd_ >= 0 && flock(fd_, operation | LOCK_NB) == 0;
  }
  ~OtherHolder() {
    if (fd_ >= 0) close(fd_);
  }
  OtherHolder(const OtherHolder&) = delete;
  OtherHolder& operator=(const OtherHolder&) = delete;
  bool Held() const { return held_; }
  // Also writing the index, under the index's own lock.
  bool TakeIndexLock() {
    struct flock record {};
    record.l_type = F_WRLCK;
    record.l_len = 1;
    return fcntl(fd_, F_OFD_SETLK, &record) == 0;
  }

 private:
  int fd_;
  bool held_ = false;
};

// A reader holds its read lock from its first read to its last, whoever
// else reads beside it: no writer gets in, even after the other reader is
// gone. It writes the index beside another reader, but not beside one
// that is writing the index itself; then it answers from the files.
TEST_F(DrawIndexTest, AReaderKeepsItsLockBesideOtherReaders) {
  const std::string index = IndexFileName(Game645);
  for (const bool otherWritesIndex : {false, true}) {
    WriteStore({20, 21});
    const Store store;
    { const LockFile made(store.Directory(), kStoreLockFile, LockMode::Exclusive); }  // as any first write leaves it
    const LockFile read = store.ReadLock();
    ASSERT_TRUE(read.Held());
    {
      OtherHolder other(LOCK_SH);
      ASSERT_TRUE(other.Held());
      if (otherWritesIndex) {
        ASSERT_TRUE(other.TakeIndexLock());
      }
      EXPECT_EQ(Lasts(store.ReadAll(Game645).draws), (std::vector<int>{20, 21})) << otherWritesIndex;
    }
    EXPECT_EQ(FileExists(index), !otherWritesIndex);
    EXPECT_FALSE(OtherHolder(LOCK_EX).Held()) << otherWritesIndex;
    if (!otherWritesIndex) {
      EXPECT_EQ(FromIndex(2), (std::vector<int>{20, 21}));
    }
  }
}

}  // namespace
