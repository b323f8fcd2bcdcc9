/*
 * Supports end-to-end tests that run the built Telvix, either on Linux directly or as a Windows
 * build under Wine, with each test in a fresh temporary root. SetUp links the program and library
 * into bin/, fills Env and writes the simulation file. Run, RunCommandLine, RunDump and
 * RunWindowsBuilt each build a command and hand it to Launch, which forks with pipes and collects
 * the output through Drain. Under Wine, Launch first makes sure a session for the prefix is
 * running; StartWineSession starts it once per prefix in each test process. TearDown can check a
 * snapshot left in out/ with telvix-dump, then deletes the root.
 */
#include "e2e_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

// Suites built without a Windows counterpart run the Linux build only.
#ifndef TELVIX_WIN64_DIR
#define TELVIX_WIN64_DIR ""
#endif
#ifndef TELVIX_WIN32_DIR
#define TELVIX_WIN32_DIR ""
#endif
#ifndef TELVIX_WINE_PREFIX
#define TELVIX_WINE_PREFIX ""
#endif

namespace e2e {
namespace {

// Hard links are cheap and keep /proc/self/exe inside the test directory; a
// copy serves where the build and the temporary directory differ in device.
void PlaceFile(const fs::path& from, const fs::path& to) {
  // The error_code form reports a failed link, for example across devices, instead of throwing, so
  // the copy can run instead.
  std::error_code error;
  fs::create_hard_link(from, to, error);
  // The copy itself still throws on failure, which fails SetUp.
  if (error) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

std::string Padded(const std::string& text) {
  // Pads with spaces to a 60-byte record; a 2-byte text gets 58 spaces.
  return text + std::string(60 - text.size(), ' ');
}

// Reads both pipes until the child closes them, within a time limit.
void Drain(int outFd, int errFd, TRunResult& result, pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&result.Stdout, &result.Stderr};
  // Counts the descriptors still to reach end of file; poll skips entries with a negative fd, so a
  // missing stdout pipe is never read.
  int open = (outFd >= 0) + (errFd >= 0);
  if (outFd < 0) fds[0].fd = -1;
  while (open > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      // The kill lets the later waitpid in Launch return instead of blocking on the child.
      kill(child, SIGKILL);
      ADD_FAILURE() << "Telvix did not end within 60 s";
      break;
    }
    // The one-second timeout keeps the deadline check running while nothing arrives; both errors
    // and timeouts just loop.
    if (poll(fds, 2, 1000) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // POLLHUP and POLLERR count too, so a closed writer leads to a read of 0 or -1 that retires
      // the descriptor.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
      } else {
        // End of file or a read error closes this pipe; the loop ends only after every process
        // holding a write end has closed it.
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

// The build named by TELVIX_E2E_TARGET: win32, win64, or the Linux one.
std::string Target() {
  const char* target = std::getenv("TELVIX_E2E_TARGET");
  // Unset gives the empty string, which selects the Linux build.
  return target != nullptr ? target : "";
}

// The Wine loader of the build's kind: a 32-bit program runs under the 32-bit
// loader in the same 64-bit prefix, as under 64-bit Windows.
const char* WineLoader() {
  const char* loader = std::getenv("TELVIX_E2E_WINE");
  // An empty override counts as unset.
  if (loader != nullptr && *loader != '\0') return loader;
  return OnWin32() ? "/usr/lib/wine/wine" : "/usr/lib/wine/wine64";
}

// A setting from the environment, or the build's default.
std::string Setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  // An empty value counts as unset, so WINEPREFIX="" falls back to the build's default prefix.
  return value != nullptr && *value != '\0' ? value : fallback;
}

// Runs command with env added to the environment and its standard handles on
// /dev/null; returns its exit code.
int RunQuietly(const std::vector<const char*>& command,
               const std::map<std::string, std::string>& env) {
  const pid_t child = fork();
  if (child == 0) {
    const int devNull = open("/dev/null", O_RDWR);
    // All three standard handles go to /dev/null, and descriptors 3 to 255 are closed so no pipe
    // of this process reaches the session.
    for (int fd = 0; fd <= 2; ++fd) dup2(devNull, fd);
    for (int fd = 3; fd < 256; ++fd) close(fd);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const char* word : command) argv.push_back(const_cast<char*>(word));
    argv.push_back(nullptr);
    // execv does no PATH search, so command[0] must be a full path; 127 reports a failed exec.
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  // -1 covers a failed fork, a failed wait and a death by signal.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Makes sure the prefix's Wine session runs before this process's first run
// there, started by a program whose standard handles are on /dev/null. The
// system processes of a session (services, devices) inherit the standard
// handles of the program that starts it and keep them for the session's
// life: started by a run, they would hold that run's pipes open. A server
// that stays 30 s after its last program keeps the session from one run to
// the next, instead of starting it again in each.
void StartWineSession(const std::map<std::string, std::string>& env) {
  static std::set<std::string> started;
  // insert returns false for a prefix already seen, so each prefix is started at most once per
  // test process.
  if (!started.insert(env.at("WINEPREFIX")).second) return;
  // -p30 keeps the server alive for 30 s after its last client.
  RunQuietly({"/usr/lib/wine/wineserver64", "-p30"}, env);  // 2 when one runs already
  // A trivial program run through the loader brings up the session's system processes with
  // /dev/null handles.
  RunQuietly({"/usr/lib/wine/wine64", "cmd.exe", "/c", "exit"}, env);
}

}  // namespace

fs::path WindowsBuilt(const std::string& name) {
  const char* dir = OnWin32() ? TELVIX_WIN32_DIR : TELVIX_WIN64_DIR;
  // A non-empty TELVIX_E2E_WIN_DIR overrides the compiled-in directory of the chosen kind.
  return fs::path(Setting("TELVIX_E2E_WIN_DIR", dir)) / name;
}

bool OnWindows() {
  return Target() == "win64" || OnWin32();
}

bool OnWin32() {
  return Target() == "win32";
}

std::string ProgramName() {
  return OnWindows() ? "Telvix.exe" : "Telvix";
}

std::string LibraryName() {
  return OnWindows() ? "tmaccess.dll" : "libtmaccess.so";
}

fs::path AltLibrary() {
#ifdef ALT_TMACCESS_LIB
  // Linux builds with ALT_TMACCESS_LIB use that built library; any other case gets the Windows alt
  // DLL.
  if (!OnWindows()) return BuiltFile(ALT_TMACCESS_LIB);
#endif
  return WindowsBuilt("alt/alt_tmaccess.dll");
}

std::string WindowsPath(const fs::path& path) {
  // Relative paths are made absolute first; for example /tmp/r/bin becomes Z:\tmp\r\bin.
  std::string text = "Z:" + fs::absolute(path).string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

std::string NativePath(const fs::path& path) {
  return OnWindows() ? WindowsPath(path) : path.string();
}

void TelvixTest::SetUp() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  // Parameterized test names contain '/', which would add directory levels to Root, so each
  // becomes '_'.
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  // The pid keeps concurrent test processes apart; remove_all clears what an earlier run with the
  // same pid and name left.
  Root = fs::temp_directory_path() / ("telvix-e2e-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(Root);
  Bin = Root / "bin";
  Out = Root / "out";
  Journal = Root / "journal.txt";
  fs::create_directories(Bin);
  fs::create_directories(Out);
  if (OnWindows()) {
    PlaceFile(WindowsBuilt("Telvix.exe"), Bin / "Telvix.exe");
    PlaceFile(WindowsBuilt("tmaccess.dll"), Bin / "tmaccess.dll");
  } else {
    PlaceFile(BuiltFile(TELVIX_EXE), Bin / "Telvix");
    PlaceFile(BuiltFile(TMACCESS_LIB), Bin / "libtmaccess.so");
  }
  // The library reads its simulation script from the path given in TMACCESS_SIM.
  Env["TMACCESS_SIM"] = (Root / "sim.txt").string();
  if (OnWindows()) {
    // As on a Russian Windows: ANSI code page 1251 and the users' locale, from
    // the locale the prefix script compiled beside the prefix.
    Env["WINEPREFIX"] = Setting("WINEPREFIX", TELVIX_WINE_PREFIX);
    Env["WINEDEBUG"] = "-all";
    Env["LOCPATH"] = Env["WINEPREFIX"] + "/locale";
    Env["LC_ALL"] = "ru_RU.UTF-8";
  }
  // Writes a default script so a run works before the test writes its own with WriteSim.
  WriteSim("connect *\n");
}

void TelvixTest::ExpectOkIsACompleteSnapshot() {
#ifdef TELVIX_DUMP_EXE
  std::error_code error;
  // Only runs when out/TYPE holds exactly OkBytes; a missing or different TYPE is not checked.
  if (!fs::is_regular_file(Out / "TYPE", error) || ReadBytes(Out / "TYPE") != OkBytes()) return;
  // A copy of the build made for another user may lack the tool.
  if (!OnWindows() && !fs::exists(BuiltFile(TELVIX_DUMP_EXE), error)) return;
  std::vector<std::string> args;
  const fs::path ini = Bin / "Telvix.ini";
  // The ini is passed only when it is a regular file under 1 MiB (1 << 20 bytes); otherwise
  // telvix-dump checks the snapshot without it.
  if (fs::is_regular_file(ini, error) && fs::file_size(ini, error) < (1u << 20)) {
    args = {"--ini", NativePath(ini)};
  }
  // The snapshot directory comes last, in the path form of the build under test.
  args.push_back(NativePath(Out));
  const TRunResult dump = RunDump(args);
  EXPECT_EQ(dump.ExitCode, 0) << "telvix-dump on the snapshot left in out/:\n"
                              << dump.Stdout << dump.Stderr;
#endif
}

TRunResult TelvixTest::RunDump([[maybe_unused]] const std::vector<std::string>& args) {
#ifdef TELVIX_DUMP_EXE
  std::vector<std::string> command;
  if (OnWindows()) {
    // The Windows dump tool runs under the loader straight from the build folder, not from bin/.
    command = {WineLoader(), WindowsBuilt("telvix-dump.exe").string()};
  } else {
    command = {BuiltFile(TELVIX_DUMP_EXE).string()};
  }
  command.insert(command.end(), args.begin(), args.end());
  return Launch(command, TStdout::Pipe);
#else
  // Without the tool, any call fails the test and returns a default result with ExitCode -1.
  ADD_FAILURE() << "this suite is built without telvix-dump";
  return {};
#endif
}

TRunResult TelvixTest::RunWindowsBuilt(const std::string& name,
                                       const std::vector<std::string>& args) {
  std::vector<std::string> command = {WineLoader(), WindowsBuilt(name).string()};
  command.insert(command.end(), args.begin(), args.end());
  return Launch(command, TStdout::Pipe);
}

void TelvixTest::TearDown() {
  // Skipped after a fatal failure or a skip, where out/ may be incomplete.
  if (CheckOkInOut && !HasFatalFailure() && !IsSkipped()) ExpectOkIsACompleteSnapshot();
  std::error_code ignored;
  // Gives the owner full rights on out/ again in case a test removed them, so remove_all can
  // delete its contents; errors are ignored so teardown does not throw.
  fs::permissions(Out, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(Root, ignored);
}

TRunResult TelvixTest::Run(const std::vector<std::string>& args, TStdout out) {
  std::vector<std::string> command;
  // Under Wine the loader is argv[0] and the program path its first argument.
  if (OnWindows()) command.push_back(WineLoader());
  command.push_back((Bin / ProgramName()).string());
  command.insert(command.end(), args.begin(), args.end());
  return Launch(command, out);
}

TRunResult TelvixTest::RunCommandLine(const std::string& commandLine, const std::string& heldOpen,
                                      const std::string& program) {
  // launch_exact.exe reads these three variables; the program is named by its Windows path.
  Env["TELVIX_LAUNCH_PROGRAM"] = WindowsPath(Bin / (program.empty() ? ProgramName() : program));
  Env["TELVIX_LAUNCH_COMMAND_LINE"] = commandLine;
  if (!heldOpen.empty()) Env["TELVIX_LAUNCH_HOLD"] = heldOpen;
  const TRunResult result =
      Launch({WineLoader(), WindowsBuilt("alt/launch_exact.exe").string()}, TStdout::Pipe);
  // The variables are erased afterwards so later launches in the same test do not pass them on.
  for (const char* name :
       {"TELVIX_LAUNCH_PROGRAM", "TELVIX_LAUNCH_COMMAND_LINE", "TELVIX_LAUNCH_HOLD"}) {
    Env.erase(name);
  }
  return result;
}

TRunResult TelvixTest::Launch(const std::vector<std::string>& command, TStdout out) {
  if (OnWindows()) StartWineSession(Env);
  int outPipe[2] = {-1, -1};
  int errPipe[2];
  // With Closed no stdout pipe is made, and outPipe stays {-1, -1}.
  if (out != TStdout::Closed && pipe(outPipe) != 0) ADD_FAILURE() << "pipe";
  if (pipe(errPipe) != 0) ADD_FAILURE() << "pipe";
  // BrokenPipe closes the read end before the fork, so the child's writes to stdout go to a pipe
  // with no reader.
  if (out == TStdout::BrokenPipe) {
    close(outPipe[0]);
    outPipe[0] = -1;
  }

  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Inherited variables whose names appear in Env are dropped, so the Env value replaces them
    // instead of appearing twice.
    if (!Env.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
  }
  for (const auto& [key, value] : Env) envText.push_back(key + "=" + value);
  const std::string& exe = command.front();
  std::vector<char*> argv;
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    // Exit codes 126, 125 and 127 mark a failed chdir, setrlimit and exec, before the program
    // itself runs.
    if (chdir(Root.c_str()) != 0) _exit(126);
    if (out == TStdout::Closed) {
      close(STDOUT_FILENO);
    } else {
      dup2(outPipe[1], STDOUT_FILENO);
    }
    dup2(errPipe[1], STDERR_FILENO);
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, STDIN_FILENO);
    // Also closes the child's copies of both pipe read ends.
    for (int fd = 3; fd < 256; ++fd) close(fd);
    // Ignored dispositions survive exec, so they are reset; a write to the broken pipe then ends
    // the program by SIGPIPE, and a write past the size limit by SIGXFSZ.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    if (FileSizeLimit >= 0) {
      // For example, FileSizeLimit 4096 caps every file the run writes at 4096 bytes, both soft
      // and hard.
      const rlimit limit{static_cast<rlim_t>(FileSizeLimit), static_cast<rlim_t>(FileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    execve(exe.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // The parent closes its write ends; otherwise Drain would never see end of file.
  if (outPipe[1] >= 0) close(outPipe[1]);
  close(errPipe[1]);
  TRunResult result;
  Drain(outPipe[0], errPipe[0], result, child);
  int status = 0;
  waitpid(child, &status, 0);
  // ExitCode stays -1 when the child did not exit normally.
  if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  if (OnWindows()) {
    // Wine's last-chance filter reports on standard error before it fails to
    // start a debugger; Windows writes nothing there.
    std::string kept;
    std::istringstream lines(result.Stderr);
    // rfind from position 0 tests for a prefix; each line gets a newline back, so a final line
    // without one gains it.
    for (std::string line; std::getline(lines, line);) {
      (line.rfind("wine: Unhandled ", 0) == 0 ? result.WineReports : kept) += line + "\n";
    }
    result.Stderr = kept;
  }
  if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
  return result;
}

void TelvixTest::UseLibrary(const fs::path& library) const {
  // copy_file without an overwrite option fails when the target exists, so the old file is removed
  // first.
  fs::remove(Bin / LibraryName());
  fs::copy_file(library, Bin / LibraryName());
}

void TelvixTest::WriteIni(const std::string& text) const {
  WriteBytes(Bin / "Telvix.ini", text);
}

void TelvixTest::WriteValidIni() const {
  // Every line ends in CRLF.
  WriteIni(
      "[Server]\r\nServerName=tm1\r\n"
      "[.TI]\r\nU1=0:1:1\r\nU2=0:1:2\r\nU3=1:2:3\r\n"
      "[.TS]\r\nB1=0:3:1\r\nB2=0:3:2\r\n");
}

void TelvixTest::WriteSim(const std::string& text) const {
  // The journal line naming Journal comes first, ahead of the test's text.
  WriteBytes(Root / "sim.txt", "journal " + Journal.string() + "\n" + text);
}

std::vector<std::string> TelvixTest::JournalLines() const {
  std::vector<std::string> lines;
  // A missing journal reads as empty and gives no lines.
  std::istringstream in(ReadBytes(Journal));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

fs::path BuiltFile(const char* path) {
  const char* copyDir = std::getenv("TELVIX_E2E_BUILD_DIR");
  // Unset or empty keeps the build path; otherwise only its file name is kept, so /b/src/Telvix
  // becomes <dir>/Telvix.
  if (copyDir == nullptr || *copyDir == '\0') return path;
  return fs::path(copyDir) / fs::path(path).filename();
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unreadable file gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement; existing content is truncated.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string OkBytes() {
  return Padded("\xCE\xCA");
}
std::string ConfigBytes() {
  return Padded(
      "\xCD\xE5\xE2\xE5\xF0\xED\xFB\xE5 \xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xFB \xE2 "
      "\xEA\xEE\xED\xF4\xE8\xE3\xF3\xF0\xE0\xF6\xE8\xEE\xED\xED\xEE\xEC \xF4\xE0\xE9\xEB\xE5 "
      "(Telvix.ini)");
}
std::string PathBytes() {
  return Padded(
      "\xCD\xE5\xE2\xE5\xF0\xED\xEE \xF3\xEA\xE0\xE7\xE0\xED \xEF\xF3\xF2\xFC \xE4\xEB\xFF "
      "\xF1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE8\xFF \xF4\xE0\xE9\xEB\xEE\xE2");
}
std::string ConnectionBytes() {
  return Padded(
      "\xCD\xE5 \xF3\xE4\xE0\xE5\xF2\xF1\xFF \xF3\xF1\xF2\xE0\xED\xEE\xE2\xE8\xF2\xFC "
      "\xF1\xEE\xE5\xE4\xE8\xED\xE5\xED\xE8\xE5 \xF1 \xF1\xE5\xF0\xE2\xE5\xF0\xEE\xEC");
}

void ExpectUncaughtMessage(const std::string& out, const std::string& kind,
                           const std::string& module, const std::string& text) {
  const std::string head = "Exception " + kind + " in module " + module + " at ";
  // ASSERT returns from this function on a mismatch, so the later checks only see a matching head.
  ASSERT_EQ(out.substr(0, head.size()), head) << out;
  const std::string rest = out.substr(head.size());
  // Eight digits and a dot must be present before rest[8] is read.
  ASSERT_GE(rest.size(), 9u) << out;
  // Needs exactly 8 uppercase hex digits and then a dot; "0040A1FF." passes, "0040a1ff." does not.
  const bool hexAddress = std::all_of(rest.begin(), rest.begin() + 8, [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
  });
  EXPECT_TRUE(hexAddress && rest[8] == '.') << out;
  // After the dot comes exactly CRLF, the text and two CRLFs.
  EXPECT_EQ(rest.substr(9), "\r\n" + text + "\r\n\r\n");
}

}  // namespace e2e
