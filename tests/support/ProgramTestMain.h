#pragma once

#include "support/Fakes.h"

// The dialogs of the program's application object, which the tests of a program run on: its
// last-catch error report lands here.
RecordingDialogs& ApplicationDialogs();
