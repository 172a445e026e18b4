#pragma once
// The status item on a Linux desktop: a QSystemTrayIcon (StatusNotifierItem when a
// watcher is on the session bus, an XEmbed tray otherwise) showing the status symbol's
// template as a light glyph on a dark rim, under the template's name in the icon theme.
#include "platform/statusplatz.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

class LinuxStatusplatz final : public QObject, public Statusplatz {
    Q_OBJECT
public:
    LinuxStatusplatz();
    ~LinuxStatusplatz() override;

    void setzeMenue(QMenu* menue) override;
    bool hatKnopf() const override;
    void setzeSymbol(const QIcon& vorlage) override;
    void setzeTooltip(const QString& text) override;
    void beimKlick(std::function<void(Klick)> handler) override;

    // What the tray shows right now; empty without a symbol.
    QIcon icon() const;

    // Until freigeben() the icon is drawn but not shown, and no tray is asked for: Qt
    // decides once for the whole run whether a tray on the session bus takes it, and
    // that question must wait until the bus has answered or is known to be absent.
    void zurueckhalten();
    void freigeben();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void zeichnen();

    QSystemTrayIcon icon_;
    std::function<void(Klick)> klick_;
    QIcon vorlage_;
    bool zurueckgehalten_ = false;
};
