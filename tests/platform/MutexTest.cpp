#include "platform/kernel.h"
#include "platform/lasterror.h"
#include "platform/mutex.h"
#include "platform/testing.h"
#include "platform/winuser.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

// Unique per run, so that parallel test processes never share a name.
std::string Name(const std::string& tail) {
  return "Z:+tmp+mutex-test-" + std::to_string(getpid()) + "+" + tail;
}

LRESULT PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

}  // namespace

TEST(NamedMutexTest, SecondCreateOfANameSeesItExistsUntilTheHolderCloses) {
  const std::string n = Name("a");
  HANDLE first = CreateMutexA(nullptr, TRUE, n.c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE second = CreateMutexA(nullptr, TRUE, n.c_str());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(ReleaseMutex(second));  // never owned
  CloseHandle(second);
  EXPECT_TRUE(ReleaseMutex(first));
  CloseHandle(first);
  HANDLE again = CreateMutexA(nullptr, TRUE, n.c_str());
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  CloseHandle(again);
}

TEST(NamedMutexTest, LongNamesThatShareTheirBeginningStayApart) {
  const std::string stem = Name(std::string(400, 'x'));
  HANDLE a = CreateMutexA(nullptr, TRUE, (stem + "1").c_str());
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE b = CreateMutexA(nullptr, TRUE, (stem + "2").c_str());
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  // Case matters, as in the name it came from.
  HANDLE c = CreateMutexA(nullptr, TRUE, (Name("Case")).c_str());
  HANDLE d = CreateMutexA(nullptr, TRUE, (Name("case")).c_str());
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  for (HANDLE h : {a, b, c, d}) CloseHandle(h);
}

TEST(NamedMutexTest, ActivationRequestRestoresAndRaisesTheHoldersMainWindow) {
  const std::string n = Name("activate");
  EXPECT_EQ(RequestMutexHolderActivation(n.c_str()), 1);  // nobody holds it
  HANDLE m = CreateMutexA(nullptr, TRUE, n.c_str());
  ASSERT_NE(m, nullptr);
  // No main window yet: the holder says so.
  if (!GetProcessMainWindow()) {
    EXPECT_EQ(RequestMutexHolderActivation(n.c_str()), 1);
  }

  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "MutexTestMain";
  RegisterClassExA(&wc);
  HWND main = CreateWindowExA(0, "MutexTestMain", "main", WS_CAPTION | WS_VISIBLE, 0, 0, 64, 64,
                              nullptr, nullptr, nullptr, nullptr);
  HWND main2 = GetProcessMainWindow();
  ASSERT_NE(main2, nullptr);
  ShowWindow(main2, SW_MINIMIZE);
  SetForegroundWindow(nullptr);
  ASSERT_TRUE(IsIconic(main2));

  EXPECT_EQ(RequestMutexHolderActivation(n.c_str()), 0);
  // The window's own thread carries the request out when it pumps.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_FALSE(IsIconic(main2));
  EXPECT_EQ(GetForegroundWindow(), main2);
  DestroyWindow(main);
  CloseHandle(m);
}

// A child process never keeps the name: neither one made by fork alone (as SDL's X11 message
// box is) nor one that runs another program. Once the game lets the name go, the next start
// owns it although the child still runs.
TEST(NamedMutexTest, ChildProcessesHoldNoPartOfTheName) {
  for (const bool exec : {false, true}) {
    const std::string n = Name(exec ? "child-exec" : "child-fork");
    HANDLE m = CreateMutexA(nullptr, TRUE, n.c_str());
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    int go[2], ready[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(go[1]);
      close(ready[0]);
      // The child runs on its own from here (fork handlers included) before the game lets go.
      (void)!write(ready[1], "r", 1);
      close(ready[1]);
      if (exec) {
        dup2(go[0], 0);
        execl("/bin/cat", "cat", (char*)nullptr);  // holds on until the pipe closes
        _exit(2);
      }
      char b;
      (void)!read(go[0], &b, 1);
      _exit(0);
    }
    close(go[0]);
    close(ready[1]);
    char r = 0;
    ASSERT_EQ(read(ready[0], &r, 1), 1);
    close(ready[0]);
    CloseHandle(m);
    HANDLE again = CreateMutexA(nullptr, TRUE, n.c_str());
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << (exec ? "exec" : "fork");
    CloseHandle(again);
    close(go[1]);
    int status = 0;
    waitpid(child, &status, 0);
  }
}
