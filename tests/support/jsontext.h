#pragma once
// JSON that a test writes as text: parsed strictly, so a slip in the text fails the
// test instead of quietly testing an empty object.
#include <QJsonObject>
#include <QJsonValue>

// The object `text` describes; fails the test when it is not valid JSON or no object.
QJsonObject jsonObjekt(const char* text);
// The bytes of the object `text` describes, checked as jsonObjekt checks it, or of
// `objekt`: an answer as the Cloud would send it.
QByteArray jsonBytes(const char* text);
QByteArray jsonBytes(const QJsonObject& objekt);
// Any one value `text` describes, scalars included; "" stands for an absent value.
QJsonValue jsonWert(const char* text);
