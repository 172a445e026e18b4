#include "schreibtisch.h"

#include "dateien.h"
#include "test_uhr.h"
#include "testfrist.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QStringList x11Werkzeuge{"dbus-daemon", "Xvfb", "trayer", "dunst", "dunstctl", "xdotool", "xwininfo", "import"};
const QStringList xfceWerkzeuge{"dbus-daemon", "Xvfb", "xfce4-panel", "xfconf-query", "xdotool", "import"};
const QStringList waylandWerkzeuge{"dbus-daemon", "sway", "swaybar", "swaymsg", "mako", "makoctl", "grim", "unshare"};
const QStringList gnomeWerkzeuge{"dbus-daemon", "Xvfb", "gnome-shell", "gjs", "unshare", "xdotool", "import"};
const QStringList plasmaWerkzeuge{"dbus-daemon", "Xvfb", "kwin_x11", "kded5", "plasmashell", "xdotool", "import"};

const QString appindicator = QStringLiteral("/usr/share/gnome-shell/extensions/ubuntu-appindicators@ubuntu.com");
// GNOME's notification server: a service of the shell's own, which a session starts on demand.
const QString gnomeMitteilungen = QStringLiteral("/usr/share/gnome-shell/org.gnome.Shell.Notifications");

// gnome-shell takes logind when the machine was booted with systemd, and the real logind
// is no test's to use: with /run/systemd hidden it uses a login manager of its own. Its
// network namespace, loopback only, keeps its look for extension updates at home.
QStringList gnomeNamensraum()
{
    QStringList befehl{"unshare"};
    if (::geteuid() != 0)
        befehl << "--user"
               << "--map-root-user";
    return befehl + QStringList{"--mount", "--net", "--propagation", "private"};
}

// The settings as a first login leaves them, in the keyfile GSettings reads without a
// settings daemon: no welcome tour, no animations to wait for, and the extensions on.
QByteArray gnomeEinstellungen(bool erweiterung)
{
    return QByteArrayLiteral("[org/gnome/shell]\n"
                             "disable-user-extensions=false\n"
                             "welcome-dialog-last-shown-version='999'\n"
                             "enabled-extensions=[")
           + (erweiterung ? QByteArrayLiteral("'ubuntu-appindicators@ubuntu.com', ") : QByteArray())
           + QByteArrayLiteral("'probe@kistenweg.test']\n"
                               "[org/gnome/desktop/interface]\n"
                               "enable-animations=false\n");
}

// GNOME 43 answers Eval only in its unsafe mode, which an extension may switch on.
const QByteArray probeMetadaten = R"({"uuid": "probe@kistenweg.test", "name": "Testprobe",
 "description": "Lets the desktop test ask the shell what it shows.", "shell-version": ["43"]}
)";
const QByteArray probeErweiterung = R"(class Probe {
    enable() { global.context.unsafe_mode = true; }
    disable() { global.context.unsafe_mode = false; }
}
function init() { return new Probe(); }
)";

// Plasma's notification popups stay for ten minutes, as dunst's do.
const QByteArray plasmaMitteilungen = "[Notifications]\nPopupTimeout=600000\n";

// sway as root: in a user namespace of its own, as user 1000, who is root outside, so its
// sockets and files are the test's own.
const QStringList alsBenutzer{"unshare", "--user", "--map-user=1000", "--map-group=1000"};

// One output and the bar with the status-notifier tray, as a sway session has them.
const QByteArray swayKonfiguration = R"(xwayland disable
output HEADLESS-1 resolution 1280x800
bar {
    position top
    font pango:DejaVu Sans 10
    tray_output *
}
)";

// One panel at the top with nothing but the notification area, dark as Xfce's own
// configuration starts it.
const QByteArray xfceKonfiguration = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="dark-mode" type="bool" value="true"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="icon-size" type="uint" value="16"/>
      <property name="size" type="uint" value="26"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
)";

