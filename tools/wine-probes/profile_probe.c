/* Answers the queries of a profile case's expected.txt with the system's own
   GetPrivateProfileStringA, in the same form, so that a case can be observed
   under Wine and its answers compared with the file. Takes the plain forms
   only: "list [SECTION]" and "get [SECTION] KEY => |...|" with the default
   buffer of 32767 bytes and an empty default; a query with a size or a
   default is answered "unsupported".
   Usage: profile_probe INI EXPECTED */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

enum { BufferSize = 32767 };

static char buffer[BufferSize];

/* The escapes of expected.txt: \0 is NUL, \xNN a byte, everything else as is. */
static size_t Unescape(const char* text, size_t length, char* out) {
  size_t n = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '\\' && i + 1 < length && text[i + 1] == '0') {
      out[n++] = '\0';
      ++i;
    } else if (text[i] == '\\' && i + 3 < length && text[i + 1] == 'x') {
      char hex[3] = {text[i + 2], text[i + 3], 0};
      out[n++] = (char)strtoul(hex, NULL, 16);
      i += 3;
    } else {
      out[n++] = text[i];
    }
  }
  out[n] = '\0';
  return n;
}

static void PrintEscaped(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = (unsigned char)text[i];
    if (c == 0) {
      fputs("\\0", stdout);
    } else if (c < 0x20 || c > 0x7E) {
      printf("\\x%02x", c);
    } else {
      putchar(c);
    }
  }
}

static void Answer(const char* ini, const char* line) {
  const char* open = strchr(line, '[');
  const char* close = open ? strstr(open, "]") : NULL;
  if (open == NULL || close == NULL || strstr(line, " size=") || strstr(line, " default=")) {
    printf("unsupported: %s\n", line);
    return;
  }
  static char section[1024];
  static char key[1024];
  Unescape(open + 1, (size_t)(close - open - 1), section);
  if (strncmp(line, "list ", 5) == 0) {
    const DWORD length = GetPrivateProfileStringA(section, NULL, "", buffer, BufferSize, ini);
    printf("%.*s\n", (int)(close + 1 - line), line);
    for (DWORD start = 0; start < length;) {
      const size_t name = strlen(buffer + start);
      putchar('|');
      PrintEscaped(buffer + start, name);
      puts("|");
      start += (DWORD)name + 1;
    }
    return;
  }
  const char* arrow = strstr(close, " =>");
  if (arrow == NULL || close[1] != ' ') {
    printf("unsupported: %s\n", line);
    return;
  }
  Unescape(close + 2, (size_t)(arrow - close - 2), key);
  const DWORD length = GetPrivateProfileStringA(section, key, "", buffer, BufferSize, ini);
  printf("%.*s => |", (int)(arrow - line), line);
  PrintEscaped(buffer, length);
  puts("|");
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  FILE* queries = fopen(argv[2], "rb");
  if (queries == NULL) return 3;
  static char line[4096];
  while (fgets(line, sizeof line, queries)) {
    line[strcspn(line, "\r\n")] = '\0';
    if (line[0] == '|' || line[0] == '\0') continue;
    Answer(argv[1], line);
  }
  fclose(queries);
  return 0;
}
