/*
 * Runs the icon-ad-server script as a child process, for tests and benchmarks that need real HTTP.
 * The constructor starts it on port 0 with its output on a pipe, then waits for the line that
 * names the port it got. The destructor ends the process and waits for it. A failed start is not
 * reported by the constructor, so check running() before using port() or Url().
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/CurlHttpClient.h"

extern char** environ;

namespace ph::test {

// tools/icon-ad-server started for a test on a free port of 127.0.0.1, and stopped when this goes.
// Header-only so that the benchmarks use it too.
class IconAdServer {
 public:
  explicit IconAdServer(const std::string& folder = PLAYHOUSE_SOURCE_DIR "/tests/platform/fixtures/icons",
                        std::vector<std::string> options = {}) {
    std::vector<std::string> args = {
        "python3", PLAYHOUSE_SOURCE_DIR "/tools/icon-ad-server/icon-ad-server", "--port", "0", "--folder", folder,
        "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must not change or go away before the
    // spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    int err = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read() would never see the end of the output
    // if the child dies.
    close(out[1]);
    if (err != 0) {
      // After a failed spawn the pid has no defined value; -1 keeps the destructor from signalling
      // some other process.
      pid_ = -1;
      close(out[0]);
      return;
    }
    // "icon-ad-server listening on http://127.0.0.1:PORT/list.json"
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      // Waiting in slices of 100 ms lets the loop look at the ten-second deadline even when the
      // server prints nothing.
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[256];
      ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, size_t(n));
    }
    close(out[0]);
    // The last colon is the one before the port, and atoi stops at the slash: ":43210/list.json"
    // gives 43210. Without a colon the port stays 0 and running() is false.
    size_t colon = line.rfind(':');
    if (colon != std::string::npos) port_ = std::atoi(line.c_str() + colon + 1);
  }
  ~IconAdServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      // Collects the child, so that no zombie process is left behind.
      waitpid(pid_, &status, 0);
    }
  }
  // A copy would signal and wait for the same process a second time.
  IconAdServer(const IconAdServer&) = delete;
  IconAdServer& operator=(const IconAdServer&) = delete;

  bool running() const { return pid_ > 0 && port_ > 0; }
  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// A GET answered outside any world, waiting up to `seconds`: for asking the server what it saw.
inline HttpResponse FetchNow(const std::string& url, double seconds = 5) {
  // The request moves on only while Pump() is called, so this loop stands in for a world's frames.
  // After a timeout the response is returned as it is then.
  CurlHttpClient client;
  HttpRequest r = client.GetText(url);
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!r.done() && std::chrono::steady_clock::now() < until) {
    client.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return r.response();
}

}  // namespace ph::test
