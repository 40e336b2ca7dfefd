// The test programs' common headers: the tree's, GoogleTest's, Qt's test
// library and the ones the fixtures use.
#pragma once
#include "comunes.h"
#include <gtest/gtest.h>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>
