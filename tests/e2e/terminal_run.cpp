// End-to-end runs of the real program in a real terminal (a pty) with no
// display: what the terminal's keys, signals and job control do during the
// final wait, and that the terminal's mode is what it was once it has ended.
//
// Usage: terminal_run SCENARIO PROGRAM PICTURES_FOLDER
//
// The driver makes the pty the controlling terminal of a new session and acts
// as that session's shell: it starts the program as a job of its own in the
// foreground or the background, types keys into the pty, moves the job
// between foreground and background and watches it with waitpid. The "dash_"
// scenarios run the real dash as the session's shell instead and type command
// lines into it, as a user would.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* LOSE_MESSAGE = "YOU LOST, SUCKER!!!!!!!!!!";
// "At once" on a loaded machine.
constexpr int AT_ONCE_MS = 1500;
// The game reaches its ending within a second; a loaded machine gets more.
constexpr int GAME_MS = 30000;
// The final wait is 5000 ms.
constexpr int FULL_WAIT_MS = 5000;

struct Setup {
  std::string program;
  fs::path work;  // the pictures, the program's current folder
  int master = -1;
  int slave = -1;
  termios original{};
};

Setup setup;
std::string output;  // everything the terminal showed
int failures = 0;

void fail(const std::string& what) {
  std::printf("FAIL: %s\n", what.c_str());
  ++failures;
}

void note(const std::string& what) {
  std::printf("%s\n", what.c_str());
}

int elapsed_ms(Clock::time_point since) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Reads what the terminal shows for up to ms.
void pump(int ms) {
  pollfd readable{setup.master, POLLIN, 0};
  if (poll(&readable, 1, ms) <= 0) return;
  char buffer[4096];
  const ssize_t got = read(setup.master, buffer, sizeof buffer);
  if (got > 0) output.append(buffer, static_cast<std::size_t>(got));
}

void pause_ms(int ms) {
  const auto start = Clock::now();
  while (elapsed_ms(start) < ms) pump(ms - elapsed_ms(start));
}

bool wait_until(int timeout_ms, const std::function<bool()>& done) {
  const auto start = Clock::now();
  while (!done()) {
    if (elapsed_ms(start) > timeout_ms) return false;
    pump(10);
  }
  return true;
}

bool wait_for_text(const std::string& text, std::size_t from, int timeout_ms) {
  return wait_until(timeout_ms, [&] { return output.find(text, from) != std::string::npos; });
}

void type(const std::string& bytes) {
  if (write(setup.master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    fail("cannot type into the terminal");
  }
}

termios terminal_mode() {
  termios mode{};
  tcgetattr(setup.slave, &mode);
  return mode;
}

bool same_mode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

bool mode_is_original() {
  return same_mode(terminal_mode(), setup.original);
}

// The program's own mode for reading keys: non-canonical, without echo.
bool mode_reads_keys() {
  const termios mode = terminal_mode();
  return !(mode.c_lflag & (ICANON | ECHO)) && (mode.c_lflag & ISIG);
}

void check_mode_is_original(const std::string& when) {
  if (!mode_is_original()) fail("the terminal's mode is not what it was " + when);
}

std::string describe(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  if (WIFSTOPPED(status)) return "stopped by signal " + std::to_string(WSTOPSIG(status));
  return "continued";
}

// The program as a job of its own, with its standard output and error on the
// terminal or in a file.
struct Job {
  pid_t pid = -1;
  bool ended = false;
};

void exec_program(bool foreground, const std::optional<fs::path>& output_file) {
  setpgid(0, 0);
  if (foreground) tcsetpgrp(setup.slave, getpgrp());
  // The shell's own dispositions are not the job's.
  for (const int signal_number : {SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT}) {
    signal(signal_number, SIG_DFL);
  }
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  dup2(setup.slave, STDIN_FILENO);
  dup2(setup.slave, STDOUT_FILENO);
  dup2(setup.slave, STDERR_FILENO);
  if (output_file) {
    const int file = open(output_file->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, STDOUT_FILENO);
    dup2(file, STDERR_FILENO);
  }
  close(setup.master);
  close(setup.slave);
  if (chdir(setup.work.c_str()) != 0) _exit(126);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QZGFX", "SDL_VIDEODRIVER"}) {
    unsetenv(name);
  }
  execl(setup.program.c_str(), setup.program.c_str(), nullptr);
  _exit(127);
}

Job start_job(bool foreground, const std::optional<fs::path>& output_file = std::nullopt) {
  const pid_t pid = fork();
  if (pid == 0) exec_program(foreground, output_file);
  setpgid(pid, pid);
  if (foreground) tcsetpgrp(setup.slave, pid);
  return {pid};
}

