#include "jsontext.h"

#include <QJsonArray>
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

QByteArray jsonBytes(const char* text)
{
    jsonObjekt(text);
    return QByteArray(text);
}

QByteArray jsonBytes(const QJsonObject& objekt)
{
    return QJsonDocument(objekt).toJson(QJsonDocument::Compact);
}

QJsonValue jsonWert(const char* text)
{
    if (!*text)
        return QJsonValue(QJsonValue::Undefined);
    // Wrapped in an array, since a document is an object or an array; a second value
    // after the first would also show up as a second element.
    QJsonParseError fehler;
    const QJsonDocument dokument = QJsonDocument::fromJson(QByteArray("[") + text + "]", &fehler);
    EXPECT_EQ(fehler.error, QJsonParseError::NoError) << fehler.errorString().toStdString() << ": " << text;
    EXPECT_EQ(dokument.array().size(), 1) << text;
    return dokument.array().at(0);
}
