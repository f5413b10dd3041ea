// Preloaded (LD_PRELOAD) into a program that tools/measure.sh measures; never
// part of the program itself. It wraps SDL_RenderPresent and keeps, in the
// file named by LITHONA_PROBE_FILE, one line that the script reads while the
// program runs:
//
//   SECONDS.NANOSECONDS PRESENTS CPU_MS FAULTS
//
// the wall-clock time (CLOCK_REALTIME, comparable with bash's $EPOCHREALTIME)
// at which the first frame had been presented, the number of frames
// presented so far, the CPU time the process (all its threads) had used
// by the end of the first present, in milliseconds: unlike the wall-clock
// time, it hardly grows when other work on the machine delays the program;
// and the page faults the process had taken by then (minor ones, pages
// touched for the first time: on a virtual machine each costs some
// microseconds, more on some processors than on others). The file is mapped
// shared, so updating it costs no system call per frame and does not disturb
// what is measured.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef bool (*PresentFunction)(SDL_Renderer*);

enum { kBoardSize = 96 };

static char* board;
static struct timespec first;
static struct timespec firstCpu;
static unsigned long long presents;
static long firstFaults;

__attribute__((constructor)) static void OpenBoard(void) {
  const char* path = getenv("LITHONA_PROBE_FILE");
  if (!path) return;
  const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (ftruncate(fd, kBoardSize) == 0) {
    void* mapped = mmap(NULL, kBoardSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped != MAP_FAILED) board = mapped;
  }
  close(fd);
}

bool SDL_RenderPresent(SDL_Renderer* renderer) {
  static PresentFunction present;
  if (!present) present = (PresentFunction)dlsym(RTLD_NEXT, "SDL_RenderPresent");
  const bool presented = present && present(renderer);
  if (++presents == 1) {
    clock_gettime(CLOCK_REALTIME, &first);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &firstCpu);
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) == 0) firstFaults = usage.ru_minflt;
  }
  if (board) {
    // Fixed width, so every update overwrites the whole line in place.
    char line[kBoardSize];
    const double cpuMs = (double)firstCpu.tv_sec * 1e3 + (double)firstCpu.tv_nsec / 1e6;
    const int length = snprintf(line, sizeof line, "%lld.%09ld %20llu %10.3f %10ld\n",
                                (long long)first.tv_sec, first.tv_nsec, presents, cpuMs, firstFaults);
    if (length > 0 && length < kBoardSize) {
      for (int i = 0; i < length; ++i)
        board[i] = line[i];
    }
  }
  return presented;
}
