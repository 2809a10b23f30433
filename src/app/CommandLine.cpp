/*
 * Decides from the command line whether the program starts. --help and --version print and end the
 * program. A failed parse or a stray argument prints an error and gives status 2, but only once
 * Qt's own options have been taken out. Otherwise nothing is returned and start-up goes on.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

std::optional<int> answerCommandLine(const QStringList &arguments, bool qtOptionsRemoved)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plans one day of low-carbohydrate meals."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const bool parsed = parser.parse(arguments);
    if (parsed && parser.positionalArguments().isEmpty()) {
        // Qt's own options are known only to the application object.
        const bool helpAll = parser.isSet(QStringLiteral("help-all")) && qtOptionsRemoved;
        if (parser.isSet(help) || helpAll || parser.isSet(version)) {
            // Prints and ends the program with status 0, as every Qt program does.
            parser.process(arguments);
        }
        return std::nullopt;
    }
    // On the first look an unknown option may still be one of Qt's, so the error waits for the
    // second call.
    if (!qtOptionsRemoved)
        return std::nullopt;
    // For example, "plendrix notes.txt" parses but leaves one positional argument, reported as
    // "Unexpected argument 'notes.txt'."
    const QString error = !parsed ? parser.errorText()
                                  : QStringLiteral("Unexpected argument '%1'.")
                                        .arg(parser.positionalArguments().constFirst());
    const QString program = QFileInfo(arguments.constFirst()).fileName();
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", qPrintable(program),
                 qPrintable(error), qPrintable(program));
    return 2;
}
