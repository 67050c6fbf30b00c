#pragma once

#include <nlohmann/json.hpp>

namespace quelbo {

// Key order is part of every JSON form the program writes (records, cache, report files), so
// all JSON is insertion-ordered.
using Json = nlohmann::ordered_json;

} // namespace quelbo
