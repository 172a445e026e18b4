#!/usr/bin/python3
# Walks the accessibility bus as a screen reader does and prints, for each window of the
# application named in argv[1], every shown element without shown parts of its own:
# "window<TAB>role<TAB>name<TAB>states<TAB>description<TAB>x,y<TAB>actions" one a line,
# x,y the element's centre on the screen, actions the names of its actions; a row of a
# table or tree as its cells. Then, as
# "all<TAB>role<TAB>name<TAB><TAB>description", every element of the windows that has a
# name or a description, shown or not: what a reader may come upon outside the walk.
# With "lauschen" as argv[2] it then writes "lauscht" and prints every event of the
# application that the bus brings within argv[3] seconds:
# "event<TAB>type<TAB>source<TAB>detail<TAB>path", path where on the bus the source lies,
# and last the walk again, each line beginning
# with "after" in place of its window.
import sys
import time

import pyatspi


def text(name):
    # One element a line: a label's line feeds become blanks.
    return (name or "").replace("\n", " ")


def zeigt(objekt):
    return objekt.getState().contains(pyatspi.STATE_SHOWING)


def zustaende(objekt):
    merkmale = []
    zustand = objekt.getState()
    for name, wert in (("checkable", pyatspi.STATE_CHECKABLE), ("checked", pyatspi.STATE_CHECKED),
                       ("focused", pyatspi.STATE_FOCUSED)):
        if zustand.contains(wert):
            merkmale.append(name)
    return ",".join(merkmale)


def mitte(objekt):
    try:
        feld = objekt.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return ""
    return "%d,%d" % (feld.x + feld.width // 2, feld.y + feld.height // 2)


def aktionen(objekt):
    try:
        handlung = objekt.queryAction()
    except NotImplementedError:
        return ""
    return ",".join(handlung.getName(i) for i in range(handlung.nActions))


def blaetter(objekt, fenster, zeilen, tiefe=0):
    if tiefe > 40 or not zeigt(objekt):
        return
    kinder = [objekt.getChildAtIndex(i) for i in range(objekt.childCount)]
    kinder = [k for k in kinder if k is not None]
    if not kinder or not any(zeigt(k) for k in kinder):
        zeilen.append("\t".join([fenster, objekt.getRoleName(), text(objekt.name), zustaende(objekt),
                                 text(objekt.description), mitte(objekt), aktionen(objekt)]))
        return
    if objekt.getRole() in (pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE):
        zeilen.append("\t".join([fenster, objekt.getRoleName(), text(objekt.name), ""]))
    for kind in kinder:
        blaetter(kind, fenster, zeilen, tiefe + 1)


def alle(objekt, zeilen, tiefe=0):
    if tiefe > 40:
        return
    if objekt.name or objekt.description:
        zeilen.append("\t".join(["all", objekt.getRoleName(), text(objekt.name), "", text(objekt.description)]))
    for i in range(objekt.childCount):
        kind = objekt.getChildAtIndex(i)
        if kind is not None:
            alle(kind, zeilen, tiefe + 1)


def main():
    gesucht = sys.argv[1]
    frist = time.time() + 20
    while True:
        anwendungen = [a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == gesucht]
        fenster = [f for a in anwendungen for f in a if f is not None and zeigt(f)]
        if len(fenster) >= 2 or time.time() > frist:
            break
        time.sleep(0.2)
    zeilen = []
    for f in fenster:
        blaetter(f, f.name or "", zeilen)
    for f in fenster:
        alle(f, zeilen)
    print("\n".join(zeilen), flush=True)
    if len(sys.argv) > 2 and sys.argv[2] == "lauschen":
        lauschen(gesucht, float(sys.argv[3]), fenster)
    return 0 if fenster else 1


def lauschen(gesucht, sekunden, fenster):
    def ereignis(e):
        try:
            if e.host_application is not None and e.host_application.name == gesucht:
                print("\t".join(["event", e.type, text(e.source.name), str(e.detail1), e.source.path]), flush=True)
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(ereignis, "object")
    GLib = __import__("gi.repository", fromlist=["GLib"]).GLib
    # The application learns of a new listener over the bus and only then sends its
    # events: "lauscht" comes a moment after the listener is in place.
    GLib.timeout_add(1000, lambda: print("lauscht", flush=True) and False)
    def ende():
        zeilen = []
        for f in fenster:
            blaetter(f, "after", zeilen)
        print("\n".join(zeilen), flush=True)
        pyatspi.Registry.stop()
        return False

    GLib.timeout_add(int(sekunden * 1000) + 1000, ende)
    pyatspi.Registry.start()


sys.exit(main())
