#pragma once
// The bots' names: short one-word handles in one comma-separated list.
#include <string_view>

namespace content {

/// 213 names separated by single commas, no spaces, none repeated.
std::string_view NicknameList();

}  // namespace content
