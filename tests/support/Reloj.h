#pragma once
// Today's date in checks. Code under test that reads the clock (the
// workstation's, or the server's CURDATE()) reads it at a moment of its own,
// which the test cannot read at the same instant: midnight may pass between
// the two, on a month's or a year's last evening too. So a check reads the
// day before the call and again after it, and accepts what the code makes
// of either; the two differ only when midnight passed during the call.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "TestDatabase.h"

namespace zbt::test {

namespace reloj {

inline QString Texto(const QString& t) { return t; }
inline QString Texto(const QDate& d) { return d.toString(Qt::ISODate); }
inline QString Texto(const QDateTime& d) { return d.toString(Qt::ISODate); }

}  // namespace reloj

// Whether `leido` is what `delDia` makes of the day `antes` (read before the
// call) or of `despues` (read after it).
template <class T, class DelDia>
::testing::AssertionResult SegunElDia(const T& leido, const QDate& antes, const QDate& despues, DelDia delDia) {
  const T primero = delDia(antes), segundo = delDia(despues);
  if (leido == primero || leido == segundo) return ::testing::AssertionSuccess();
  ::testing::AssertionResult r = ::testing::AssertionFailure();
  r << "read \"" << reloj::Texto(leido).toStdString() << "\", the day " << reloj::Texto(antes).toStdString() << " gives \""
    << reloj::Texto(primero).toStdString() << '"';
  if (despues != antes) r << " and the day " << reloj::Texto(despues).toStdString() << " \"" << reloj::Texto(segundo).toStdString() << '"';
  return r;
}

// The same with the workstation's day read now as `despues`.
template <class T, class DelDia>
::testing::AssertionResult SegunHoy(const T& leido, const QDate& antes, DelDia delDia) {
  return SegunElDia(leido, antes, QDate::currentDate(), delDia);
}

// Whether `leido` is the workstation's day read before the call or now.
inline ::testing::AssertionResult EsHoy(const QDate& leido, const QDate& antes) {
  return SegunHoy(leido, antes, [](const QDate& d) { return d; });
}

// The server's day (its CURDATE()), which a server on another clock than
// the workstation's gives.
inline QDate HoyEnServidor(TestConnection& c) { return QDate::fromString(c.scalar("SELECT CURDATE()").value_or(QString()), Qt::ISODate); }

// Whether `leido` is the server's day read before the call or now.
inline ::testing::AssertionResult EsHoyEnServidor(const QDate& leido, const QDate& antes, TestConnection& c) {
  return SegunElDia(leido, antes, HoyEnServidor(c), [](const QDate& d) { return d; });
}

}  // namespace zbt::test
