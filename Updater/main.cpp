#include <QCoreApplication>
#include <cstdio>

// The installer writes the program and its libraries into place and starts it.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::puts("ZerbatUpdate");
  return 0;
}
