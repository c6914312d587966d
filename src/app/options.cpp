/*
 * Turns the command-line words into a ParseResult: the options that were set, plus an error text
 * that stays empty when all is well. ParseOptions walks the words once from left to right, pulls
 * in the value of an option that takes one, and checks numbers through ParseNumber. The first bad
 * word ends the walk; rules between options are checked only after it, so the order of the words
 * doesn't matter to them. Nothing is printed or opened here: main reads the error before it looks
 * at any option, and prints UsageText beside it.
 */
#include "app/options.hpp"

#include <charconv>
#include <limits>

namespace app {
namespace {

// Succeeds only when the whole text is one number that fits T. from_chars skips no blanks and
// takes no plus sign, stops at the first foreign character and reports overflow through ec, so
// "12x", " 12" and a value too big for T all fail. For an unsigned T a minus sign fails as well.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size();
}

}  // namespace

// One string literal with static lifetime, so callers never free it. The ranges and scene names in
// it are repeated by hand in ParseOptions and must change together.
const char* UsageText() {
    return "usage: snake-arena [options]\n"
           "  --headless          no window, no sound; fixed 1/60 s frames\n"
           "  --frames N          stop after N frames and exit 0\n"
           "  --seed N            seed every random draw\n"
           "  --profile PATH      the profile store (default under $XDG_DATA_HOME/snake-arena/)\n"
           "  --match MODE        start-up, then straight into a match in MODE (0..4)\n"
           "  --scene NAME        start-up, then the scene NAME (Menu, Skins, BoosterShop, Game)\n"
           "  --window WxH        the window's size for this run only, e.g. 720x1280 (otherwise\n"
           "                      the window comes back as it was last time)\n"
           "  --autopilot         the player's snake steers itself\n"
           "  --dev               developer keys on\n"
           "  --touch             act as a touch device (joystick control)\n"
           "  --input FILE        play the frame-stamped input events in FILE\n"
           "  --screenshot PATH   write a PNG of the last frame before exiting (window builds)\n"
           "  --print-profile     print every stored key as key=value, sorted, and exit\n"
           "  --stats             print frame and simulation statistics at exit\n"
           "  --log PATH          write the game log to PATH, - for standard error (a window run\n"
           "                      keeps it in $XDG_STATE_HOME/snake-arena/snake-arena.log)\n"
           "  --report FILE       with --match: write the match's record to FILE (CSV) at exit\n"
           "  --record FILE       with --match: write a recording of the run to FILE at exit\n"
           "  --replay FILE       with --headless: play the run recorded in FILE (its seed, mode\n"
           "                      and input)\n"
           "  --help, --version\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A reference to the element, not to the position: it still names the option in error
        // texts after value has moved i on.
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            // A following word that starts with "--" counts as the next option, so "--seed
            // --stats" reports a missing value. A single dash passes, which "--log -" relies on;
            // "--frames -5" also gets through and is refused by the range check instead.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = "option " + a + " needs " + what;
                return nullptr;
            }
            // Steps i onto the value, so the loop doesn't read it again as an option.
            return &args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--touch") o.touch = true;
        else if (a == "--print-profile") o.printProfile = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--frames") {
            const std::string* v = value("a frame count");
            if (!v) return r;
            std::int64_t n = 0;
            // Zero is a valid count. Negatives are refused; main uses -1 for a run without a
            // limit.
            if (!ParseNumber(*v, n) || n < 0) { r.error = "--frames wants a whole number of frames, got '" + *v + "'"; return r; }
            o.frames = n;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return r;
            std::uint64_t n = 0;
            if (!ParseNumber(*v, n)) { r.error = "--seed wants a non-negative whole number, got '" + *v + "'"; return r; }
            o.seed = n;
        } else if (a == "--match") {
            const std::string* v = value("a game mode 0 to 4");
            if (!v) return r;
            int n = 0;
            if (!ParseNumber(*v, n) || n < 0 || n > 4) { r.error = "--match wants a game mode 0 to 4, got '" + *v + "'"; return r; }
            o.matchMode = n;
        } else if (a == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) return r;
            if (*v != "Menu" && *v != "Skins" && *v != "BoosterShop" && *v != "Game") {
                r.error = "--scene wants Menu, Skins, BoosterShop or Game, got '" + *v + "'";
                return r;
            }
            o.scene = *v;
        } else if (a == "--window") {
            const std::string* v = value("a size WxH");
            if (!v) return r;
            const std::size_t x = v->find('x');
            int w = 0, h = 0;
            // The split is at the first x: "720x1280" gives 720 and 1280, while "720x1280x2"
            // leaves "1280x2", which is no number. The npos test has to come before the substr
            // calls.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) || w < 160 ||
                h < 160 || w > 16384 || h > 16384) {
                r.error = "--window wants a size such as 1280x720 (each side 160 to 16384 pixels), got '" + *v + "'";
                return r;
            }
            // Both sides are set together; main tests only the width before it reads the height.
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--profile") {
            const std::string* v = value("a file path");
            if (!v) return r;
            // An empty path is how main recognizes that there is no place to save, so it can't be
            // accepted as a user's choice.
            if (v->empty()) {
                r.error = "--profile wants a file path, got an empty one";
                return r;
            }
            o.profilePath = *v;
        } else if (a == "--input") {
            const std::string* v = value("a file path");
            if (!v) return r;
            o.inputFile = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("a PNG file path");
            if (!v) return r;
            o.screenshotPath = *v;
        } else if (a == "--log") {
            const std::string* v = value("a file path");
            if (!v) return r;
            o.logPath = *v;
        } else if (a == "--report") {
            const std::string* v = value("a file path");
            if (!v) return r;
            o.reportPath = *v;
        } else if (a == "--record" || a == "--replay") {
            const std::string* v = value("a file path");
            if (!v) return r;
            (a == "--record" ? o.recordPath : o.replayPath) = *v;
        } else {
            // Names are compared whole, so "--frames=10" ends here too.
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    if (o.replayPath) {
        // A replay brings its own settings; any given beside it would make a different run.
        const char* clash = o.matchMode ? "--match" : o.seed ? "--seed" : o.inputFile ? "--input" : o.autopilot ? "--autopilot"
                            : o.touch ? "--touch" : o.recordPath ? "--record" : o.scene ? "--scene" : nullptr;
        // Presence counts, not the value, so "--match 0" clashes as well. With several clashes
        // only the first in the chain above is named.
        if (clash) r.error = std::string("--replay plays the recorded seed, mode and input: leave out ") + clash;
        else if (!o.headless) r.error = "--replay plays headless: add --headless";
        // Skips the --match demands below: a replay takes its mode from the recording, so --report
        // may go with it.
        return r;
    }
    // main reads the mode without a test when it sets up the recorder, and depends on this rule.
    if (o.recordPath && !o.matchMode) r.error = "--record records a match: give --match MODE too";
    if (o.reportPath && !o.matchMode) r.error = "--report records a match: give --match MODE too";
    return r;
}

}  // namespace app
