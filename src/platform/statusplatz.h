#pragma once
// The icon in the desktop's tray (the menu bar's status item) with the controller's
// menu. A desktop without a tray gives no button: image and tool tip then go nowhere,
// everything else keeps working. The real implementation is a QSystemTrayIcon.
#include <QIcon>
#include <QString>
#include <functional>

class QMenu;

// A click on the icon itself, as the tray passes it on: with the main button (or the
// host's "activate"), or with the middle one. The other button opens the menu.
enum class Klick { Haupt, Mitte };

class Statusplatz {
public:
    virtual ~Statusplatz() = default;

    // The controller's menu, kept by the controller; shown when the icon is clicked.
    virtual void setzeMenue(QMenu* menue) = 0;
    // Whether a tray shows the icon right now (it may appear later, when a panel starts).
    virtual bool hatKnopf() const = 0;
    // The status symbol as a template: only where it covers counts, not its colour. The
    // tray draws it in the form its desktop needs (on a Linux panel, whose colour the
    // program cannot know, in two tones that read on any, or the symbolic icon the
    // template is named after, drawn by the panel itself); an empty icon shows none.
    virtual void setzeSymbol(const QIcon& vorlage) = 0;
    virtual void setzeTooltip(const QString& text) = 0;
    // Called on the main thread for every click the tray passes on.
    virtual void beimKlick(std::function<void(Klick)> handler) = 0;
};
