// Window tests run inside one QApplication on Qt's offscreen platform.
#include <QApplication>
#include <cstdlib>

#include "support/TestSupport.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return qsr::test::RunAllTests(argc, argv);
}
