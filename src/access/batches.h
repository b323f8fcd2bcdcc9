// The batches of the reads: how many points each request of a list takes.
// Apart from the reads themselves, so that telvix-dump can plan them without
// the access library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The most addresses passed to the library in one request.
constexpr int32_t BatchSize = 300;

// The point counts of the requests a list of count points is read in: one
// request for up to BatchSize (count 0 included), otherwise full batches and
// one request for the remainder, made even when that is 0.
std::vector<std::size_t> RequestSizes(std::size_t count);

// The request (1-based) that reads the point at position (1-based) of a list
// of count points.
std::size_t RequestOf(std::size_t position, std::size_t count);
