// Named points of the operations that must survive the program being
// stopped at any moment (a file renamed, removed or put in place between two
// commits): the fault-injection tests stop the process at each of them and
// check that nothing was lost.  In the program nobody listens and a point
// costs one test of a pointer.
#pragma once

namespace qsr {

using OyentePuntoCritico = void (*)(const char* punto);

// Sets (or with nullptr removes) the one listener.
void SetOyentePuntoCritico(OyentePuntoCritico oyente);

// Tells the listener, if any, that the operation reached the point.
void PuntoCritico(const char* punto);

}  // namespace qsr
