#include "Options.h"
#include "Runner.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv)
{
    jetwash::Options options;
    CLI::App app{"Jetwash: a first-person pressure-washing game"};
    app.add_option(
        "--data-dir", options.dataDir,
        "Directory for saves and settings (default: $XDG_DATA_HOME/jetwash or ~/.local/share/jetwash)");
    app.add_flag("--verbose", options.verbose,
                 "Keep the debug log on (the game switches it off at start-up)");
    app.add_flag("--headless", options.headless,
                 "No window, GPU or sound: run the frame loop at a fixed 60 frames per game second, as fast "
                 "as possible");
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);
    return jetwash::RunGame(options);
}
