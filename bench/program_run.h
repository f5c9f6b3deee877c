// Runs the real program (build/quillfin) in a fresh home with the swap-logging shim preloaded
// and reads from outside when it swapped its frames and how much memory it held.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ProgramRunOptions {
  std::string program;  // the aquarium executable
  std::string shim;     // the swap-logging LD_PRELOAD library
  std::string display;  // DISPLAY for the program
  // XDG_CACHE_HOME for the program, where Mesa keeps its compiled shaders; empty gives every
  // run a cold cache of its own, as on the very first start on a machine.
  std::string cacheDir;
  int llvmpipeThreads = 2;
  // Swaps to wait for after the first one before the measured seconds start (the help text
  // of the first 200 frames makes them slower than the rest of the run).
  int settleSwaps = 0;
  bool forceSoftware = true;  // llvmpipe even where a GPU driver exists
  bool fullMesh = false;      // --full-mesh: every fish with the full mesh
  int fish = -1;              // --fish N when 0 or more; else the fresh home's own counts
};

struct ProgramRun {
  double startupMs = 0;          // process start to the return of the first swap
  std::vector<uint64_t> swapNs;  // CLOCK_MONOTONIC time of every swap
  double peakRssMb = 0;          // VmHWM when the run was stopped
  // CPU time of the whole process (every thread) over the measured seconds, by frame swapped
  // in them; 0 when no frame was.
  double frameCpuMs = 0;
};

// Starts the program, waits for its first swap (at most 60 s) and then for settleSwaps more
// (at most 120 s), lets it run `seconds` more, then stops it. False with a reason on stderr if it
// never swapped.
bool RunProgram(const ProgramRunOptions& options, double seconds, ProgramRun& out);
