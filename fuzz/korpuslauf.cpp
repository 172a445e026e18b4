// Without libFuzzer (the gcc builds): a target runs once over every file of the given
// folders, so each seed and every finding kept among them is a regression test in ctest.
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse);

int main(int argc, char** argv)
{
    int gelesen = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir ordner(QString::fromLocal8Bit(argv[i]));
        for (const QString& name : ordner.entryList(QDir::Files, QDir::Name)) {
            QFile datei(ordner.filePath(name));
            if (!datei.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "nicht lesbar: %s\n", qPrintable(datei.fileName()));
                return 1;
            }
            const QByteArray inhalt = datei.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(inhalt.constData()),
                                   std::size_t(inhalt.size()));
            ++gelesen;
        }
    }
    std::printf("%d Eingaben ohne Befund\n", gelesen);
    return gelesen > 0 ? 0 : 1;
}