// Waits up to timeout_ms for the job to end or stop; gives its status.
std::optional<int> wait_job(Job& job, int timeout_ms) {
  std::optional<int> result;
  wait_until(timeout_ms, [&] {
    int status = 0;
    if (waitpid(job.pid, &status, WNOHANG | WUNTRACED) != job.pid) return false;
    result = status;
    if (!WIFSTOPPED(status)) job.ended = true;
    return true;
  });
  return result;
}

void take_terminal_back() {
  tcsetpgrp(setup.slave, getpgrp());
}

void end_job(Job& job) {
  if (job.ended) return;
  kill(-job.pid, SIGKILL);
  waitpid(job.pid, nullptr, 0);
  job.ended = true;
}

// Starts the program in the foreground and waits until it shows its message
// and reads keys in its final wait.
Job start_foreground_until_wait() {
  Job job = start_job(true);
  if (!wait_for_text(LOSE_MESSAGE, 0, GAME_MS)) fail("the message never showed");
  if (!wait_until(AT_ONCE_MS, mode_reads_keys)) fail("the terminal never gave keys unechoed");
  return job;
}

// Expects the job to end within timeout_ms as expected.
void expect_end(Job& job, int timeout_ms, const std::function<bool(int)>& expected,
                const std::string& what) {
  const auto start = Clock::now();
  const std::optional<int> status = wait_job(job, timeout_ms);
  if (!status) {
    fail("the program did not end within " + std::to_string(timeout_ms) + " ms; expected " + what);
    return;
  }
  note("the program ended after " + std::to_string(elapsed_ms(start)) +
       " ms: " + describe(*status));
  if (!expected(*status)) fail("expected " + what + ", got " + describe(*status));
}

