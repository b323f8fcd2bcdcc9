/* Prints Windows-1251 as the system converts UTF-16 to it, in the form of
   src/config/cp1251_from_unicode.inc: every character from U+0080 up that
   WideCharToMultiByte turns into a byte without using the default '?', and
   whether that byte turns back into the same character (exact) or stands for
   it by the code page's best fit. Run under Wine by
   scripts/derive-cp1251-table.sh; a test compares its output with the file. */
#include <stdio.h>
#include <windows.h>

enum { CodePage = 1251 };

int main(void) {
  printf("// Windows-1251 from UTF-16, as WideCharToMultiByte converts each character\n");
  printf("// from U+0080 up that does not become the default '?': {code point, byte,\n");
  printf("// exact}. Exact when the byte converts back to the same character; otherwise\n");
  printf("// the byte is the code page's best fit. Made by\n");
  printf("// scripts/derive-cp1251-table.sh under Wine; not to be edited by hand.\n");
  for (unsigned code = 0x80; code <= 0xFFFF; ++code) {
    const WCHAR wide = (WCHAR)code;
    char byte = 0;
    BOOL usedDefault = FALSE;
    if (WideCharToMultiByte(CodePage, 0, &wide, 1, &byte, 1, NULL, &usedDefault) != 1 ||
        usedDefault) {
      continue;
    }
    WCHAR back = 0;
    MultiByteToWideChar(CodePage, 0, &byte, 1, &back, 1);
    printf("{0x%04X, 0x%02X, %s},\n", code, (unsigned char)byte, back == wide ? "true" : "false");
  }
  return 0;
}
