#pragma once
// Small helpers of the company-database tests.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TestDatabase.h"

// Runs statements that must succeed (several may go in one text).
#define EJECUTAR(c, sql) ASSERT_TRUE((c).exec(sql)) << (c).error().toStdString() << "\nin: " << QString(sql).toStdString()

namespace zbt::test {

// The first value of a statement, "<null>" for no row, NULL or a failure.
inline QString uno(TestConnection& c, const QString& sql) { return c.scalar(sql).value_or(QStringLiteral("<null>")); }

}  // namespace zbt::test
