#include "schreibtisch.h"

#include "dateien.h"
#include "test_uhr.h"
#include "testfrist.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>
#include <sys/prctl.h>

namespace {

const QStringList werkzeuge{"dbus-daemon", "Xvfb", "trayer", "dunst", "dunstctl", "xdotool", "xwininfo", "import"};

// The notification server keeps every notification until it is closed, so a slow
// machine cannot lose one before the test looks.
const QByteArray dunstKonfiguration = R"([global]
    font = DejaVu Sans 9
    idle_threshold = 0
[urgency_low]
    timeout = 0
[urgency_normal]
    timeout = 0
[urgency_critical]
    timeout = 0
)";

QString zeilenanfang(const QByteArray& ausgabe)
{
    return QString::fromUtf8(ausgabe.left(ausgabe.indexOf('\n'))).trimmed();
}

}  // namespace

QString zustand(QProcess& p)
{
    QString lauf = QStringLiteral("läuft");
    if (p.state() == QProcess::NotRunning)
        lauf = p.exitStatus() == QProcess::CrashExit ? QStringLiteral("durch ein Signal beendet")
                                                     : QStringLiteral("beendet mit ") + QString::number(p.exitCode());
    return lauf + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
}

bool abwarten(const std::function<bool()>& bedingung, double sekunden)
{
    QElapsedTimer seitDemLetzten;
    return warteBis(
        [&] {
            if (seitDemLetzten.isValid() && seitDemLetzten.elapsed() < 100)
                return false;
            seitDemLetzten.start();
            return bedingung();
        },
        sekunden);
}

Schreibtisch::Schreibtisch()
{
    umgebung_ = QProcessEnvironment::systemEnvironment();
    // Nothing of the machine's own session may leak in.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP",
                             "DESKTOP_SESSION", "BROWSER", "QT_QPA_PLATFORM", "XAUTHORITY"})
        umgebung_.remove(name);
    umgebung_.insert("HOME", pfad("heim"));
    umgebung_.insert("XDG_DATA_HOME", pfad("heim/.local/share"));
    umgebung_.insert("XDG_CONFIG_HOME", pfad("heim/.config"));
    umgebung_.insert("XDG_CACHE_HOME", pfad("heim/.cache"));
    umgebung_.insert("XDG_RUNTIME_DIR", pfad("laufzeit"));
    umgebung_.insert("PATH", pfad("bin") + ":" + umgebung_.value("PATH"));
    // No accessibility bus: the toolkits would start one on the private session bus.
    umgebung_.insert("NO_AT_BRIDGE", "1");
    umgebung_.insert("QT_QPA_PLATFORM", "xcb");
}

Schreibtisch::~Schreibtisch()
{
    // Last started, first ended: the programs go before the servers they talk to.
    for (auto it = prozesse_.rbegin(); it != prozesse_.rend(); ++it) {
        QProcess& p = **it;
        p.terminate();
        if (!p.waitForFinished(testfristMs(3))) {
            p.kill();
            p.waitForFinished(testfristMs(3));
        }
    }
}

QStringList Schreibtisch::fehlendeWerkzeuge()
{
    QStringList fehlend;
    for (const QString& w : werkzeuge)
        if (QStandardPaths::findExecutable(w).isEmpty())
            fehlend << w;
    return fehlend;
}

QString Schreibtisch::pfad(const QString& relativ) const
{
    return ordner_.filePath(relativ);
}

QProcess& Schreibtisch::starten(const QString& programm, const QStringList& argumente,
                                QProcess::ProcessChannelMode kanaele)
{
    prozesse_.push_back(std::make_unique<QProcess>());
    QProcess& p = *prozesse_.back();
    p.setProcessEnvironment(umgebung_);
    p.setProcessChannelMode(kanaele);
    // Also when the test itself is killed (a timeout), nothing of its desktop outlives it.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    p.start(programm, argumente);
    p.waitForStarted(testfristMs(10));
    return p;
}

Aufrufergebnis Schreibtisch::ausfuehren(const QString& programm, const QStringList& argumente, int millisekunden)
{
    QProcess p;
    p.setProcessEnvironment(umgebung_);
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    p.start(programm, argumente);
    Aufrufergebnis ergebnis;
    if (!p.waitForFinished(testfristMs(millisekunden / 1000.0))) {
        p.kill();
        p.waitForFinished(testfristMs(3));
        return ergebnis;
    }
    ergebnis.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    ergebnis.ausgabe = p.readAllStandardOutput();
    return ergebnis;
}