bool exited_0(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// --- scenarios run by the driver as the session's shell -------------------

// Ctrl+C or Ctrl+\ typed during the final wait: the program dies by the
// signal at once, and the terminal's mode is back.
void interrupted_by(const char* key, int signal_number) {
  Job job = start_foreground_until_wait();
  type(key);
  expect_end(
      job, AT_ONCE_MS,
      [&](int status) { return WIFSIGNALED(status) && WTERMSIG(status) == signal_number; },
      "death by signal " + std::to_string(signal_number));
  take_terminal_back();
  check_mode_is_original("after the program died");
  end_job(job);
}

// SIGTERM or SIGHUP during the final wait: the close request ends the wait,
// and the program ends normally.
void closed_by(int signal_number) {
  Job job = start_foreground_until_wait();
  kill(job.pid, signal_number);
  expect_end(job, AT_ONCE_MS, exited_0, "exit status 0");
  check_mode_is_original("after the close request");
  end_job(job);
}

void scenario_key() {
  Job job = start_foreground_until_wait();
  type("x");
  expect_end(job, AT_ONCE_MS, exited_0, "exit status 0");
  check_mode_is_original("after the program ended");
  end_job(job);
}

// No key: the whole wait, and the mode back at the end.
void scenario_untouched() {
  Job job = start_foreground_until_wait();
  const auto start = Clock::now();
  expect_end(job, GAME_MS, exited_0, "exit status 0");
  if (elapsed_ms(start) < FULL_WAIT_MS - 500) fail("the final wait was cut short");
  check_mode_is_original("after the program ended");
  end_job(job);
}

// Ctrl+Z: the job stops with the terminal's mode put back; continued in the
// foreground it reads keys again, and a key ends the wait at once.
void scenario_suspend() {
  Job job = start_foreground_until_wait();
  type("\x1a");
  const std::optional<int> status = wait_job(job, AT_ONCE_MS);
  if (!status || !WIFSTOPPED(*status) || WSTOPSIG(*status) != SIGTSTP) {
    fail("Ctrl+Z did not stop the program: " + (status ? describe(*status) : "still running"));
    end_job(job);
    return;
  }
  take_terminal_back();
  check_mode_is_original("while the job is stopped");
  pause_ms(300);
  tcsetpgrp(setup.slave, job.pid);
  kill(-job.pid, SIGCONT);
  if (!wait_until(AT_ONCE_MS, mode_reads_keys)) fail("continued, the program reads no keys");
  type("x");
  expect_end(job, AT_ONCE_MS, exited_0, "exit status 0 at once after a key");
  take_terminal_back();
  check_mode_is_original("after the program ended");
  end_job(job);
}

// Ctrl+Z, then continued in the background: the job leaves the terminal alone
// and runs to its end.
void scenario_suspend_to_background() {
  Job job = start_foreground_until_wait();
  type("\x1a");
  const std::optional<int> status = wait_job(job, AT_ONCE_MS);
  if (!status || !WIFSTOPPED(*status)) {
    fail("Ctrl+Z did not stop the program");
    end_job(job);
    return;
  }
  take_terminal_back();
  kill(-job.pid, SIGCONT);
  bool untouched = true;
  const auto start = Clock::now();
  std::optional<int> end;
  while (!end && elapsed_ms(start) < GAME_MS) {
    untouched = untouched && mode_is_original();
    end = wait_job(job, 20);
  }
  if (!end) fail("the background job did not end");
  if (end && !exited_0(*end)) fail("the background job ended with " + describe(*end));
  if (!untouched) fail("the background job changed the terminal's mode");
  check_mode_is_original("after the background job ended");
  end_job(job);
}

// Started in the background with its output in a file: it never touches the
// terminal, is never stopped, and ends by itself with status 0.
void scenario_background() {
  const fs::path out = setup.work / "out";
  Job job = start_job(false, out);
  bool untouched = true;
  const auto start = Clock::now();
  std::optional<int> end;
  while (!end && elapsed_ms(start) < GAME_MS) {
    untouched = untouched && mode_is_original();
    end = wait_job(job, 20);
  }
  if (!end) fail("the background job did not end");
  if (end)
    note("the background job: " + describe(*end) + " after " + std::to_string(elapsed_ms(start)) +
         " ms");
  if (end && !exited_0(*end)) fail("expected exit status 0");
  if (!untouched) fail("the background job changed the terminal's mode");
  check_mode_is_original("after the background job ended");
  end_job(job);
}

// Started in the background on the terminal, brought to the foreground during
// its final wait: it then reads keys, and a key ends the wait at once.
void scenario_to_foreground() {
  Job job = start_job(false);
  if (!wait_for_text(LOSE_MESSAGE, 0, GAME_MS)) fail("the message never showed");
  pause_ms(300);
  if (!mode_is_original()) fail("the background job changed the terminal's mode");
  if (const std::optional<int> status = wait_job(job, 0)) {
    fail("in the background, the program was " + describe(*status));
  }
  tcsetpgrp(setup.slave, job.pid);
  kill(-job.pid, SIGCONT);
  if (!wait_until(AT_ONCE_MS, mode_reads_keys)) fail("in the foreground, it reads no keys");
  type("x");
  expect_end(job, AT_ONCE_MS, exited_0, "exit status 0 at once after a key");
  take_terminal_back();
  check_mode_is_original("after the program ended");
  end_job(job);
}

// --- scenarios typed into dash ---------------------------------------------

// Types a command line; expects MARKER-42 (computed by the shell, so not the
// echo of the typed line) within timeout_ms. Gives how long it took.
std::optional<int> shell_says(const std::string& line, const std::string& marker, int timeout_ms) {
  const std::size_t from = output.size();
  const auto start = Clock::now();
  type(line + "\n");
  if (!wait_for_text(marker + "-42", from, timeout_ms)) {
    fail("the shell did not answer '" + line + "'");
    return std::nullopt;
  }
  return elapsed_ms(start);
}

const std::string SAME_MODE_LINE = "stty -g | cmp -s - before && echo same-$((6*7))";

// Ctrl+C during the wait: the shell reads its next line.
void scenario_dash_interrupt() {
  shell_says("stty -g > before; echo ready-$((6*7))", "ready", AT_ONCE_MS * 4);
  const std::size_t from = output.size();
  type(setup.program + "\n");
  if (!wait_for_text(LOSE_MESSAGE, from, GAME_MS)) fail("the message never showed");
  pause_ms(300);
  type("\x03");
  pause_ms(AT_ONCE_MS);
  shell_says(SAME_MODE_LINE, "same", AT_ONCE_MS * 4);
}

// Ctrl+Z, fg and a key.
void scenario_dash_suspend() {
  shell_says("stty -g > before; echo ready-$((6*7))", "ready", AT_ONCE_MS * 4);
  const std::size_t from = output.size();
  type(setup.program + "\n");
  if (!wait_for_text(LOSE_MESSAGE, from, GAME_MS)) fail("the message never showed");
  pause_ms(300);
  type("\x1a");
  pause_ms(AT_ONCE_MS);
  shell_says(SAME_MODE_LINE, "same", AT_ONCE_MS * 4);
  const std::size_t resumed = output.size();
  type("fg; echo done-$((6*7))\n");
  pause_ms(500);
  const auto key_time = Clock::now();
  type("x");
  if (!wait_for_text("done-42", resumed, GAME_MS)) fail("the job never ended after fg");
  const int after_key_ms = elapsed_ms(key_time);
  note("after fg, the program ended " + std::to_string(after_key_ms) + " ms after a key");
  if (after_key_ms > AT_ONCE_MS) fail("a key after fg did not end the wait at once");
  shell_says(SAME_MODE_LINE, "same", AT_ONCE_MS * 4);
}

// A background job with its output in a file runs to its end.
void scenario_dash_background() {
  shell_says("stty -g > before; echo ready-$((6*7))", "ready", AT_ONCE_MS * 4);
  // "status42-" is the shell's answer; the echo of the typed line has "$((6*7))".
  const std::size_t from = output.size();
  type(setup.program + " > out 2>&1 & wait $!; echo status$((6*7))-$?\n");
  if (!wait_for_text("status42-", from, GAME_MS)) fail("the background job never ended");
  pause_ms(100);
  const std::size_t at = output.find("status42-", from);
  if (at != std::string::npos && output.compare(at, 11, "status42-0\r") != 0) {
    fail("the background job: " + output.substr(at, 14) + ", expected status 0");
  }
  shell_says(SAME_MODE_LINE, "same", AT_ONCE_MS * 4);
}

const std::map<std::string, std::function<void()>> SCENARIOS = {
    {"interrupt", [] { interrupted_by("\x03", SIGINT); }},
    {"quit", [] { interrupted_by("\x1c", SIGQUIT); }},
    {"terminate", [] { closed_by(SIGTERM); }},
    {"hangup", [] { closed_by(SIGHUP); }},
    {"key", scenario_key},
    {"untouched", scenario_untouched},
    {"suspend", scenario_suspend},
    {"suspend_to_background", scenario_suspend_to_background},
    {"background", scenario_background},
    {"to_foreground", scenario_to_foreground},
    {"dash_interrupt", scenario_dash_interrupt},
    {"dash_suspend", scenario_dash_suspend},
    {"dash_background", scenario_dash_background},
};

// The session: the pty becomes its controlling terminal, and it ignores the
// job-control signals as a shell does.
void become_session() {
  if (setsid() == -1 || ioctl(setup.slave, TIOCSCTTY, 0) != 0) {
    std::perror("cannot make the pty the controlling terminal");
    _exit(2);
  }
  for (const int signal_number : {SIGTTOU, SIGTTIN, SIGTSTP}) signal(signal_number, SIG_IGN);
}

void exec_dash() {
  become_session();
  dup2(setup.slave, STDIN_FILENO);
  dup2(setup.slave, STDOUT_FILENO);
  dup2(setup.slave, STDERR_FILENO);
  close(setup.master);
  close(setup.slave);
  for (const int signal_number : {SIGTTOU, SIGTTIN, SIGTSTP}) signal(signal_number, SIG_DFL);
  if (chdir(setup.work.c_str()) != 0) _exit(126);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QZGFX", "SDL_VIDEODRIVER", "ENV"}) {
    unsetenv(name);
  }
  setenv("PS1", "$ ", 1);
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  execl("/bin/dash", "dash", "-i", nullptr);
  _exit(127);
}