// The settings daemon of Xfce and Plasma's activity manager are no programs on PATH; they
// lie in the multiarch folder.
QString imMultiarch(const QString& rest)
{
    for (const QString& ordner : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (const QString pfad = QStringLiteral("/usr/lib/") + ordner + rest; QFileInfo(pfad).isExecutable())
            return pfad;
    return {};
}

QString xfconfd()
{
    return imMultiarch(QStringLiteral("/xfce4/xfconf/xfconfd"));
}

QString xfceMitteilungen()
{
    return imMultiarch(QStringLiteral("/xfce4/notifyd/xfce4-notifyd"));
}

// xfce4-notifyd keeps a notification for ten minutes, as dunst here does.
const QByteArray xfceMitteilungsKonfiguration = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-notifyd" version="1.0">
  <property name="expire-timeout" type="int" value="600"/>
</channel>
)";

QString aktivitaeten()
{
    return imMultiarch(QStringLiteral("/libexec/kactivitymanagerd"));
}

// mako too keeps every notification until it is closed.
const QByteArray makoKonfiguration = R"(font=DejaVu Sans 10
default-timeout=0
ignore-timeout=1
)";

// The notification server keeps a normal notification for ten minutes, longer than any
// test, so a slow machine cannot lose one before the test looks; a critical one, as
// by default, until it is closed. Its notifications stand at the bottom left, away from
// the tray and its menu at the top right: one that comes while a menu is open would lie
// over the menu's lines, and a screenshot of the menu shows what is on the screen.
const QByteArray dunstKonfiguration = R"([global]
    font = DejaVu Sans 9
    idle_threshold = 0
    origin = bottom-left
    offset = 10x10
[urgency_low]
    timeout = 600
[urgency_normal]
    timeout = 600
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

QStringList Schreibtisch::fehlendeWerkzeuge(Sitzung sitzung)
{
    QStringList fehlend;
    const QStringList& werkzeuge = sitzung == Sitzung::X11       ? x11Werkzeuge
                                   : sitzung == Sitzung::Xfce    ? xfceWerkzeuge
                                   : sitzung == Sitzung::Wayland ? waylandWerkzeuge
                                   : sitzung == Sitzung::Plasma  ? plasmaWerkzeuge
                                                                 : gnomeWerkzeuge;
    for (const QString& w : werkzeuge)
        if (QStandardPaths::findExecutable(w).isEmpty())
            fehlend << w;
    if (sitzung == Sitzung::Xfce && xfconfd().isEmpty())
        fehlend << QStringLiteral("xfconfd");
    if (sitzung == Sitzung::Xfce && xfceMitteilungen().isEmpty())
        fehlend << QStringLiteral("xfce4-notifyd");
    if (sitzung == Sitzung::Plasma && aktivitaeten().isEmpty())
        fehlend << QStringLiteral("kactivitymanagerd");
    if ((sitzung == Sitzung::Gnome || sitzung == Sitzung::GnomeOhneErweiterung)
        && !QFileInfo(gnomeMitteilungen).isFile())
        fehlend << gnomeMitteilungen;
    if (sitzung == Sitzung::Gnome && !QFileInfo(appindicator).isDir())
        fehlend << appindicator;
    return fehlend;
}

