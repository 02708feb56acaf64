// Stands in for the program in the single-instance tests: started with a data folder, it either runs, printing
// "first" and then "activated" for every hand-over it takes, or hands over and ends with the program's status.

#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2)
    return 2;
  Platform::TSingleInstance instance(QString::fromLocal8Bit(argv[1]));
  const Platform::TSingleInstance::TStartResult result = instance.Start();
  if (result != Platform::TSingleInstance::srFirst)
    return result == Platform::TSingleInstance::srHandedOver ? 0 : 1;
  QObject::connect(&instance, &Platform::TSingleInstance::ActivationRequested, [] {
    std::puts("activated");
    std::fflush(stdout);
  });
  std::puts(instance.Listening() ? "first" : "first, not listening");
  std::fflush(stdout);
  return QCoreApplication::exec();
}
