#include "orato/demo/instances.h"

namespace orato {

// Tags 1 and 1, then indent, width, justification, and both attributes.
constinit SayOb Wide(1, 1, 0, 79, true, 0x0a, 0x0a);
constinit SayOb Medium(1, 1, 5, 70, true, 0x09, 0x09);
constinit SayOb Narrow(1, 1, 10, 60, true, 0x07, 0x07);

}  // namespace orato
