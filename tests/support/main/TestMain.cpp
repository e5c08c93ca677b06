/*
 * Entry point of the test program: it calls ConservaMemoriaLiberada first, then runs every test
 * and returns their result.
 */
#include "platform/MemoriaProceso.h"
#include "support/TestSupport.h"

int main(int argc, char** argv) {
    qsr::ConservaMemoriaLiberada();
    return qsr::test::RunAllTests(argc, argv);
}
