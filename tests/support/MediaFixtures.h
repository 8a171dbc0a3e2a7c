#pragma once

#include <QString>

// The directory holding the media files made by tests/fixtures/make-media: $SOMNIVO_MEDIA_FIXTURES
// when set, else a cache beside the test program. The files are made on the first call of each
// test program run (cheap when they are there already). Empty when they cannot be made; `error`
// then says why.
QString MediaFixtureDir(QString* error = nullptr);
