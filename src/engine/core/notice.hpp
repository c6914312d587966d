#pragma once
// Notices: the few messages meant for the player rather than for developers (the log), such as
// "this run is not saved". Whoever finds the problem posts one; the host prints each once and the
// screens show them, so a player without a terminal still learns of it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::notice {

/// Adds a notice; the same text posted again is kept once.
void Post(std::string_view text);
/// Every notice posted in this run, oldest first.
const std::vector<std::string>& All();
/// The notices posted since the last call, oldest first (a host prints these).
std::vector<std::string> TakeUnprinted();
/// Writes the notices not printed yet to standard error, one a line; hosts call it every frame.
void PrintNew();
/// Forgets every notice (tests).
void Clear();

}  // namespace engine::notice
