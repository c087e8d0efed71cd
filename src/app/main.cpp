#include <CLI/CLI.hpp>

#include <iostream>

#include "platform/Version.h"

int main(int argc, char** argv) {
    CLI::App app{"Islands: steer a growing group of island tiles across open water."};
    app.set_version_flag("--version", std::string{"islands "} + platform::Version());
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);
    std::cout << app.help();
    return 0;
}
