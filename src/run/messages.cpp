/*
 * Builds the four fixed status texts when the globals are initialized, converting each UTF-8
 * literal to Windows-1251 and padding it to StatusMessageLength. It then picks the failure text
 * from the run flags.
 */
#include "run/messages.h"

#include "shared/cp1251.h"
#include "shared/run_values.h"

namespace {

constexpr std::u8string_view OkText = u8"ОК";  // Cyrillic О and К, not Latin O and K
constexpr std::u8string_view ConfigText =
    u8"Неверные параметры в конфигурационном файле (Telvix.ini)";
constexpr std::u8string_view PathText = u8"Неверно указан путь для сохранения файлов";
constexpr std::u8string_view ConnectionText = u8"Не удается установить соединение с сервером";

// The lengths count characters, each one byte in Windows-1251, and all fit within the 60 bytes of
// a message.
static_assert(Utf8Length(OkText) == 2);
static_assert(Utf8Length(ConfigText) == 56);
static_assert(Utf8Length(PathText) == 41);
static_assert(Utf8Length(ConnectionText) == 43);

}  // namespace

const TStatusMessage OkMessage = Cp1251Padded<StatusMessageLength>(OkText);
const TStatusMessage ConfigMessage = Cp1251Padded<StatusMessageLength>(ConfigText);
const TStatusMessage PathMessage = Cp1251Padded<StatusMessageLength>(PathText);
const TStatusMessage ConnectionMessage = Cp1251Padded<StatusMessageLength>(ConnectionText);

const TStatusMessage& FailureMessage(int32_t runFlags) {
  // ConfigFlag outranks ArgumentFlag; any other flags, or none, give the connection text.
  if (runFlags & ConfigFlag) return ConfigMessage;
  if (runFlags & ArgumentFlag) return PathMessage;
  return ConnectionMessage;
}
