#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "core/InstanceLock.h"
#include "support/DirectoryTest.h"

namespace {

using InstanceLockTest = DirectoryTest;

// Whether another process could claim the directory now.
bool OtherProcessCanClaim(const std::filesystem::path& where) {
  const pid_t child = fork();
  if (child == 0) {
    std::filesystem::current_path(where);
    _exit(ClaimDataDirectory() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(InstanceLockTest, OneClaimPerDirectoryForTheLifeOfTheProcess) {
  std::filesystem::create_directory("a");
  std::filesystem::create_directory("b");
  EXPECT_TRUE(OtherProcessCanClaim("a"));  // a claim ends with its process
  EXPECT_TRUE(OtherProcessCanClaim("a"));
  std::filesystem::current_path("a");
  ASSERT_TRUE(ClaimDataDirectory());
  EXPECT_FALSE(OtherProcessCanClaim(directory / "a"));
  EXPECT_TRUE(OtherProcessCanClaim(directory / "b"));
  std::filesystem::create_directory_symlink(directory / "a", directory / "alias");
  EXPECT_FALSE(OtherProcessCanClaim(directory / "alias"));  // the same directory by another name
}

}  // namespace
