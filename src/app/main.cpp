// QsRemu: the program.
#include <QApplication>

#include "common/Env.h"
#include "common/Msg.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qsr::InitQel();
    qsr::MsgLog("QsRemu " + qsr::QelEnv.AppVersion, qsr::vbInformation);
    return 0;
}
