// poprush: the game on the desktop, in a window or headless.

#include "desktop/DesktopHost.h"
#include "desktop/ProgramStart.h"
#include "desktop/balance/BalanceRun.h"

int main(int argc, char** argv) {
    ProgramStart program;
    int code = program.readCommandLine(argc, argv);
    if (code >= 0) {
        return code;
    }
    // Balance runs play in worker processes, each started on a records folder of its own.
    if (program.getOptions().balance) {
        return runBalance(program.getOptions());
    }
    DesktopHost host;
    code = program.start(host);
    return code >= 0 ? code : host.run(program);
}
