// Preloaded into both programs of the whole-process benchmark (LD_PRELOAD), so the game
// and the bare SDL program are measured by the same hands: it wraps SDL_RenderPresent to
// note the first presented frame, and counts malloc, calloc and realloc on the main
// thread and on all threads, and operator new on the main thread. The drivers allocate
// with malloc; operator new (which also comes through malloc) is mostly our own code.
//
// Lines written to the descriptor in BW_PROBE_FD:
//   first-frame mono=S cpu=S          after the first present returns
//   steady frames=N mono=S cpu=S allocs-main=A allocs-all=A news-main=A
//                                     at exit: from present BW_PROBE_STEADY_FROM to the last
// mono is CLOCK_MONOTONIC, cpu the process's user+sys time, both in seconds.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}

namespace {

std::atomic<unsigned long> g_allocsAll{0};
std::atomic<unsigned long> g_allocsMain{0};
std::atomic<unsigned long> g_newsMain{0};
__thread bool t_main __attribute__((tls_model("initial-exec"))) = false;

struct Snapshot {
  long frame = 0;
  double mono = 0, cpu = 0;
  unsigned long allocsMain = 0, allocsAll = 0, newsMain = 0;
};

int g_fd = -1;
long g_steadyFrom = 1;
long g_frames = 0;
Snapshot g_from, g_last;

inline void Count() {
  g_allocsAll.fetch_add(1, std::memory_order_relaxed);
  if (t_main) g_allocsMain.fetch_add(1, std::memory_order_relaxed);
}

double Mono() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double Cpu() {
  rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

Snapshot Take() {
  return {g_frames, Mono(), Cpu(), g_allocsMain.load(std::memory_order_relaxed),
          g_allocsAll.load(std::memory_order_relaxed), g_newsMain.load(std::memory_order_relaxed)};
}

void Say(const char* line, int n) {
  if (g_fd >= 0 && n > 0) (void)!write(g_fd, line, size_t(n));
}

__attribute__((constructor)) void Start() {
  t_main = true;  // constructors run on the main thread
  if (const char* fd = std::getenv("BW_PROBE_FD")) {
    g_fd = std::atoi(fd);
    fcntl(g_fd, F_SETFD, FD_CLOEXEC);
  }
  if (const char* from = std::getenv("BW_PROBE_STEADY_FROM")) g_steadyFrom = std::atol(from);
  if (g_steadyFrom < 1) g_steadyFrom = 1;
  // Whatever this process starts is not measured, and must not write to our descriptor.
  unsetenv("LD_PRELOAD");
  unsetenv("BW_PROBE_FD");
}

__attribute__((destructor)) void Finish() {
  char line[256];
  const Snapshot& a = g_from;
  const Snapshot& b = g_last;
  int n = std::snprintf(line, sizeof line,
                        "steady frames=%ld mono=%.6f cpu=%.6f allocs-main=%lu allocs-all=%lu news-main=%lu\n",
                        b.frame - a.frame, b.mono - a.mono, b.cpu - a.cpu, b.allocsMain - a.allocsMain,
                        b.allocsAll - a.allocsAll, b.newsMain - a.newsMain);
  Say(line, n);
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}

void* calloc(size_t n, size_t size) {
  Count();
  return __libc_calloc(n, size);
}

void* realloc(void* p, size_t size) {
  Count();
  return __libc_realloc(p, size);
}

void SDL_RenderPresent(void* renderer) {
  using Present = void (*)(void*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (real) real(renderer);
  ++g_frames;
  if (g_frames == 1) {
    char line[128];
    Say(line, std::snprintf(line, sizeof line, "first-frame mono=%.6f cpu=%.6f\n", Mono(), Cpu()));
  }
  if (g_frames == g_steadyFrom) g_from = Take();
  if (g_frames >= g_steadyFrom) g_last = Take();
}

}  // extern "C"

// Plain and array new; the aligned and nothrow forms stay libstdc++'s (and come to malloc).
void* operator new(size_t size) {
  if (t_main) g_newsMain.fetch_add(1, std::memory_order_relaxed);
  void* p = malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