QString Schreibtisch::unmoeglich(Sitzung sitzung)
{
    if (sitzung == Sitzung::Gnome || sitzung == Sitzung::GnomeOhneErweiterung) {
        const QStringList befehl = gnomeNamensraum() + QStringList{"true"};
        QProcess probe;
        probe.start(befehl.first(), befehl.mid(1));
        if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return {};
        return QStringLiteral("gnome-shell braucht einen eigenen Einhänge- und Netz-Namensraum, der hier nicht "
                              "möglich ist (unshare: ")
               + QString::fromLocal8Bit(probe.readAllStandardError()).trimmed() + QLatin1Char(')');
    }
    if (sitzung != Sitzung::Wayland || ::geteuid() != 0)
        return {};
    QProcess probe;
    probe.start(alsBenutzer.first(), alsBenutzer.mid(1) + QStringList{"true"});
    if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
        return {};
    return QStringLiteral("sway läuft nicht als root, und ein eigener Benutzer-Namensraum ist hier nicht "
                          "möglich (unshare --user: ")
           + QString::fromLocal8Bit(probe.readAllStandardError()).trimmed() + QLatin1Char(')');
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

void Schreibtisch::beenden(QProcess& prozess)
{
    prozess.terminate();
    if (!prozess.waitForFinished(3000)) {
        prozess.kill();
        prozess.waitForFinished(3000);
    }
    std::erase_if(prozesse_, [&](const std::unique_ptr<QProcess>& p) { return p.get() == &prozess; });
}

QDBusConnection Schreibtisch::bus()
{
    return bus_->verbinden(QStringLiteral("schreibtisch"));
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

QString Schreibtisch::aufbauen(Sitzung sitzung, QColor leistenfarbe)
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

    bus_ = std::make_unique<PrivaterBus>();
    if (bus_->adresse().isEmpty())
        return QStringLiteral("dbus-daemon nannte keine Adresse");
    umgebung_.insert("DBUS_SESSION_BUS_ADDRESS", bus_->adresse());
    sitzung_ = sitzung;
    switch (sitzung) {
    case Sitzung::Wayland:
        return waylandAufbauen();
    case Sitzung::Gnome:
    case Sitzung::GnomeOhneErweiterung:
        if (const QString fehler = xvfbStarten(); !fehler.isEmpty())
            return fehler;
        return gnomeStarten(sitzung == Sitzung::Gnome);
    case Sitzung::Plasma:
        if (const QString fehler = xvfbStarten(); !fehler.isEmpty())
            return fehler;
        return plasmaStarten();
    case Sitzung::X11:
    case Sitzung::Xfce:
        break;
    }
    return x11Aufbauen(sitzung, leistenfarbe);
}

QString Schreibtisch::xvfbStarten()
{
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
    return {};
}

QString Schreibtisch::x11Aufbauen(Sitzung sitzung, QColor leistenfarbe)
{
    dateiSchreiben(pfad("dunstrc"), dunstKonfiguration);
    if (const QString fehler = xvfbStarten(); !fehler.isEmpty())
        return fehler;

    if (sitzung == Sitzung::Xfce) {
        const QString ordner = pfad("heim/.config/xfce4/xfconf/xfce-perchannel-xml/");
        dateiSchreiben(ordner + "xfce4-panel.xml", xfceKonfiguration);
        dateiSchreiben(ordner + "xfce4-notifyd.xml", xfceMitteilungsKonfiguration);
        starten(xfconfd(), {});
        starten(xfceMitteilungen(), {});
        if (const QString fehler = xfceStarten(); !fehler.isEmpty())
            return fehler;
    } else {
        starten("dunst", {"-config", pfad("dunstrc")});
        trayerStarten(leistenfarbe);
        // Ready means: the tray's panel is on screen and dunst owns the notification name.
        if (!abwarten([&] { return leiste() != 0; }, 15))
            return bericht(QStringLiteral("trayer zeigt kein Feld"));
    }
    const QDBusConnection verbindung = bus();
    if (!abwarten([&] { return verbindung.interface()->isServiceRegistered("org.freedesktop.Notifications").value(); },
                  15))
        return bericht(QStringLiteral("der Mitteilungsdienst meldet sich nicht am Bus"));
    return {};
}

void Schreibtisch::trayerStarten(QColor farbe)
{
    // A tint without transparency paints the panel in one colour.
    trayer_ =
        &starten("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "160",
                            "--heighttype", "pixel", "--height", "24", "--transparent", "true", "--alpha", "0",
                            "--tint", QStringLiteral("0x%1").arg(farbe.rgb() & 0xffffff, 6, 16, QLatin1Char('0'))});
}

QString Schreibtisch::leisteWechseln(QColor farbe)
{
    if (trayer_)
        beenden(*trayer_);
    if (!abwarten([&] { return leiste() == 0; }, 10))
        return QStringLiteral("das alte Feld bleibt");
    trayerStarten(farbe);
    if (!abwarten([&] { return leiste() != 0; }, 15))
        return bericht(QStringLiteral("trayer zeigt kein Feld"));
    return {};
}

// Ready means: the panel's notification area watches for status-notifier items, so a
// program started now shows its icon as one.
QString Schreibtisch::xfceStarten()
{
    trayer_ = &starten("xfce4-panel", {"--disable-wm-check"});
    const QDBusConnection verbindung = bus();
    if (!abwarten([&] { return verbindung.interface()->isServiceRegistered("org.kde.StatusNotifierWatcher").value(); },
                  15))
        return bericht(QStringLiteral("xfce4-panel meldet keinen StatusNotifierWatcher"));
    return {};
}

