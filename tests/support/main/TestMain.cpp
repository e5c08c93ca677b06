#include "support/TestSupport.h"

int main(int argc, char** argv) { return qsr::test::RunAllTests(argc, argv); }
