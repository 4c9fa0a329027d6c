#include "platform/mutex.h"

#include "platform/lasterror.h"
#include "platform/winuser.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace {

uint64_t Fnv1a(const std::string& s, uint64_t basis) {
  uint64_t h = basis;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

uint64_t Mix(const std::string& s) {
  // A second, unrelated hash (splitmix over the bytes) so that the pair collides only by
  // accident of both.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  for (unsigned char c : s) {
    h += c + 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
  }
  return h;
}

socklen_t MakeAddress(const std::string& name, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof(*addr));
  addr->sun_family = AF_UNIX;
  char text[80];
  int n = std::snprintf(text, sizeof(text), "lunoverte-mutex-%016llx%016llx",
                        (unsigned long long)Fnv1a(name, 0xcbf29ce484222325ull),
                        (unsigned long long)Mix(name));
  // Abstract namespace: a leading NUL, and the length says where the name ends.
  std::memcpy(addr->sun_path + 1, text, (size_t)n);
  return (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + n);
}

// Every descriptor a named mutex opens. Close-on-exec keeps them out of programs started
// with exec; a child made by fork alone (SDL's X11 message box does that) would still hold
// the listening socket, and with it the name, after the game ends. So each fork closes them
// in the child.
struct GuardFds {
  std::mutex m;
  std::set<int> fds;
};

GuardFds& Fds() {
  static GuardFds* g = new GuardFds;  // used by fork handlers until the process ends
  return *g;
}

void ForkPrepare() { Fds().m.lock(); }
void ForkParent() { Fds().m.unlock(); }
void ForkChild() {
  // The only thread in the child; the lock was taken before the fork, so the set is whole.
  for (int fd : Fds().fds) close(fd);
  Fds().fds.clear();
  Fds().m.unlock();
}

void InstallForkHandlers() {
  static std::once_flag once;
  std::call_once(once, [] { pthread_atfork(ForkPrepare, ForkParent, ForkChild); });
}

// Made and recorded under the lock, so that no fork falls in between.
int TrackedSocket() {
  InstallForkHandlers();
  std::lock_guard<std::mutex> lock(Fds().m);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0) Fds().fds.insert(fd);
  return fd;
}

bool TrackedPipe(int fds[2]) {
  InstallForkHandlers();
  std::lock_guard<std::mutex> lock(Fds().m);
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  Fds().fds.insert(fds[0]);
  Fds().fds.insert(fds[1]);
  return true;
}

// Closes a descriptor made by Track. The entry goes first so that a fork in between never
// closes a number that was reused.
void CloseTracked(int fd) {
  if (fd < 0) return;
  {
    std::lock_guard<std::mutex> lock(Fds().m);
    Fds().fds.erase(fd);
    close(fd);
  }
}

bool WaitReadable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) == 1;
}

// Reads one line ending in '\n' (dropped) within the time limit.
bool ReadLine(int fd, std::string* line, size_t maxLen, int ms) {
  line->clear();
  char c;
  while (line->size() <= maxLen) {
    if (!WaitReadable(fd, ms)) return false;
    ssize_t n = read(fd, &c, 1);
    if (n <= 0) return false;
    if (c == '\n') return true;
    line->push_back(c);
  }
  return false;
}

void WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += (size_t)n;
  }
}

struct MutexObject : KernelObject {
  std::string name;
  int fd = -1;  // bound and listening while this object made the name
  bool owned = false;
  int wake[2] = {-1, -1};
  std::thread listener;

  ~MutexObject() override {
    if (listener.joinable()) {
      char b = 0;
      (void)!write(wake[1], &b, 1);
      listener.join();
    }
    CloseTracked(wake[0]);
    CloseTracked(wake[1]);
    CloseTracked(fd);
  }

  bool Wait(DWORD) override { return true; }

  void Serve() {
    for (;;) {
      pollfd p[2] = {{fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
      if (poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (p[1].revents) return;
      if (!(p[0].revents & POLLIN)) continue;
      int c = -1;
      {
        std::lock_guard<std::mutex> lock(Fds().m);
        c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) Fds().fds.insert(c);
      }
      if (c < 0) continue;
      std::string line;
      std::string reply = "1\n";
      if (ReadLine(c, &line, name.size() + 16, 1000) && line == "activate " + name) {
        if (RequestWindowActivation(GetProcessMainWindow())) reply = "0\n";
      }
      WriteAll(c, reply);
      CloseTracked(c);
    }
  }
};

}  // namespace

HANDLE CreateMutexA(void*, BOOL initialOwner, LPCSTR name) {
  auto* m = new MutexObject;
  if (!name) {
    // An unnamed mutex is private to the process and always new.
    m->owned = initialOwner != FALSE;
    SetLastError(ERROR_SUCCESS);
    return m;
  }
  m->name = name;
  sockaddr_un addr;
  socklen_t len = MakeAddress(m->name, &addr);
  int fd = TrackedSocket();
  if (fd < 0) {
    delete m;
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  if (bind(fd, (sockaddr*)&addr, len) != 0) {
    int err = errno;
    CloseTracked(fd);
    if (err == EADDRINUSE) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return m;
    }
    delete m;
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  if (listen(fd, 8) != 0 || !TrackedPipe(m->wake)) {
    CloseTracked(fd);
    delete m;
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  m->fd = fd;
  m->owned = initialOwner != FALSE;
  m->listener = std::thread([m] { m->Serve(); });
  SetLastError(ERROR_SUCCESS);
  return m;
}

BOOL ReleaseMutex(HANDLE mutex) {
  auto* m = dynamic_cast<MutexObject*>(static_cast<KernelObject*>(mutex));
  if (!m || !m->owned) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  m->owned = false;
  return TRUE;
}

int RequestMutexHolderActivation(LPCSTR name) {
  if (!name) return 1;
  sockaddr_un addr;
  socklen_t len = MakeAddress(name, &addr);
  int fd = TrackedSocket();
  if (fd < 0) return 1;
  int result = 1;
  if (connect(fd, (sockaddr*)&addr, len) == 0) {
    WriteAll(fd, std::string("activate ") + name + "\n");
    std::string reply;
    if (ReadLine(fd, &reply, 8, 2000) && reply == "0") result = 0;
  }
  CloseTracked(fd);
  return result;
}
