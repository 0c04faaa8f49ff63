#pragma once

#include <string>

#include "core/GameRules.h"

// A pool's name in messages, in the user's language: "euro numbers", and one
// of its numbers, "euro number". The name in files, options and the CSV and
// JSON columns stays the pool's own.
std::string PoolWord(const PoolRow& pool);
std::string NumberWord(const PoolRow& pool);
// "2 different euro numbers", "1 Superzahl": so many of the pool's numbers,
// in the form the language gives the count.
std::string PoolCount(const PoolRow& pool, long count);
