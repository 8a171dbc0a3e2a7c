// A window-free file reaches its own library and the one below: the walls let this through.
#include "platform/Power.h"
#include "scheduler/Switch.h"
