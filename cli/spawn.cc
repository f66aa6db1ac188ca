// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/spawn.h"

#include <algorithm>

#if defined(_WIN32)
#include <windows.h>

#include "files/wide.h"
#else
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
extern char** environ;
#endif

namespace quorbit::cli {

#if defined(_WIN32)

namespace {

using files::Utf8;
using files::Wide;

// One argument as CommandLineToArgvW reads it back: quoted, backslashes before a quote doubled.
void Quote(std::wstring& line, const std::wstring& argument) {
  line += L'"';
  std::size_t slashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    line.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    line += c;
  }
  line.append(slashes * 2, L'\\');
  line += L'"';
}

// The request, written from a thread of its own while the main thread reads the answer.
struct Feed {
  HANDLE pipe;
  std::string_view bytes;
};

DWORD WINAPI WriteFeed(LPVOID parameter) {
  const Feed& feed = *static_cast<const Feed*>(parameter);
  std::size_t at = 0;
  while (at < feed.bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(feed.bytes.size() - at, 1 << 16));
    DWORD done = 0;
    // A program that stops reading (it ended) breaks the pipe; its status says why.
    if (!WriteFile(feed.pipe, feed.bytes.data() + at, chunk, &done, nullptr)) break;
    at += done;
  }
  CloseHandle(feed.pipe);
  return 0;
}

}  // namespace

std::string BesideThisProgram(const std::string& name) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  path.resize(path.find_last_of(L"\\/") + 1);
  return Utf8(path + Wide(name) + L".exe");
}

std::optional<Finished> Exchange(const std::string& program, const std::vector<std::string>& args,
                                 std::string_view input) {
  std::wstring line;
  Quote(line, Wide(program));
  for (const std::string& arg : args) {
    line += L' ';
    Quote(line, Wide(arg));
  }
  // The child's ends are inherited; ours are not, so that its input ends when we close it.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE input_read = nullptr, input_write = nullptr, output_read = nullptr, output_write = nullptr;
  if (!CreatePipe(&input_read, &input_write, &inherited, 0)) return std::nullopt;
  if (!CreatePipe(&output_read, &output_write, &inherited, 0)) {
    CloseHandle(input_read);
    CloseHandle(input_write);
    return std::nullopt;
  }
  SetHandleInformation(input_write, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(output_read, HANDLE_FLAG_INHERIT, 0);
  HANDLE error = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(),
                       &error, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
    error = nullptr;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input_read;
  startup.hStdOutput = output_write;
  startup.hStdError = error;
  // A job that kills the program when its last handle, ours, is closed: when this program ends,
  // however it ends, the drawing ends with it.
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job != nullptr) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  PROCESS_INFORMATION process{};
  const std::wstring path = Wide(program);
  const bool started = CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE,
                                      CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
  CloseHandle(input_read);
  CloseHandle(output_write);
  if (error != nullptr) CloseHandle(error);
  if (!started) {
    CloseHandle(input_write);
    CloseHandle(output_read);
    if (job != nullptr) CloseHandle(job);
    return std::nullopt;
  }
  if (job != nullptr) AssignProcessToJobObject(job, process.hProcess);
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  Feed feed{input_write, input};
  HANDLE writer = CreateThread(nullptr, 0, WriteFeed, &feed, 0, nullptr);
  if (writer == nullptr) WriteFeed(&feed);  // then the program must read it all first
  Finished finished;
  char buffer[1 << 16];
  DWORD done = 0;
  while (ReadFile(output_read, buffer, sizeof buffer, &done, nullptr) && done > 0) {
    finished.output.append(buffer, done);
  }
  CloseHandle(output_read);
  if (writer != nullptr) {
    WaitForSingleObject(writer, INFINITE);
    CloseHandle(writer);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  if (job != nullptr) CloseHandle(job);
  finished.status = static_cast<int>(status);
  return finished;
}

HeldSignals::HeldSignals() = default;
HeldSignals::~HeldSignals() = default;

#else

namespace {

constexpr int kEnding[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t stopped_by = 0;
void Stop(int signal) { stopped_by = signal; }

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEnding) sigaddset(&set, signal);
  return set;
}

// The exit status as a shell shows it.
int Status(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

// Waits for the child; nothing when it cannot be waited for (no EINTR can help then).
std::optional<int> Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  return Status(status);
}

// Writes what the pipe takes now; false once nothing more is to be written (all written, or
// the program stopped reading, whose status then says why).
bool Feed(int pipe, std::string_view input, std::size_t& at) {
  const ssize_t done =
      ::write(pipe, input.data() + at, std::min<std::size_t>(input.size() - at, 1 << 16));
  if (done > 0) at += static_cast<std::size_t>(done);
  if (done < 0 && (errno == EAGAIN || errno == EINTR)) return true;
  return done >= 0 && at < input.size();
}

}  // namespace

