// quorvane: the game executable. See FrontEnd.h and the README for the options.
#include "FrontEnd.h"

int main(int argc, char** argv) {
    FrontEndOptions options;
    if (int code = ParseCommandLine(argc, argv, options)) return code < 0 ? kExitOk : code;
    StopOnSignals();
    return RunGame(options);
}
