// A window-free file must not reach a window, even one in its own folder.
#include "scheduler/TVarovani.h"