int run_dash_scenario(const std::function<void()>& scenario) {
  const pid_t shell = fork();
  if (shell == 0) exec_dash();
  scenario();
  type("exit\n");
  const bool ended = wait_until(5000, [&] { return waitpid(shell, nullptr, WNOHANG) == shell; });
  if (!ended) {
    kill(shell, SIGKILL);
    waitpid(shell, nullptr, 0);
  }
  if (failures > 0) {
    std::printf("the terminal showed:\n%s\n", output.c_str());
  }
  return failures == 0 ? 0 : 1;
}

int run_session_scenario(const std::function<void()>& scenario) {
  const pid_t session = fork();
  if (session == 0) {
    become_session();
    scenario();
    if (failures > 0) std::printf("the terminal showed:\n%s\n", output.c_str());
    std::fflush(stdout);
    _exit(failures == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(session, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || SCENARIOS.count(argv[1]) == 0) {
    std::fprintf(stderr, "usage: terminal_run SCENARIO PROGRAM PICTURES_FOLDER\n");
    return 2;
  }
  const std::string scenario = argv[1];
  setup.program = fs::absolute(argv[2]).string();
  char work_template[] = "/tmp/terminal_run.XXXXXX";
  if (mkdtemp(work_template) == nullptr) return 2;
  setup.work = work_template;
  for (const auto& entry : fs::directory_iterator(argv[3])) {
    if (entry.path().extension() == ".bmp") {
      fs::copy_file(entry.path(), setup.work / entry.path().filename());
    }
  }
  if (openpty(&setup.master, &setup.slave, nullptr, nullptr, nullptr) != 0) {
    std::perror("openpty");
    return 2;
  }
  winsize size{24, 80, 0, 0};
  ioctl(setup.slave, TIOCSWINSZ, &size);
  tcgetattr(setup.slave, &setup.original);
  std::setvbuf(stdout, nullptr, _IONBF, 0);

  const auto& run = SCENARIOS.at(scenario);
  const int result =
      scenario.rfind("dash_", 0) == 0 ? run_dash_scenario(run) : run_session_scenario(run);
  fs::remove_all(setup.work);
  std::printf("%s: %s\n", scenario.c_str(), result == 0 ? "passed" : "FAILED");
  return result;
}
