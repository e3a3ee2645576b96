/*
 * Learns which renderer OpenGL has here, in a child process where one can be had, and holds the
 * answer in a movable object that owns the child and its pipe. The child forked by Start() writes
 * the name to the pipe and exits; Result() reads until the pipe closes, and Reap() collects the
 * child. A recalled or CPU-only probe is answered from the start and has no child. The flags tell
 * Remember() what may be written down: a guess, a timeout or a crash is not.
 */
#include "engine/sdl/GlProbe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/sdl/GlMemory.h"

namespace eng::sdl {

std::string CurrentGlRenderer() {
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  if (!SDL_GL_GetCurrentContext()) return {};
  // The lookup goes through SDL and needs the current context checked above; glGetString may
  // itself give null.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// A context alone costs a fraction of SDL's GL renderer, which compiles its shaders first
// (about 40 ms on llvmpipe), only to be closed when GL fills on the CPU.
std::string ProbeGlRendererHere() {
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return {};
  std::string name;
  if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
    // A new context is current at once, which CurrentGlRenderer() relies on. The name is copied
    // before the context that owns the text goes.
    name = CurrentGlRenderer();
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(window);
  return name;
}

// Doubt gives false, since true means that nobody asks GL: a /dev that cannot be opened counts as
// one that may hold a GPU.
bool GlOnlyOnCpuHere() {
  // A remote X display or indirect GLX draws on the other end's GPU.
  if (const char* indirect = std::getenv("LIBGL_ALWAYS_INDIRECT"); indirect && *indirect) return false;
  if (const char* display = std::getenv("DISPLAY"); display && *display) {
    const std::string_view d(display);
    // The part before the last colon: ":0" gives an empty host and "unix:0" gives "unix", both
    // local; "box:10.0" gives "box", taken as remote.
    const std::string_view host = d.substr(0, d.rfind(':'));
    if (!host.empty() && host != "unix" && host.front() != '/') return false;
  }
  std::error_code ec;
  if (std::filesystem::exists("/dev/dri", ec) || ec) return false;
  std::filesystem::directory_iterator it("/dev", ec), end;
  if (ec) return false;
  for (; it != end; it.increment(ec)) {
    if (ec) return false;
    const std::string name = it->path().filename().string();
    for (std::string_view gpu : {"nvidia", "dxg", "mali", "kgsl", "galcore", "pvr"})
      if (name.rfind(gpu, 0) == 0) return false;
  }
  return true;
}

// The answer stays empty, as when GL does not start; onlyCpu() tells the two apart.
GlProbe GlProbe::OnlyCpu() {
  GlProbe probe;
  probe.answered_ = true;
  probe.onlyCpu_ = true;
  return probe;
}

GlProbe GlProbe::RecallOrStart(const std::filesystem::path& memory) {
  std::string identity = GlIdentityHere();
  if (std::optional<std::string> gl = RecallGlRenderer(memory, identity)) {
    GlProbe probe;
    probe.answered_ = true;
    probe.recalled_ = true;
    probe.answer_ = std::move(*gl);
    probe.memory_ = memory;
    probe.identity_ = std::move(identity);
    return probe;
  }
  GlProbe probe = Start();
  probe.memory_ = memory;
  probe.identity_ = std::move(identity);
  return probe;
}

void GlProbe::Remember() {
  // A probe from plain Start() has no identity and no file to write to.
  if (remembered_ || !answered_ || recalled_ || onlyCpu_ || unsure_ || identity_.empty()) return;
  remembered_ = true;
  RememberGlRenderer(memory_, identity_, answer_);
}

void GlProbe::Correct(std::string gl) {
  answer_ = std::move(gl);
  answered_ = true;
  // Clearing recalled_ is what lets Remember() write the new name over the old one.
  if (!recalled_) return;
  recalled_ = false;
  remembered_ = false;
}

GlProbe GlProbe::Start() {
  GlProbe probe;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    Log::Warning("GL probe: no pipe; asking in the game's own process");
    return probe;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string name;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) name = ProbeGlRendererHere();
    for (size_t at = 0; at < name.size();) {
      const ssize_t n = write(fds[1], name.data() + at, name.size() - at);
      if (n <= 0) break;
      at += size_t(n);
    }
    _exit(0);  // no SDL_Quit, no exit handlers: they belong to the game
  }
  // The parent's write end has to go: Result() sees the end of the pipe only once no process holds
  // that end open.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    Log::Warning("GL probe: no child process; asking in the game's own process");
    return probe;
  }
  probe.pid_ = pid;
  probe.fd_ = fds[0];
  return probe;
}

GlProbe::~GlProbe() { Reap(true); }

// The members have their defaults by now, so the assignment's Reap() finds no child to end.
GlProbe::GlProbe(GlProbe&& other) noexcept { *this = std::move(other); }

GlProbe& GlProbe::operator=(GlProbe&& other) noexcept {
  if (this == &other) return *this;
  Reap(true);
  pid_ = other.pid_;
  fd_ = other.fd_;
  answered_ = other.answered_;
  onlyCpu_ = other.onlyCpu_;
  recalled_ = other.recalled_;
  unsure_ = other.unsure_;
  remembered_ = other.remembered_;
  memory_ = std::move(other.memory_);
  identity_ = std::move(other.identity_);
  answer_ = std::move(other.answer_);
  // Otherwise the moved-from probe's destructor would kill the child that now belongs to this one.
  other.pid_ = -1;
  other.fd_ = -1;
  return *this;
}

std::string GlProbe::Result(int timeoutMs) {
  if (answered_) return answer_;
  answered_ = true;
  if (pid_ <= 0) return answer_ = ProbeGlRendererHere();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[256];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      Log::Warning("GL probe: no answer within " + std::to_string(timeoutMs) + " ms; taken as no GL");
      answer_.clear();
      unsure_ = true;  // a busy moment, not an answer to keep
      Reap(true);
      return answer_;
    }
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // After a timeout or a poll error the deadline check at the top decides whether to go on.
    if (ready <= 0) continue;
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the child has said all it will
    answer_.append(buffer, size_t(n));
  }
  int status = 0;
  // The pipe has ended, so the child is on its way out and is not killed; its status shows whether
  // a signal cut the answer short.
  Reap(false, &status);
  if (WIFSIGNALED(status)) {
    Log::Warning("GL probe: the child asking OpenGL died of signal " + std::to_string(WTERMSIG(status)) +
                 "; taken as no GL");
    answer_.clear();
    unsure_ = true;  // asked again next launch
  }
  return answer_;
}

void GlProbe::Reap(bool end, int* status) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  // This guard also keeps kill() from getting -1, which would signal every process it may reach.
  if (pid_ <= 0) return;
  if (end) kill(pid_, SIGKILL);
  int ignored = 0;
  while (waitpid(pid_, status ? status : &ignored, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace eng::sdl
