/*
 * Puts a Stil around a fresh copy of the current style and limits Qt's global pool.
 */
#include "app/qteinrichtung.h"

#include "ui/kit/stil.h"

#include <QApplication>
#include <QStyleFactory>
#include <QThreadPool>

void qtEinrichten()
{
    QApplication::setStyle(new Stil(QStyleFactory::create(QApplication::style()->name())));
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}
