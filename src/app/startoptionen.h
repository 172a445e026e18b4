#pragma once
// The command line of kistenweg: which of the three run modes starts, and where
// image mode writes its picture.
#include <QString>
#include <QStringList>
#include <optional>

struct Startoptionen {
    // The argument after the first "--bild"; none when "--bild" is missing or last.
    std::optional<QString> bild;
    // Exactly "--hintergrund" somewhere among the arguments.
    bool hintergrund = false;

    // `argumente` without the program name; options are compared exactly, case-sensitive.
    static Startoptionen lesen(const QStringList& argumente);
    static Startoptionen lesen(int argc, char** argv);
};