QString Schreibtisch::aufbauen()
{
    if (!ordner_.isValid())
        return QStringLiteral("kein temporärer Ordner");
    for (const char* ordner : {"heim/.local/share", "heim/.config", "heim/.cache", "laufzeit", "bin"})
        if (!QDir().mkpath(pfad(ordner)))
            return QStringLiteral("Ordner nicht anlegbar: ") + ordner;
    QFile::setPermissions(pfad("laufzeit"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The agent hands every address to the xdg-open it finds on PATH.
    dateiSchreiben(pfad("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + pfad("geoeffnet").toUtf8() + "'\n");
    QFile::setPermissions(pfad("bin/xdg-open"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    dateiSchreiben(pfad("dunstrc"), dunstKonfiguration);

    bus_ = std::make_unique<PrivaterBus>();
    if (bus_->adresse().isEmpty())
        return QStringLiteral("dbus-daemon nannte keine Adresse");
    umgebung_.insert("DBUS_SESSION_BUS_ADDRESS", bus_->adresse());

    // -displayfd picks a free display and writes its number to standard output.
    // -noreset: by default the server resets when its last client leaves, and a client
    // connecting meanwhile is turned away; the first readiness poll is often that last
    // client, before the slower tray and notification server have connected.
    QProcess& x = starten("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"},
                          QProcess::SeparateChannels);
    QByteArray anzeige;
    if (!abwarten(
            [&] {
                anzeige += x.readAllStandardOutput();
                return anzeige.contains('\n');
            },
            15))
        return QStringLiteral("Xvfb nannte keine Anzeige: ") + QString::fromLocal8Bit(x.readAllStandardError());
    umgebung_.insert("DISPLAY", QLatin1Char(':') + zeilenanfang(anzeige));
    // The tray and the notification server start once the display shows a client its screen.
    if (!abwarten([&] { return ausfuehren("xdotool", {"getdisplaygeometry"}).ausgabe.trimmed() == "1280 800"; }, 15))
        return QStringLiteral("Xvfb nimmt keine Programme an; ") + zustand(x);

    starten("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "160", "--heighttype",
                       "pixel", "--height", "24"});
    starten("dunst", {"-config", pfad("dunstrc")});
    const QString grund = bereit();
    if (grund.isEmpty())
        return grund;
    // What the servers said is all there is to go on afterwards.
    QString bericht = grund;
    for (const auto& p : prozesse_)
        bericht += QStringLiteral("\n--- ") + p->program() + QStringLiteral(" ") + zustand(*p);
    return bericht;
}

// Ready means: the tray's panel is on screen and dunst owns the notification name.
QString Schreibtisch::bereit()
{
    if (!abwarten([&] { return ausfuehren("xdotool", {"search", "--classname", "^panel$"}).status == 0; }, 15))
        return QStringLiteral("trayer zeigt kein Feld");
    const QDBusConnection bus = bus_->verbinden(QStringLiteral("schreibtisch"));
    if (!abwarten([&] { return bus.interface()->isServiceRegistered("org.freedesktop.Notifications").value(); }, 15))
        return QStringLiteral("dunst meldet sich nicht am Bus");
    return {};
}

unsigned long Schreibtisch::trayIcon(const QString& klasse)
{
    const Aufrufergebnis feld = ausfuehren("xdotool", {"search", "--classname", "^panel$"});
    if (feld.status != 0)
        return 0;
    const Aufrufergebnis baum = ausfuehren("xwininfo", {"-tree", "-id", zeilenanfang(feld.ausgabe)});
    // The icon's window is docked somewhere below the panel: "0x600006 "kistenweg": ("kistenweg" "kistenweg") …"
    const QRegularExpression zeile(QStringLiteral(R"(^\s*(0x[0-9a-f]+) .*\(".*" ")")
                                       + QRegularExpression::escape(klasse) + QStringLiteral(R"("\))"),
                                   QRegularExpression::MultilineOption);
    const auto treffer = zeile.match(QString::fromUtf8(baum.ausgabe));
    return treffer.hasMatch() ? treffer.captured(1).toULong(nullptr, 16) : 0;
}

std::vector<unsigned long> Schreibtisch::fenster(const QString& klasse, unsigned long ausser)
{
    std::vector<unsigned long> liste;
    const Aufrufergebnis suche =
        ausfuehren("xdotool", {"search", "--onlyvisible", "--class", "^" + QRegularExpression::escape(klasse) + "$"});
    for (const QByteArray& id : suche.ausgabe.split('\n'))
        if (const unsigned long f = id.trimmed().toULong(); f != 0 && f != ausser)
            liste.push_back(f);
    return liste;
}

void Schreibtisch::klicken(unsigned long fenster, int x, int y, int knopf)
{
    ausfuehren("xdotool", {"mousemove", "--window", QString::number(fenster), QString::number(x), QString::number(y),
                           "click", QString::number(knopf)});
}

void Schreibtisch::taste(const QString& name)
{
    ausfuehren("xdotool", {"key", name});
}

QImage Schreibtisch::bildschirmfoto(unsigned long fenster)
{
    const QString datei = pfad("foto.png");
    QFile::remove(datei);
    if (ausfuehren("import", {"-window", QString::number(fenster), "PNG:" + datei}).status != 0)
        return {};
    return QImage(datei, "PNG").convertToFormat(QImage::Format_RGB32);
}

QStringList Schreibtisch::geoeffnet() const
{
    return QString::fromUtf8(dateiLesen(pfad("geoeffnet"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