QString Schreibtisch::xfceLeisteNeu(bool dunkel)
{
    if (trayer_)
        beenden(*trayer_);
    const QDBusConnection verbindung = bus();
    if (!abwarten([&] { return !verbindung.interface()->isServiceRegistered("org.kde.StatusNotifierWatcher").value(); },
                  10))
        return QStringLiteral("die alte Leiste bleibt");
    // The panel draws an icon it holds in the colours it had; started anew it draws all afresh.
    const Aufrufergebnis gesetzt =
        ausfuehren("xfconf-query", {"-c", "xfce4-panel", "-p", "/panels/dark-mode", "-s", dunkel ? "true" : "false"});
    if (gesetzt.status != 0)
        return QStringLiteral("xfconf-query setzt den dunklen Modus nicht");
    return xfceStarten();
}

bool Schreibtisch::busName(const QString& name)
{
    return bus().interface()->isServiceRegistered(name).value();
}

QString Schreibtisch::gnomeStarten(bool erweiterung)
{
    systembus_ = std::make_unique<PrivaterBus>();
    if (systembus_->adresse().isEmpty())
        return QStringLiteral("der Systembus nannte keine Adresse");
    umgebung_.insert("DBUS_SYSTEM_BUS_ADDRESS", systembus_->adresse());
    umgebung_.insert("XDG_CURRENT_DESKTOP", "GNOME");
    umgebung_.insert("GSETTINGS_BACKEND", "keyfile");
    // No graphics card: Mesa draws in software.
    umgebung_.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    dateiSchreiben(pfad("heim/.config/glib-2.0/settings/keyfile"), gnomeEinstellungen(erweiterung));
    const QString probe = pfad("heim/.local/share/gnome-shell/extensions/probe@kistenweg.test/");
    dateiSchreiben(probe + "metadata.json", probeMetadaten);
    dateiSchreiben(probe + "extension.js", probeErweiterung);

    const QStringList befehl =
        gnomeNamensraum()
        + QStringList{"sh", "-c",
                      "if [ -d /run/systemd ]; then mount -t tmpfs tmpfs /run/systemd || exit 1; fi; "
                      "exec gnome-shell --x11 --replace"};
    starten(befehl.first(), befehl.mid(1));
    // Ready means: the shell has started and answers, its notification server owns the
    // name, and with the extension the top bar watches for status-notifier items.
    if (!abwarten([&] { return gnome("Main.layoutManager._startingUp") == "false"; }, 30))
        return bericht(QStringLiteral("gnome-shell startet nicht"));
    starten("gjs", {gnomeMitteilungen});
    if (!abwarten([&] { return busName("org.freedesktop.Notifications"); }, 15))
        return bericht(QStringLiteral("GNOMEs Mitteilungsdienst meldet sich nicht am Bus"));
    if (erweiterung && !abwarten([&] { return busName("org.kde.StatusNotifierWatcher"); }, 15))
        return bericht(QStringLiteral("die AppIndicator-Erweiterung meldet keinen StatusNotifierWatcher"));
    // A first login opens the overview, and root is told at the start what it should not
    // do; the test's own notifications come on a desktop that shows nothing else.
    if (gnome("Main.overview.hide(); Main.messageTray.getSources().forEach(q => q.destroy()); true") != "true")
        return bericht(QStringLiteral("gnome-shell räumt nicht auf"));
    return {};
}

QString Schreibtisch::gnome(const QString& js)
{
    QDBusMessage frage =
        QDBusMessage::createMethodCall("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval");
    frage << js;
    const QDBusMessage antwort = bus().call(frage, QDBus::Block, testfristMs(5));
    if (antwort.type() != QDBusMessage::ReplyMessage || !antwort.arguments().value(0).toBool())
        return {};
    return antwort.arguments().value(1).toString();
}

