// A system service must not reach the rules above it.
#include "scheduler/Switch.h"
