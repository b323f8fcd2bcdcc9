// Text for the terminal: telvix-dump keeps its text as UTF-8 and hands it to
// the console in the encoding the console shows. Only portable types here.
#pragma once

#include <string>

// UTF-8 text in the encoding of the console that standard output and standard
// error go to: unchanged on Linux; on Windows the console's output code page,
// a character it lacks becoming its default character. Without a console the
// text stays UTF-8.
std::string Utf8ToConsole(const std::string& utf8);

// A path or argument as the system handed it to the program, as UTF-8: Linux
// paths are taken as UTF-8 already; on Windows they are in the ANSI code page.
std::string NativePathToUtf8(const std::string& path);
