#pragma once
// What OpenGL runs on here ("llvmpipe (LLVM 15.0.6, 256 bits)"), for the "auto" renderer.
// Asking costs a GL context, and where GL is Mesa's CPU rasteriser that context loads about
// 50 MB of libraries (LLVM among them) that never unload: a game that then draws with SDL's
// software renderer would carry them to the end. So the window asks in a child process,
// started before the game boots (and before it starts any thread, as fork wants), and reads
// the answer when it opens; the child works while the game boots.
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace eng::sdl {

// GL_RENDERER of the current GL context; empty without one.
std::string CurrentGlRenderer();
// GL_RENDERER from a bare context in a tiny hidden window, asked in this process (video
// must be initialised); empty when GL does not start.
std::string ProbeGlRendererHere();
// True where GL can only fill on the CPU or not start: no GPU device node in /dev (DRM,
// NVIDIA, WSL's dxg, the ARM and Vivante blobs), a local display and no indirect GLX.
// Then "auto" goes to SDL's software renderer either way, and no one need ask GL.
bool GlOnlyOnCpuHere();

class GlProbe {
 public:
  GlProbe() = default;  // nothing asked: Result() asks in this process
  ~GlProbe();
  GlProbe(GlProbe&& other) noexcept;
  GlProbe& operator=(GlProbe&& other) noexcept;
  GlProbe(const GlProbe&) = delete;
  GlProbe& operator=(const GlProbe&) = delete;

  // Forks the child that asks. Call while the process has one thread; SDL video must not
  // be initialised yet (the child initialises its own).
  static GlProbe Start();
  // Answered without asking: GlOnlyOnCpuHere() said GL can only fill on the CPU.
  static GlProbe OnlyCpu();

  // The answer kept in `memory` (GlMemory.h) for this machine as it is now; else Start(),
  // and Remember() keeps the child's answer there.
  static GlProbe RecallOrStart(const std::filesystem::path& memory);
  // Once answered by asking: keeps the answer in the memory given to RecallOrStart.
  void Remember();
  // A recalled answer found wrong when the window opened: this one is remembered instead.
  void Correct(std::string gl);

  bool onlyCpu() const { return onlyCpu_; }
  bool recalled() const { return recalled_; }

  bool started() const { return pid_ > 0; }
  // The child's answer, waiting up to timeoutMs for it (then the child is ended); empty
  // when GL did not start there or the child died asking. Without a child, asks here.
  // Later calls give the same.
  std::string Result(int timeoutMs = 3000);

 private:
  void Reap(bool end, int* status = nullptr);  // end: the child is killed first

  pid_t pid_ = -1;
  int fd_ = -1;
  bool answered_ = false;
  bool onlyCpu_ = false;
  bool recalled_ = false;
  bool unsure_ = false;
  bool remembered_ = false;
  std::filesystem::path memory_;
  std::string identity_;
  std::string answer_;
};

}  // namespace eng::sdl
