#pragma once
// Work on many files of one directory shared out between a few threads:
// the kernel's lookups of thousands of small files overlap, where one
// thread would wait for each in turn. Each helper reaches the files
// through its own copy of the directory's descriptor, so that the threads
// do not all count references on one open directory.

#include <cstddef>
#include <functional>

// Below this many files one thread does them faster than several.
constexpr size_t kFilesPerThread = 512;
constexpr unsigned kMostFileThreads = 12;

// The threads that count files are worth: 1 up to every core, at most
// kMostFileThreads.
unsigned FileThreads(size_t count);

// work(k, fd) for k from 0 to count - 1, in order within each thread's
// share; fd is the directory's descriptor or a copy of it. A part whose
// thread cannot be had is done on this one. Stops taking new files once
// work returns false; false then.
bool ForFilesInParallel(size_t count, int directory, const std::function<bool(size_t k, int fd)>& work);
