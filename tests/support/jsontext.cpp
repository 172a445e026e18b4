#include "jsontext.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <gtest/gtest.h>

QJsonObject jsonObjekt(const char* text)
{
    QJsonParseError fehler;
    const QJsonDocument dokument = QJsonDocument::fromJson(QByteArray(text), &fehler);
    EXPECT_EQ(fehler.error, QJsonParseError::NoError) << fehler.errorString().toStdString() << ": " << text;
    EXPECT_TRUE(dokument.isObject()) << text;
    return dokument.object();
}