QString Schreibtisch::plasmaStarten()
{
    systembus_ = std::make_unique<PrivaterBus>();
    if (systembus_->adresse().isEmpty())
        return QStringLiteral("der Systembus nannte keine Adresse");
    umgebung_.insert("DBUS_SYSTEM_BUS_ADDRESS", systembus_->adresse());
    for (const auto& [name, wert] : {std::pair{"XDG_CURRENT_DESKTOP", "KDE"}, std::pair{"KDE_FULL_SESSION", "true"},
                                     std::pair{"KDE_SESSION_VERSION", "5"}, std::pair{"DESKTOP_SESSION", "plasma"},
                                     std::pair{"LIBGL_ALWAYS_SOFTWARE", "1"}, std::pair{"KWIN_COMPOSE", "N"}})
        umgebung_.insert(name, wert);
    dateiSchreiben(pfad("heim/.config/plasmanotifyrc"), plasmaMitteilungen);
    // What a Plasma session starts on demand through its bus, this one starts itself: the
    // window manager, the activities plasmashell will not start without, kded with the
    // status-notifier watcher, and the shell with its panel, tray and notifications.
    starten("kwin_x11", {"--replace"});
    starten(aktivitaeten(), {});
    starten("kded5", {});
    starten("plasmashell", {"--no-respawn"});
    const QDBusConnection verbindung = bus();
    const auto traegtItems = [&] {
        QDBusMessage frage = QDBusMessage::createMethodCall("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                                            "org.freedesktop.DBus.Properties", "Get");
        frage << QStringLiteral("org.kde.StatusNotifierWatcher") << QStringLiteral("IsStatusNotifierHostRegistered");
        const QDBusMessage antwort = verbindung.call(frage, QDBus::Block, 2000);
        return antwort.arguments().value(0).value<QDBusVariant>().variant().toBool();
    };
    // Ready means: the panel's tray hosts status-notifier items and plasmashell owns the
    // notification name.
    if (!abwarten([&] { return busName("org.freedesktop.Notifications") && traegtItems(); }, 30))
        return bericht(QStringLiteral("Plasma zeigt keinen Tray oder keine Mitteilungen"));
    return {};
}

QString Schreibtisch::waylandAufbauen()
{
    dateiSchreiben(pfad("sway.conf"), swayKonfiguration);
    dateiSchreiben(pfad("heim/.config/mako/config"), makoKonfiguration);
    // No screen, no input devices, no graphics card: the compositor draws into memory.
    umgebung_.insert("WLR_BACKENDS", "headless");
    umgebung_.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    umgebung_.insert("WLR_RENDERER", "pixman");
    umgebung_.insert("QT_QPA_PLATFORM", "wayland");
    const QStringList sway =
        (::geteuid() == 0 ? alsBenutzer : QStringList()) + QStringList{"sway", "-c", pfad("sway.conf")};
    QProcess& compositor = starten(sway.first(), sway.mid(1));

    // sway names its display and its control socket in the runtime folder.
    QString anzeige, steuerung;
    if (!abwarten(
            [&] {
                anzeige = inLaufzeit("wayland-*");
                steuerung = inLaufzeit("sway-ipc.*.sock");
                return !anzeige.isEmpty() && !steuerung.isEmpty();
            },
            15))
        return bericht(QStringLiteral("sway öffnet keine Anzeige"));
    umgebung_.insert("WAYLAND_DISPLAY", anzeige);
    umgebung_.insert("SWAYSOCK", pfad("laufzeit/") + steuerung);
    if (!abwarten([&] { return ausfuehren("swaymsg", {"-t", "get_outputs"}).status == 0; }, 15))
        return QStringLiteral("sway antwortet nicht; ") + zustand(compositor);

    starten("mako", {});
    // Ready means: swaybar watches for status-notifier items and mako owns the
    // notification name.
    const QDBusConnection verbindung = bus();
    for (const auto& [name, wer] :
         {std::pair{"org.kde.StatusNotifierWatcher", "swaybar"}, std::pair{"org.freedesktop.Notifications", "mako"}})
        if (!abwarten([&] { return verbindung.interface()->isServiceRegistered(name).value(); }, 15))
            return bericht(QString::fromLatin1(wer) + QStringLiteral(" meldet sich nicht am Bus"));
    return {};
}

// What the servers said is all there is to go on afterwards.
QString Schreibtisch::bericht(const QString& grund) const
{
    QString text = grund;
    for (const auto& p : prozesse_)
        text += QStringLiteral("\n--- ") + p->program() + QStringLiteral(" ") + zustand(*p);
    return text;
}

QString Schreibtisch::inLaufzeit(const QString& muster) const
{
    const QStringList namen = QDir(pfad("laufzeit")).entryList({muster}, QDir::System | QDir::Files);
    for (const QString& name : namen)
        if (!name.endsWith(QLatin1String(".lock")))
            return name;
    return {};
}

unsigned long Schreibtisch::leiste()
{
    const Aufrufergebnis feld = ausfuehren("xdotool", {"search", "--classname", "^panel$"});
    return feld.status == 0 ? zeilenanfang(feld.ausgabe).toULong() : 0;
}

unsigned long Schreibtisch::trayIcon(const QString& klasse)
{
    const unsigned long feld = leiste();
    if (feld == 0)
        return 0;
    const Aufrufergebnis baum = ausfuehren("xwininfo", {"-tree", "-id", QString::number(feld)});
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

bool Schreibtisch::zeigtFensterNamens(const QString& titel)
{
    return ausfuehren("xdotool", {"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(titel) + "$"})
               .status
           == 0;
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

namespace {

// The first window of `appId` the tree sway describes shows; empty where there is none.
QJsonObject fensterIn(const QJsonObject& knoten, const QString& appId)
{
    if (knoten.value("app_id").toString() == appId && knoten.value("visible").toBool())
        return knoten;
    for (const char* liste : {"nodes", "floating_nodes"})
        for (const QJsonValue kind : knoten.value(liste).toArray())
            if (const QJsonObject fenster = fensterIn(kind.toObject(), appId); !fenster.isEmpty())
                return fenster;
    return {};
}

QRect rechteck(const QJsonObject& feld)
{
    return {feld.value("x").toInt(), feld.value("y").toInt(), feld.value("width").toInt(),
            feld.value("height").toInt()};
}

}  // namespace

QRect Schreibtisch::fensterLage(const QString& appId)
{
    const Aufrufergebnis baum = ausfuehren("swaymsg", {"-t", "get_tree"});
    const QJsonObject fenster =
        baum.status == 0 ? fensterIn(QJsonDocument::fromJson(baum.ausgabe).object(), appId) : QJsonObject();
    if (fenster.isEmpty())
        return {};
    // sway gives the window's frame ("rect", below the title bar, its borders included),
    // the window inside it ("window_rect") and the title bar's height ("deco_rect").
    return rechteck(fenster.value("window_rect").toObject())
        .translated(rechteck(fenster.value("rect").toObject()).topLeft())
        .adjusted(0, -rechteck(fenster.value("deco_rect").toObject()).height(), 0, 0);
}

QRect Schreibtisch::freieFlaeche()
{
    const Aufrufergebnis raeume = ausfuehren("swaymsg", {"-t", "get_workspaces"});
    for (const QJsonValue raum : QJsonDocument::fromJson(raeume.ausgabe).array())
        if (raum["focused"].toBool())
            return rechteck(raum["rect"].toObject());
    return {};
}

bool Schreibtisch::zeigtFenster(const QString& appId)
{
    return !fensterLage(appId).isEmpty();
}

void Schreibtisch::fensterSchliessen(const QString& appId)
{
    ausfuehren("swaymsg", {QStringLiteral("[app_id=\"%1\"] kill").arg(appId)});
}

QImage Schreibtisch::bildschirmfoto(const QRect& bereich)
{
    const QString datei = pfad("foto.png");
    QFile::remove(datei);
    const auto masse = [&](const char* form) {
        return QString::fromLatin1(form).arg(bereich.x()).arg(bereich.y()).arg(bereich.width()).arg(bereich.height());
    };
    // grim takes "x,y wxh"; ImageMagick cuts "wxh+x+y" from the root window.
    const Aufrufergebnis e =
        sitzung_ == Sitzung::Wayland
            ? ausfuehren("grim", {"-g", masse("%1,%2 %3x%4"), datei})
            : ausfuehren("import", {"-window", "root", "-crop", masse("%3x%4+%1+%2"), "PNG:" + datei});
    if (e.status != 0)
        return {};
    return QImage(datei, "PNG").convertToFormat(QImage::Format_RGB32);
}

QStringList Schreibtisch::geoeffnet() const
{
    return QString::fromUtf8(dateiLesen(pfad("geoeffnet"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
