#pragma once
// Readable GoogleTest output for Qt strings: failures show the text, not its bytes.
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* aus)
{
    *aus << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& liste, std::ostream* aus)
{
    *aus << '[' << liste.join(QStringLiteral("\", \"")).prepend(u'"').append(u'"').toStdString() << ']';
}
