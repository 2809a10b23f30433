#pragma once

#include <QStringList>

#include <optional>

// Answers the command line: --help and --version print and end the program,
// an unknown option or an argument is an error. Gives the exit status when the
// program is to end here, nothing when it is to start.
//
// Until the application object has taken out Qt's own options (-platform,
// -style, ...), `qtOptionsRemoved` is false: an option not known here may still
// be one of Qt's, so a command line with one is left for the second look.
std::optional<int> answerCommandLine(const QStringList &arguments, bool qtOptionsRemoved);
