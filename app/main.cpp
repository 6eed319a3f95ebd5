// quorvane: the game executable. See FrontEnd.h and the README for the options.
#include "FrontEnd.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // One heap for every thread: the navigation worker's buffers then reuse what a scene change
    // freed instead of growing pages of a heap of their own.
    mallopt(M_ARENA_MAX, 1);
#endif
    FrontEndOptions options;
    if (int code = ParseCommandLine(argc, argv, options)) return code < 0 ? kExitOk : code;
    StopOnSignals();
    return RunGame(options);
}
