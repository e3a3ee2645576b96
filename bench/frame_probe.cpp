// Preloaded into both programs of the whole-process benchmark (LD_PRELOAD), so the game
// and the bare SDL program are measured by the same hands: it wraps SDL_RenderPresent to
// note the first presented frame, and counts malloc, calloc and realloc on the main
// thread and on all threads, and operator new on the main thread. The drivers allocate
// with malloc; operator new (which also comes through malloc) is mostly our own code.
//
// Lines written to the descriptor in BW_PROBE_FD:
//   first-frame mono=S cpu=S          after the first present returns
//   first-content mono=S              after the first present with something copied to it,
//                                     or, without a copy, more than one colour in its pixels
//   steady frames=N mono=S cpu=S allocs-main=A allocs-all=A news-main=A presents=P
//                                     at exit: from present BW_PROBE_STEADY_FROM to the last;
//                                     P counts every present of the run
//   frametimes p50=MS p99=MS max=MS over16=N late33=N
//                                     at exit, over every frame after the first: the time
//                                     between presents less the time slept in SDL_Delay
//                                     (the pacing); late33 counts frames over 33 ms that
//                                     came more than a second after the first present
// mono is CLOCK_MONOTONIC, cpu the process's user+sys time, both in seconds.
//
// With BW_PROBE_TRACE=FILE it also writes every frame as "present seconds-since-first ms"
// to FILE at exit: which frames are slow, and when in the session they come. With
// BW_PROBE_SHOTS="N,M,..." and BW_PROBE_SHOT_DIR=DIR it saves what presents N, M... show
// as DIR/shot-N.ppm (read back before the present; those frames' times are not real).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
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
char g_tracePath[4096] = "";
char g_shots[1024] = "";
char g_shotDir[4096] = "";
long g_steadyFrom = 1;
long g_frames = 0;
Snapshot g_from, g_last;

// Frame times in static storage: the probe must not allocate while it measures.
constexpr long kMaxFrameTimes = 1L << 17;
double g_frameMs[kMaxFrameTimes];
double g_frameAt[kMaxFrameTimes];
long g_frameTimes = 0;
double g_firstMono = 0, g_lastPresent = 0, g_slept = 0;
long g_copies = 0;
bool g_contentSaid = false;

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
  if (const char* trace = std::getenv("BW_PROBE_TRACE")) std::snprintf(g_tracePath, sizeof g_tracePath, "%s", trace);
  if (const char* shots = std::getenv("BW_PROBE_SHOTS")) std::snprintf(g_shots, sizeof g_shots, ",%s,", shots);
  if (const char* dir = std::getenv("BW_PROBE_SHOT_DIR")) std::snprintf(g_shotDir, sizeof g_shotDir, "%s", dir);
  // Whatever this process starts is not measured, and must not write to our descriptor.
  unsetenv("LD_PRELOAD");
  unsetenv("BW_PROBE_FD");
  unsetenv("BW_PROBE_TRACE");
  unsetenv("BW_PROBE_SHOTS");
  unsetenv("BW_PROBE_SHOT_DIR");
}

