#include "terminal/KeyReader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "terminal/KeyDecoder.h"
#include "terminal/Signals.h"

namespace {

// How long the rest of an escape sequence may take to arrive before what is
// there is taken as it stands (a lone ESC as the Esc key). Terminals send a
// key's sequence in one write, so this only has to cover a slow link.
constexpr int kEscapeWaitMilliseconds = 25;

}  // namespace

uint8_t KeyReader::TakeKey() {
  uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyReader::Discard() {
  keys_.clear();
  waiting_.clear();
}

void KeyReader::DropKeys() { keys_.clear(); }

bool KeyReader::Await(int timeoutMilliseconds) {
  int timeout = timeoutMilliseconds;
  if (!waiting_.empty()) timeout = timeout < 0 ? kEscapeWaitMilliseconds : std::min(timeout, kEscapeWaitMilliseconds);
  pollfd fds[2] = {{fd_, POLLIN, 0}, {WakeFd(), POLLIN, 0}};
  int ready = poll(fds, 2, timeout);
  if (ready < 0) return errno == EINTR;
  if ((fds[1].revents & POLLIN) != 0) DrainWakePipe();
  if (ready == 0) {
    if (!waiting_.empty()) Decode(true);
    return true;
  }
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return true;
  char buffer[256];
  ssize_t got = read(fd_, buffer, sizeof buffer);
  if (got < 0) return errno == EINTR || errno == EAGAIN;
  if (got == 0) return false;
  waiting_.append(buffer, static_cast<size_t>(got));
  Decode(false);
  return true;
}

void KeyReader::Decode(bool complete) {
  DecodeResult result = DecodeKeys(waiting_, complete, encoding_);
  waiting_.erase(0, result.consumed);
  keys_.insert(keys_.end(), result.keys.begin(), result.keys.end());
}
