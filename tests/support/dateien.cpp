/*
 * Whole-file writing that reports each failed step to GoogleTest, and reading that reports none.
 */
#include "dateien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

void dateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pfad).absolutePath())) << pfad.toStdString();
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pfad.toStdString();
    ASSERT_EQ(datei.write(inhalt), inhalt.size()) << pfad.toStdString();
}

QByteArray dateiLesen(const QString& pfad)
{
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}
