#include "run/status_file.h"

#include <cstring>

#include "platform/platform.h"
#include "shared/raised_errors.h"

namespace {

constexpr std::size_t TextBufferSize = 128;

// A buffered text file: text gathers in Buffer and reaches the file when the
// buffer is full, at once on a character device, and at the close.
struct TTextFile {
  TFileHandle Handle;
  bool PassOnAtOnce;
  char Buffer[TextBufferSize];
  std::size_t Used;
};

// Hands the buffered text to the file in one write. A short count (a full
// disk) is a failure too: a cut status file must not end a run as success.
void FlushTextFile(TTextFile& file) {
  if (file.Used == 0) return;
  std::size_t written = 0;
  int code = 0;
  if (!WriteToFile(file.Handle, file.Buffer, file.Used, written, code)) RaiseInOutError(code);
  if (written != file.Used) RaiseInOutError(TIoError::ShortWrite);
  file.Used = 0;
}

void CreateTextFile(TTextFile& file, const std::string& path) {
  CheckPathLength(path);
  int code = 0;
  if (!CreateFileAt(path, TCreateMode::StatusFile, file.Handle, code)) RaiseInOutError(code);
  const TFileKind kind = FileKindOf(file.Handle);
  if (kind == TFileKind::Unknown) {
    CloseFile(file.Handle, code);
    RaiseInOutError(TIoError::NotAFile);
  }
  file.PassOnAtOnce = kind == TFileKind::CharacterDevice;
  file.Used = 0;
}

void WriteText(TTextFile& file, const char* text, std::size_t size) {
  while (size > 0) {
    if (file.Used == TextBufferSize) FlushTextFile(file);
    const std::size_t room = TextBufferSize - file.Used;
    const std::size_t count = size < room ? size : room;
    std::memcpy(file.Buffer + file.Used, text, count);
    file.Used += count;
    text += count;
    size -= count;
  }
  if (file.PassOnAtOnce) FlushTextFile(file);
}

// A failed write leaves the handle open until the process ends.
void CloseTextFile(TTextFile& file) {
  FlushTextFile(file);
  int code = 0;
  if (!CloseFile(file.Handle, code)) RaiseInOutError(code);
}

}  // namespace

void WriteStatusFile(const TRunValues& run, const TStatusMessage& message) {
  TTextFile file;
  CreateTextFile(file, run.TypePath);
  WriteText(file, message.data(), message.size());
  CloseTextFile(file);
}

void DeleteStatusFile(const TRunValues& run) {
  TryDeleteFile(run.TypePath);
}
