// A window-free file must not reach the main window.
#include "app/TMain1.h"