// What the renderer holds now, as a binary PPM, when this present was asked for.
void MaybeShoot(void* renderer, long present) {
  if (!g_shots[0] || !g_shotDir[0]) return;
  char tag[32];
  std::snprintf(tag, sizeof tag, ",%ld,", present);
  if (!std::strstr(g_shots, tag)) return;
  using Size = int (*)(void*, int*, int*);
  using Read = int (*)(void*, const void*, unsigned int, void*, int);
  static Size size = reinterpret_cast<Size>(dlsym(RTLD_DEFAULT, "SDL_GetRendererOutputSize"));
  static Read read = reinterpret_cast<Read>(dlsym(RTLD_DEFAULT, "SDL_RenderReadPixels"));
  int w = 0, h = 0;
  if (!size || !read || size(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
  constexpr unsigned int kArgb8888 = 0x16362004;  // SDL_PIXELFORMAT_ARGB8888
  unsigned char* pixels = static_cast<unsigned char*>(std::malloc(size_t(w) * size_t(h) * 4));
  if (!pixels) return;
  if (read(renderer, nullptr, kArgb8888, pixels, w * 4) == 0) {
    char path[4200];
    std::snprintf(path, sizeof path, "%s/shot-%ld.ppm", g_shotDir, present);
    if (FILE* f = std::fopen(path, "wb")) {
      std::fprintf(f, "P6\n%d %d\n255\n", w, h);
      for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        const unsigned char rgb[3] = {pixels[i * 4 + 2], pixels[i * 4 + 1], pixels[i * 4]};
        std::fwrite(rgb, 1, 3, f);
      }
      std::fclose(f);
    }
  }
  std::free(pixels);
}

// Whether the frame about to be presented holds more than one colour. The game draws much
// of a frame straight into the window surface (its own blits), which no SDL_RenderCopy
// shows: its pixels are what tell. Read only until the first content is seen.
bool ShowsMoreThanOneColour(void* renderer) {
  using Size = int (*)(void*, int*, int*);
  using Read = int (*)(void*, const void*, unsigned int, void*, int);
  static Size size = reinterpret_cast<Size>(dlsym(RTLD_DEFAULT, "SDL_GetRendererOutputSize"));
  static Read read = reinterpret_cast<Read>(dlsym(RTLD_DEFAULT, "SDL_RenderReadPixels"));
  int w = 0, h = 0;
  if (!size || !read || size(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  constexpr unsigned int kArgb8888 = 0x16362004;  // SDL_PIXELFORMAT_ARGB8888
  const size_t n = size_t(w) * size_t(h);
  auto* pixels = static_cast<unsigned int*>(__libc_malloc(n * 4));  // not one of the program's
  if (!pixels) return false;
  bool more = false;
  if (read(renderer, nullptr, kArgb8888, pixels, w * 4) == 0)
    for (size_t i = 1; i < n && !more; ++i) more = pixels[i] != pixels[0];
  std::free(pixels);
  return more;
}

void WriteTrace() {
  if (!g_tracePath[0]) return;
  const int fd = open(g_tracePath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char line[128];
  for (long i = 0; i < g_frameTimes; ++i) {
    const int n = std::snprintf(line, sizeof line, "%ld %.4f %.3f\n", i + 2, g_frameAt[i] - g_firstMono, g_frameMs[i]);
    if (n > 0) (void)!write(fd, line, size_t(n));
  }
  close(fd);
}

__attribute__((destructor)) void Finish() {
  char line[256];
  const Snapshot& a = g_from;
  const Snapshot& b = g_last;
  int n = std::snprintf(line, sizeof line,
                        "steady frames=%ld mono=%.6f cpu=%.6f allocs-main=%lu allocs-all=%lu news-main=%lu presents=%ld\n",
                        b.frame - a.frame, b.mono - a.mono, b.cpu - a.cpu, b.allocsMain - a.allocsMain,
                        b.allocsAll - a.allocsAll, b.newsMain - a.newsMain, g_frames);
  Say(line, n);
  WriteTrace();  // before the sort below reorders the times
  if (g_frameTimes > 0) {
    long over16 = 0, late33 = 0;
    for (long i = 0; i < g_frameTimes; ++i) {
      over16 += g_frameMs[i] > 1000.0 / 60.0;
      late33 += g_frameMs[i] > 33.0 && g_frameAt[i] - g_firstMono > 1.0;
    }
    std::sort(g_frameMs, g_frameMs + g_frameTimes);
    auto at = [](double q) { return g_frameMs[std::min(g_frameTimes - 1, long(q * double(g_frameTimes)))]; };
    n = std::snprintf(line, sizeof line, "frametimes p50=%.3f p99=%.3f max=%.3f over16=%ld late33=%ld\n", at(0.5),
                      at(0.99), g_frameMs[g_frameTimes - 1], over16, late33);
    Say(line, n);
  }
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

void SDL_Delay(unsigned int ms) {
  using Delay = void (*)(unsigned int);
  static Delay real = reinterpret_cast<Delay>(dlsym(RTLD_NEXT, "SDL_Delay"));
  const double before = Mono();
  if (real) real(ms);
  g_slept += Mono() - before;
}

// What draws: a present after none of these is content only if its pixels say so.
int SDL_RenderCopy(void* r, void* t, const void* src, const void* dst) {
  using Copy = int (*)(void*, void*, const void*, const void*);
  static Copy real = reinterpret_cast<Copy>(dlsym(RTLD_NEXT, "SDL_RenderCopy"));
  ++g_copies;
  return real ? real(r, t, src, dst) : -1;
}

int SDL_RenderCopyEx(void* r, void* t, const void* src, const void* dst, double angle, const void* centre, int flip) {
  using Copy = int (*)(void*, void*, const void*, const void*, double, const void*, int);
  static Copy real = reinterpret_cast<Copy>(dlsym(RTLD_NEXT, "SDL_RenderCopyEx"));
  ++g_copies;
  return real ? real(r, t, src, dst, angle, centre, flip) : -1;
}

int SDL_RenderCopyF(void* r, void* t, const void* src, const void* dst) {
  using Copy = int (*)(void*, void*, const void*, const void*);
  static Copy real = reinterpret_cast<Copy>(dlsym(RTLD_NEXT, "SDL_RenderCopyF"));
  ++g_copies;
  return real ? real(r, t, src, dst) : -1;
}

int SDL_RenderCopyExF(void* r, void* t, const void* src, const void* dst, double angle, const void* centre, int flip) {
  using Copy = int (*)(void*, void*, const void*, const void*, double, const void*, int);
  static Copy real = reinterpret_cast<Copy>(dlsym(RTLD_NEXT, "SDL_RenderCopyExF"));
  ++g_copies;
  return real ? real(r, t, src, dst, angle, centre, flip) : -1;
}

void SDL_RenderPresent(void* renderer) {
  using Present = void (*)(void*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  MaybeShoot(renderer, g_frames + 1);
  double looked = 0;  // the probe's own read-back, taken out of the times below
  // Never in the steady stretch: a program that only clears (the copy's yardstick) would
  // be read back there every frame.
  if (!g_contentSaid && g_copies == 0 && g_frames + 1 < g_steadyFrom) {
    const double before = Mono();
    if (ShowsMoreThanOneColour(renderer)) g_copies = 1;
    looked = Mono() - before;
  }
  if (real) real(renderer);
  ++g_frames;
  const double now = Mono() - looked;
  g_slept += looked;
  if (g_frames == 1) {
    char line[128];
    Say(line, std::snprintf(line, sizeof line, "first-frame mono=%.6f cpu=%.6f\n", now, Cpu()));
    g_firstMono = now;
  } else if (g_frameTimes < kMaxFrameTimes) {
    g_frameMs[g_frameTimes] = (now - g_lastPresent - g_slept) * 1e3;
    g_frameAt[g_frameTimes++] = now;
  }
  if (g_copies > 0 && !g_contentSaid) {
    g_contentSaid = true;
    char line[128];
    Say(line, std::snprintf(line, sizeof line, "first-content mono=%.6f\n", now));
  }
  g_copies = 0;
  g_slept = 0;
  g_lastPresent = now;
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
