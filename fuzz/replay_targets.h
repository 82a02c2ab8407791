// The fuzz targets of the replay program: each target's name and its renamed entry point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ReplayTarget {
  const char* name;
  int (*run)(const std::uint8_t* data, std::size_t size);
};

const std::vector<ReplayTarget>& ReplayTargets();
