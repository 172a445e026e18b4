// The yardstick for the image-mode benchmark: the least a Qt Widgets program does to
// ask the Cloud what image mode asks (its status, then one sync), wait as long as image
// mode waits for the laid-out result, and write one window of the main window's size
// as PNG. Prints the seconds its two requests took, which the benchmark takes off as it
// takes image mode's sync off.
// Usage: bench_bildmodus_minimal PFAD HOEHE ADRESSE
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList argumente = QCoreApplication::arguments();
    if (argumente.size() < 4)
        return 2;
    const int hoehe = argumente.at(2).toInt();
    const QString adresse = argumente.at(3);

    QWidget fenster;
    fenster.setFixedSize(520, hoehe);
    auto* ordnung = new QVBoxLayout(&fenster);
    auto* zeile = new QLabel(QStringLiteral("Verbinde mit der Cloud …"));
    ordnung->addWidget(zeile);
    fenster.show();

    QNetworkAccessManager netz;
    QElapsedTimer uhr;
    uhr.start();
    QNetworkReply* status = netz.get(QNetworkRequest(QUrl(adresse + QStringLiteral("/api/status"))));
    QObject::connect(status, &QNetworkReply::finished, &fenster, [&] {
        status->deleteLater();
        QNetworkRequest anfrage(QUrl(adresse + QStringLiteral("/api/abgleich")));
        anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        const QJsonObject koerper{{"geraet", "Bank"}, {"anlass", "hand"}, {"version", "1.4"}};
        QNetworkReply* abgleich = netz.post(anfrage, QJsonDocument(koerper).toJson(QJsonDocument::Compact));
        QObject::connect(abgleich, &QNetworkReply::finished, &fenster, [&, abgleich] {
            abgleich->deleteLater();
            std::printf("%.9f\n", double(uhr.nsecsElapsed()) / 1e9);
            std::fflush(stdout);
            zeile->setText(QJsonDocument::fromJson(abgleich->readAll())
                               .object()
                               .value(QStringLiteral("ergebnis"))
                               .toObject()
                               .value(QStringLiteral("zustand"))
                               .toString());
            QTimer::singleShot(400, &fenster, [&] {
                fenster.grab().save(argumente.at(1), "PNG");
                QCoreApplication::quit();
            });
        });
    });
    return app.exec();
}
