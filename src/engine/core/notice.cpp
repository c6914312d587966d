/*
 * Keeps one list of distinct messages in posting order, with a mark between those already taken
 * for printing and newer ones.
 */
#include "engine/core/notice.hpp"

#include <algorithm>
#include <cstdio>

namespace engine::notice {
namespace {
struct Board {
    std::vector<std::string> posted;
    // How many entries from the front were taken. Posting only appends, so the mark stays valid;
    // Clear resets both together.
    std::size_t printed = 0;
};

Board& TheBoard() {
    static Board board;
    return board;
}
}  // namespace

void Post(std::string_view text) {
    Board& board = TheBoard();
    // Printed notices are compared too, so a repeat is not printed again.
    if (std::find(board.posted.begin(), board.posted.end(), text) != board.posted.end()) return;
    board.posted.emplace_back(text);
}

const std::vector<std::string>& All() { return TheBoard().posted; }

std::vector<std::string> TakeUnprinted() {
    Board& board = TheBoard();
    std::vector<std::string> out(board.posted.begin() + static_cast<std::ptrdiff_t>(board.printed), board.posted.end());
    board.printed = board.posted.size();
    return out;
}

void PrintNew() {
    for (const std::string& text : TakeUnprinted()) std::fprintf(stderr, "snake-arena: %s\n", text.c_str());
}

void Clear() {
    TheBoard() = Board{};
}

}  // namespace engine::notice
