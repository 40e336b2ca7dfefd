// The test programs' common headers: the tree's, GoogleTest's and the ones
// the fixtures use (QTest is left out: its definitions differ per program).
#pragma once
#include "comunes.h"
#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>
