/*
 * Turns the command line into options and hands over to one of three functions: show a save file,
 * write one, or run the game. The parser fills the bound variables, so whatever reads them comes
 * after the parse. The chosen function's result becomes the exit status.
 */
#include "Options.h"
#include "Runner.h"
#include "SaveCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    // The parser keeps references to these fields, so the object has to outlive the parse.
    jetwash::Options options;
    CLI::App app{"Jetwash: a first-person pressure-washing game"};
    app.add_option(
        "--data-dir", options.dataDir,
        "Directory for saves and settings (default: $XDG_DATA_HOME/jetwash or ~/.local/share/jetwash)");
    app.add_option("--content-dir", options.contentDir,
                   "Directory of the designer content (default: $JETWASH_CONTENT_DIR, else the source tree's content/)");
    app.add_flag("--verbose", options.verbose,
                 "Keep the debug log on (the game switches it off at start-up)");
    app.add_flag("--headless", options.headless,
                 "No window, GPU or sound: run the frame loop at a fixed 60 frames per game second, as fast "
                 "as possible");
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    std::string windowSize;
    app.add_option("--window", windowSize, "Window size in points, WxH (default 1280x720)")
        ->check(
            [](const std::string& _text)
            {
                // The parser takes an empty string as acceptance and other text as the error
                // message. The numbers are dropped here and read again after the parse.
                int w = 0;
                int h = 0;
                return jetwash::ParseWindowSize(_text, w, h) ? std::string()
                                                             : std::string("expected WxH, e.g. 1280x720");
            });
    app.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 toggles)");
    app.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file on exit");
    app.add_flag("--sandbox", options.sandbox, "Open the rendering sandbox instead of the game");
    app.add_option("--sandbox-spray", options.sandboxSprayFrames,
                   "With --sandbox: aim at the crate and spray it for this many frames (for screenshots)")
        ->check(CLI::NonNegativeNumber);
    // Save inspector: `jetwash save show FILE`, `jetwash save put FILE < record.json`.
    CLI::App* save = app.add_subcommand("save", "Inspect or write a save file as JSON");
    // Exactly one of show and put must follow, so a bare save is refused.
    save->require_subcommand(1);
    // Both subcommands can share this variable because a run accepts just one of them.
    std::string saveFile;
    CLI::App* show = save->add_subcommand("show", "Print the record in FILE as JSON");
    show->add_option("FILE", saveFile, "Save file")->required();
    CLI::App* put = save->add_subcommand("put", "Write the JSON record read from stdin to FILE, atomically");
    put->add_option("FILE", saveFile, "Save file")->required();
    // Returns from main on bad arguments and also on --help, so nothing below runs in those cases.
    CLI11_PARSE(app, argc, argv);
    if (show->parsed())
    {
        return jetwash::ShowSaveFile(saveFile, std::cout, std::cerr);
    }
    if (put->parsed())
    {
        return jetwash::PutSaveFile(saveFile, std::cin, std::cerr, options.contentDir);
    }
    // Without --window the string is empty and the default size stays. Other text has already
    // passed the validator, so the result is not tested again.
    if (!windowSize.empty())
    {
        jetwash::ParseWindowSize(windowSize, options.windowWidth, options.windowHeight);
    }
    return jetwash::RunGame(options);
}
