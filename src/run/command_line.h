// The command line: how one text is split into arguments, and the step that
// turns the arguments into OutputDir, TimeSpec and the four file paths.
#pragma once

#include <string>
#include <vector>

#include "run/text_steps.h"
#include "shared/run_values.h"

// Splits a whole command line: the program's name is split off and dropped,
// then arguments are taken up to the first empty one. Separators are the codes
// 1 to 32 outside quotes (and a "" pair between arguments); a double quote
// opens a stretch up to the next one; quotes are dropped and stretches join;
// a backslash is an ordinary character.
std::vector<std::string> SplitCommandLine(const char* commandLine,
                                          TNextChar next = NextSingleByteChar);

// The arguments after the program's name, up to the first empty one: split
// from the command line by the rule above where the system gives one text,
// otherwise as the system delivers them.
std::vector<std::string> ProgramArguments();

// Sets OutputDir, TimeSpec and the four paths from the arguments; with none,
// adds ArgumentFlag and takes the fallback TypePath for executablePath.
void EvaluateCommandLine(TRunValues& run, const std::vector<std::string>& arguments,
                         const std::string& executablePath);
