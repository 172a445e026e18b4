#pragma once
// The command line of kistenweg: which of the three run modes starts, and where
// image mode writes its picture; or only a piece of information to print.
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

// Asked for with "--help" or "--version": printed before anything else starts.
enum class Auskunft { Hilfe, Version };

// The first of the two among `argumente` that is not the image path; compared as the options are.
std::optional<Auskunft> auskunftLesen(const QStringList& argumente);
std::optional<Auskunft> auskunftLesen(int argc, char** argv);
// The usage text or "kistenweg 1.4", each ending in a line break.
QString auskunftText(Auskunft auskunft);
