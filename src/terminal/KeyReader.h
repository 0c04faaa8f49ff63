#pragma once
// The keyboard of the real terminal: raw bytes from the tty, decoded into
// the PC key stream as they come.

#include <cstdint>
#include <deque>
#include <string>

#include "terminal/KeyDecoder.h"

class KeyReader {
 public:
  KeyReader(int fd, KeyEncoding encoding) : fd_(fd), encoding_(encoding) {}

  bool HasKey() const { return !keys_.empty(); }
  uint8_t TakeKey();
  // Drops every key typed so far, decoded or not.
  void Discard();
  // Drops the keys decoded so far (a sequence still arriving stays).
  void DropKeys();
  // Waits up to `timeoutMilliseconds` (-1: for ever) for input or a wake-up
  // of the signal pipe, and decodes what came. False when the terminal is
  // gone.
  bool Await(int timeoutMilliseconds);

 private:
  void Decode(bool complete);

  int fd_;
  KeyEncoding encoding_;
  std::string waiting_;  // input bytes not yet decoded
  std::deque<uint8_t> keys_;
};
