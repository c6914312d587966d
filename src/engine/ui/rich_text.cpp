/*
 * Splits marked-up label text into styled runs in one pass from left to right. A stack of colours
 * and a count of open bold tags hold the current style, and the text between tags goes with that
 * style to a run builder, which joins neighbours that look the same. Colour and bold are tracked
 * apart, so their tags may overlap and close in either order. Literal text uses the same builder
 * without looking for tags.
 */
#include "engine/ui/rich_text.hpp"

#include <cctype>
#include <cstdint>

namespace engine::ui {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values, so each char goes through unsigned char first.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 255, so six digits give an opaque colour.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Two digits make one byte: "D7" is 13 * 16 + 7 = 215.
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Written only after each digit has been read, so a bad one leaves the caller's colour as it
    // was.
    out = Color::FromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

struct NamedColor {
    std::string_view name;
    Color color;
};
constexpr NamedColor kNamedColors[] = {
    {"red", Color::FromRgba8(255, 0, 0)},      {"green", Color::FromRgba8(0, 128, 0)},
    {"blue", Color::FromRgba8(0, 0, 255)},     {"yellow", Color::FromRgba8(255, 255, 0)},
    {"orange", Color::FromRgba8(255, 165, 0)}, {"white", Color::FromRgba8(255, 255, 255)},
    {"black", Color::FromRgba8(0, 0, 0)},      {"grey", Color::FromRgba8(128, 128, 128)},
    {"gray", Color::FromRgba8(128, 128, 128)}, {"cyan", Color::FromRgba8(0, 255, 255)},
    {"magenta", Color::FromRgba8(255, 0, 255)}, {"purple", Color::FromRgba8(128, 0, 128)},
};

/// Builds runs, starting a new one only when the style changes.
class RunBuilder {
public:
    void Append(std::string_view text, Color color, bool bold) {
        // Skipping empty pieces keeps tags with nothing between them from making a run:
        // "a<b></b>c" comes out as the single run "ac".
        if (text.empty()) return;
        if (runs_.empty() || !(runs_.back().color == color) || runs_.back().bold != bold)
            runs_.push_back({std::string(), color, bold});
        runs_.back().text.append(text);
    }
    std::vector<TextRun> Take() { return std::move(runs_); }

private:
    std::vector<TextRun> runs_;
};

}  // namespace

bool ParseColorValue(std::string_view value, Color& out) {
    // Strips one pair of matching quotes. The size check keeps a lone quote from counting as both
    // ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') return ParseHexColor(value.substr(1), out);
    for (const NamedColor& n : kNamedColors)
        if (EqualsIgnoreCase(value, n.name)) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, bool baseBold) {
    RunBuilder runs;
    std::vector<Color> colors;  // innermost last
    // A count rather than a flag, so in "<b>x<b>y</b>z</b>" the z is still bold after the inner
    // tag closes.
    int boldDepth = 0;
    auto current = [&] { return colors.empty() ? baseColor : colors.back(); };
    auto bold = [&] { return baseBold || boldDepth > 0; };

    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            runs.Append(text.substr(i), current(), bold());
            break;
        }
        runs.Append(text.substr(i, open - i), current(), bold());
        const std::size_t close = text.find('>', open + 1);
        const std::size_t nextOpen = text.find('<', open + 1);
        bool understood = false;
        // A tag must close before another '<' begins. In "1 < 2 <b>x</b>" the first '<' meets a
        // second one before any '>', so it is shown as text and the bold tag still works.
        if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
            const std::string_view tag = text.substr(open + 1, close - open - 1);
            Color c;
            if (EqualsIgnoreCase(tag, "b")) {
                ++boldDepth;
                understood = true;
            } else if (EqualsIgnoreCase(tag, "/b") && boldDepth > 0) {
                --boldDepth;
                understood = true;
            } else if (EqualsIgnoreCase(tag, "/color") && !colors.empty()) {
                colors.pop_back();
                understood = true;
            } else if (StartsWithIgnoreCase(tag, "color=") && ParseColorValue(tag.substr(6), c)) {
                // Multiplies by the label's alpha, not the enclosing tag's, so nesting does not
                // fade text further: a tag alpha of 0.5 in a label at 0.5 gives 0.25 at any depth.
                colors.push_back(c.WithAlpha(c.a * baseColor.a));
                understood = true;
            }
            // Without this step past the tag, i stays put and the block below takes over, moving
            // one character on so that the loop still ends.
            if (understood) i = close + 1;
        }
        if (!understood) {
            // Only the '<' is taken literally, so a real tag right after it still works ("a<<b>").
            runs.Append("<", current(), bold());
            i = open + 1;
        }
    }
    return runs.Take();
}

std::vector<TextRun> LiteralRuns(std::string_view text, Color baseColor, bool baseBold) {
    RunBuilder runs;
    runs.Append(text, baseColor, baseBold);
    return runs.Take();
}

}  // namespace engine::ui