std::string BesideThisProgram(const std::string& name) {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return name;
  std::string folder(path, static_cast<std::size_t>(length));
  folder.resize(folder.rfind('/') + 1);
  return folder + name;
}

HeldSignals::HeldSignals() {
  const sigset_t ending = EndingSignals();
  ::pthread_sigmask(SIG_BLOCK, &ending, &saved_);
}

HeldSignals::~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

std::optional<Finished> Exchange(const std::string& program, const std::vector<std::string>& args,
                                 std::string_view input) {
  // The ending signals are held but inside the wait for the pipes, where each is noted; a
  // broken pipe is told by write's EPIPE instead of the signal; and a SIGCHLD that the caller
  // ignores would take the child's status away.
  const HeldSignals held;
  struct sigaction stop {};
  stop.sa_handler = Stop;
  sigemptyset(&stop.sa_mask);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  struct sigaction before[std::size(kEnding)];
  sigset_t child_defaults;
  sigemptyset(&child_defaults);
  sigaddset(&child_defaults, SIGPIPE);
  stopped_by = 0;
  for (std::size_t i = 0; i < std::size(kEnding); ++i) {
    ::sigaction(kEnding[i], nullptr, &before[i]);
    // nohup's ignored hang-up stays ignored, by both; the others end both whatever came before.
    if (kEnding[i] == SIGHUP && before[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kEnding[i], &stop, nullptr);
    sigaddset(&child_defaults, kEnding[i]);
  }
  struct sigaction pipe_before {};
  ::sigaction(SIGPIPE, &ignore, &pipe_before);
  struct sigaction child_before {};
  ::sigaction(SIGCHLD, &fallback, &child_before);
  auto restore = [&] {
    for (std::size_t i = 0; i < std::size(kEnding); ++i)
      ::sigaction(kEnding[i], &before[i], nullptr);
    ::sigaction(SIGPIPE, &pipe_before, nullptr);
    ::sigaction(SIGCHLD, &child_before, nullptr);
  };

  int to_child[2] = {-1, -1};
  int from_child[2] = {-1, -1};
  if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) {
    for (const int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) {
      if (fd >= 0) ::close(fd);
    }
    restore();
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child starts with nothing held and the ending signals at their defaults, so that a
  // signal to the whole group (Ctrl+C) ends it too.
  sigset_t nothing;
  sigemptyset(&nothing);
  posix_spawnattr_setsigmask(&attributes, &nothing);
  posix_spawnattr_setsigdefault(&attributes, &child_defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned =
      ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(to_child[0]);
  ::close(from_child[1]);
  if (spawned != 0) {
    ::close(to_child[1]);
    ::close(from_child[0]);
    restore();
    return std::nullopt;
  }

  Finished finished;
  int feeding = to_child[1];
  ::fcntl(feeding, F_SETFL, O_NONBLOCK);
  std::size_t fed = 0;
  if (input.empty()) {
    ::close(feeding);
    feeding = -1;
  }
  sigset_t open_mask;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &open_mask);
  for (const int signal : kEnding) sigdelset(&open_mask, signal);
  bool reading = true;
  while (reading && stopped_by == 0) {
    pollfd fds[2] = {{from_child[0], POLLIN, 0}, {feeding, POLLOUT, 0}};
    if (::ppoll(fds, feeding >= 0 ? 2 : 1, nullptr, &open_mask) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (feeding >= 0 && fds[1].revents != 0 && !Feed(feeding, input, fed)) {
      ::close(feeding);
      feeding = -1;
    }
    if (fds[0].revents != 0) {
      char buffer[1 << 16];
      const ssize_t got = ::read(from_child[0], buffer, sizeof buffer);
      if (got > 0) {
        finished.output.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        reading = false;
      }
    }
  }
  if (feeding >= 0) ::close(feeding);
  ::close(from_child[0]);
  // A signal to the whole group (Ctrl+C) may have ended the program before ours was taken.
  sigset_t pending;
  ::sigpending(&pending);
  for (const int signal : kEnding) {
    if (stopped_by == 0 && sigismember(&pending, signal) == 1) stopped_by = signal;
  }
  if (stopped_by != 0 || reading) ::kill(pid, SIGTERM);
  const std::optional<int> status = Wait(pid);
  if (const int signal = stopped_by; signal != 0) {
    // Ended as the signal would have ended us at once: by it (held until the unblocking).
    restore();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  }
  restore();
  if (!status) return std::nullopt;
  finished.status = *status;
  return finished;
}

#endif

}  // namespace quorbit::cli
