#pragma once
// The development Cloud of a benchmark that starts the real program: started on a free
// port, and an account that names it in a data folder of the benchmark's own.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

// Starts `programm` (kistenweg-cloud) in `cloud`; its address, empty when it did not start.
inline QString entwicklungscloudStarten(QProcess& cloud, const QString& programm)
{
    cloud.start(programm, {"--port", "0"});
    if (!cloud.waitForReadyRead(10000))
        return {};
    const QString adresse = QString::fromUtf8(cloud.readLine()).trimmed().section(' ', -1);
    return adresse.startsWith("http://127.0.0.1:") ? adresse : QString();
}

// konto.json for the device "Bank" at `adresse` in `daten`/kistenweg.
inline bool kontoSchreiben(const QString& daten, const QString& adresse)
{
    QDir().mkpath(daten + "/kistenweg");
    QFile konto(daten + "/kistenweg/konto.json");
    return konto.open(QIODevice::WriteOnly)
           && konto.write(R"({"geraet": "Bank", "server": [")" + adresse.toUtf8() + R"("]})") > 0;
}
