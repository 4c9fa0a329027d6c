#include "engine/foundation/CSingleInstanceGuard.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/engine/foundation/FrameTestSupport.h"
#include "tests/engine/foundation/HelperProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
namespace hp = helper_process;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The first copy: holds the guard, shows its window minimised and reports when it has been
// restored and raised; then keeps running until it is killed.
int RunFirstCopy() {
  CSingleInstanceGuard guard;
  if (!guard.IsFirstInstance()) return 3;
  const std::string dir = Env("LUNO_GUARD_DIR"), tag = Env("LUNO_GUARD_TAG");
  frame_test::TestApp app;
  app.body = [&](frame_test::TestApp& a) {
    HWND h = a.GetHWnd();
    ShowWindow(h, SW_MINIMIZE);
    SetForegroundWindow(nullptr);
    a.PumpMessages();
    hp::WriteFile(dir + "/ready-" + tag, "");
    bool reported = false;
    for (;;) {
      a.PumpMessages();
      if (!reported && !a.GetWindow()->IsMinimized() && !IsIconic(h) &&
          GetForegroundWindow() == h) {
        hp::WriteFile(dir + "/activated-" + tag, "");
        reported = true;
      }
      a.WaitForStop(2);
    }
    return 0;
  };
  app.Run();
  return 4;
}

}  // namespace

TEST(HelperSingleInstance, Role) {
  const std::string role = hp::Role();
  if (role == "first") std::_Exit(RunFirstCopy());
  if (role == "second" || role == "probe") {
    CSingleInstanceGuard guard;
    // The second copy ends at once with 0, as WinMain does.
    std::_Exit(guard.IsFirstInstance() ? (role == "probe" ? 0 : 5) : (role == "probe" ? 6 : 0));
  }
  GTEST_SKIP() << "plays a role only when started by the single-instance test";
}

TEST(CSingleInstanceGuardTest, MutexNameIsThePathWithEveryBackslashReplaced) {
  struct Case {
    std::string path, name;
  };
  // Bytewise: the second byte of "ソ" (0x83 0x5C) is replaced too; the name is only ever
  // compared with itself.
  const std::string so = SJ("ソ");
  const Case cases[] = {
      {"C:\\Games\\app.exe", "C:+Games+app.exe"},
      {"Z:\\A\\b.EXE", "Z:+A+b.EXE"},
      {"Z:\\" + so + "\\x", "Z:+" + so.substr(0, 1) + "+" + "+x"},
      {"noslash", "noslash"},
  };
  for (const Case& c : cases) EXPECT_EQ(CSingleInstanceGuard::MakeMutexName(c.path), c.name);
}

TEST(CSingleInstanceGuardTest, ModulePathIsTheWholeProgramPath) {
  const std::string path = CSingleInstanceGuard::GetModulePath();
  EXPECT_EQ(path.rfind("Z:\\", 0), 0u);
  EXPECT_NE(path.find("\\test_foundation"), std::string::npos);
}

TEST(CSingleInstanceGuardTest, SecondCopyOfTheSamePathEndsAndActivatesTheFirst) {
  testing_hooks::UseRealClock();
  // Two links to this program: one the game, one another program of the same file name in
  // another directory. Links keep the path unique to this run.
  const fs::path root = fs::absolute("guard-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "other");
  const fs::path prog = root / "lunoverte", bystander = root / "other" / "lunoverte";
  for (const fs::path& p : {prog, bystander}) {
    std::error_code ec;
    fs::create_hard_link(hp::SelfPath(), p, ec);
    if (ec) fs::copy_file(hp::SelfPath(), p, ec);
    ASSERT_FALSE(ec) << ec.message();
  }
  const std::string dir = root.string();
  auto env = [&](const char* role, const char* tag) {
    return std::map<std::string, std::string>{
        {"LUNO_HELPER_ROLE", role}, {"LUNO_GUARD_DIR", dir}, {"LUNO_GUARD_TAG", tag}};
  };

  pid_t first = hp::Spawn(prog.string(), env("first", "game"));
  ASSERT_GT(first, 0);
  ASSERT_TRUE(hp::WaitForFile(dir + "/ready-game", 30000));
  pid_t other = hp::Spawn(bystander.string(), env("first", "other"));
  ASSERT_GT(other, 0);
  ASSERT_TRUE(hp::WaitForFile(dir + "/ready-other", 30000));  // another path: it runs too

  pid_t second = hp::Spawn(prog.string(), env("second", "second"));
  EXPECT_EQ(hp::WaitExit(second, 30000), 0);
  EXPECT_TRUE(hp::WaitForFile(dir + "/activated-game", 30000));
  EXPECT_FALSE(fs::exists(dir + "/activated-other"));

  // Once the first copy is gone, however it went, a new start is first again.
  kill(first, SIGKILL);
  EXPECT_EQ(hp::WaitExit(first, 30000), -1);
  pid_t probe = hp::Spawn(prog.string(), env("probe", "probe"));
  EXPECT_EQ(hp::WaitExit(probe, 30000), 0);

  kill(other, SIGKILL);
  hp::WaitExit(other, 30000);
  fs::remove_all(root);
}
