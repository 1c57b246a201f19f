/*
 * Runs one download from the command line; arguments that do not parse print the usage and return
 * 2.
 */
#include <cstdio>
#include <string>

#include "net/netfetch/Netfetch.h"

int main(int argc, char** argv) {
    net::Netfetch::Options options;
    std::string error;
    if (!net::Netfetch::parse(argc, argv, &options, &error)) {
        std::fprintf(stderr, "netfetch: %s\n%s", error.c_str(), net::Netfetch::usage());
        return 2;
    }
    return net::Netfetch(options).run();
}
