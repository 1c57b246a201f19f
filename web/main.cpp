// poprush in a browser page: the same program as on the desktop, in the page's canvas.

#include "desktop/ProgramStart.h"
#include "web/WebPage.h"

int main(int argc, char** argv) {
    ProgramStart program;
    int code = program.readCommandLine(argc, argv);
    if (code >= 0) {
        return code;
    }
    WebPage page;
    code = program.start(page);
    if (code >= 0) {
        return code;
    }
    return page.run(program);
}
